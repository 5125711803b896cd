; A 64-bit installer (Debian's nsis has the amd64 stubs and plugins), which
; runs where Windows, or Wine, runs no 32-bit program. As a 64-bit program
; it writes the registry's 64-bit view, the one the programs read. Unicode
; (the target implies it): the Start-menu entry is Russian.
Target amd64-unicode
!if ${NSIS_PTR_SIZE} != 8
  !error "the installer must be a 64-bit program"
!endif
