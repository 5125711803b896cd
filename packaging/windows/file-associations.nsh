; Opens machine projects (.prk) and signal tables (.st) with the program.
WriteRegStr HKCR ".prk" "" "EzhSignals.Project"
WriteRegStr HKCR "EzhSignals.Project" "" "EZh machine project"
WriteRegStr HKCR "EzhSignals.Project\DefaultIcon" "" "$INSTDIR\bin\ezh-signals.exe,0"
WriteRegStr HKCR "EzhSignals.Project\shell\open\command" "" '"$INSTDIR\bin\ezh-signals.exe" "%1"'
WriteRegStr HKCR ".st" "" "EzhSignals.SignalTable"
WriteRegStr HKCR "EzhSignals.SignalTable" "" "EZh signal table"
WriteRegStr HKCR "EzhSignals.SignalTable\DefaultIcon" "" "$INSTDIR\bin\ezh-signals.exe,0"
WriteRegStr HKCR "EzhSignals.SignalTable\shell\open\command" "" '"$INSTDIR\bin\ezh-signals.exe" "%1"'
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
