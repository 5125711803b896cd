#pragma once

#include <QByteArray>

// The part "xl/theme/theme1.xml" of every workbook the export writes. The
// bytes are static: the array refers to them without copying.
QByteArray workbookTheme();
