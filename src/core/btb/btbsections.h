#pragma once

#include <QString>

// The sections of the driver and bit table.
namespace BtbSection {

inline QString tavrimore()
{
    return QStringLiteral("Tavrimore");
}
inline QString typeDriver()
{
    return QStringLiteral("Type driver");
}
inline QString drivers()
{
    return QStringLiteral("Drivers");
}
inline QString bits()
{
    return QStringLiteral("Bits");
}

} // namespace BtbSection
