#pragma once

#include <QStringList>

// Files that several window tests start from.
namespace TestBoards {

// A board library of two types: DI8, an input board whose connector X1 has
// two bit pins and a fixed one; DO8, an output board (XS1: a bit pin and a
// fixed one).
inline const QStringList twoBoardLibrary = {
    QStringLiteral("2"),
    QStringLiteral("DI8"), QStringLiteral("8;0"), QStringLiteral("0;0"), QStringLiteral("1"),
    QStringLiteral("3 X1"), QStringLiteral("input"), QStringLiteral("0~0;0~1;555~0;"),
    QStringLiteral("DO8"), QStringLiteral("0;0"), QStringLiteral("8;0"), QStringLiteral("1"),
    QStringLiteral("2 XS1"), QStringLiteral("output"), QStringLiteral("0~0;556~0;"),
};

// A signal table of board DI8 at base address 300 (hexadecimal).
inline const QStringList di8Document = {
    QStringLiteral("DI8"), QStringLiteral("1"), QStringLiteral("8;0"), QStringLiteral("0;0"),
    QStringLiteral("768"), QStringLiteral("3 X1"), QStringLiteral("input"),
    QStringLiteral("KN1@A1@кнопка"), QStringLiteral("KN2@@"), QStringLiteral("Общ. станка"),
};

} // namespace TestBoards
