; Takes back what file-associations.nsh registered.
DeleteRegKey HKCR "EzhSignals.Project"
DeleteRegKey HKCR "EzhSignals.SignalTable"
ReadRegStr $0 HKCR ".prk" ""
StrCmp $0 "EzhSignals.Project" 0 +2
DeleteRegKey HKCR ".prk"
ReadRegStr $0 HKCR ".st" ""
StrCmp $0 "EzhSignals.SignalTable" 0 +2
DeleteRegKey HKCR ".st"
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
