/*
 * Sets the console's output code page on Windows; other platforms get an empty function.
 */
#include "cli/utf8console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void useUtf8Console()
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
#endif
}
