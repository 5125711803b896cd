#pragma once

#include "core/board/board.h"

#include <QStringList>
#include <QVector>

// Files that several window tests start from.
namespace TestBoards {

// A board library of two types: DI8, an input board whose connector X1 has
// two bit pins and a fixed one; DO8, an output board (XS1: a bit pin and a
// fixed one).
inline const QStringList twoBoardLibrary = {
    QStringLiteral("2"),     QStringLiteral("DI8"),    QStringLiteral("8;0"),        QStringLiteral("0;0"),
    QStringLiteral("1"),     QStringLiteral("3 X1"),   QStringLiteral("input"),      QStringLiteral("0~0;0~1;555~0;"),
    QStringLiteral("DO8"),   QStringLiteral("0;0"),    QStringLiteral("8;0"),        QStringLiteral("1"),
    QStringLiteral("2 XS1"), QStringLiteral("output"), QStringLiteral("0~0;556~0;"),
};

// A board library of one type, DI8, whose connector X1 has three bit pins.
inline const QStringList di8Library = {
    QStringLiteral("1"), QStringLiteral("DI8"),  QStringLiteral("8;0"),   QStringLiteral("0;0"),
    QStringLiteral("1"), QStringLiteral("3 X1"), QStringLiteral("input"), QStringLiteral("0~0;0~1;0~2;"),
};

// A signal table of board DI8 at base address 300 (hexadecimal).
inline const QStringList di8Document = {
    QStringLiteral("DI8"),   QStringLiteral("1"),           QStringLiteral("8;0"),   QStringLiteral("0;0"),
    QStringLiteral("768"),   QStringLiteral("3 X1"),        QStringLiteral("input"), QStringLiteral("KN1@A1@кнопка"),
    QStringLiteral("KN2@@"), QStringLiteral("Общ. станка"),
};

// A pin of a board type built in a test.
inline Pin pin(const char *label, int byteNo, int bitNo, const char *signal = "")
{
    Pin p;
    p.pinLabel = QString::fromUtf8(label);
    p.byteNo = byteNo;
    p.bitNo = bitNo;
    p.signal = QString::fromUtf8(signal);
    return p;
}

// A board type of one input connector X1 holding pins.
inline Board inputBoard(const char *name, const QVector<Pin> &pins)
{
    Board board;
    board.name = QString::fromUtf8(name);
    board.inputCount = 8;
    Connector x1;
    x1.name = QStringLiteral("X1");
    x1.isInput = true;
    x1.pins = pins;
    board.connectors = { x1 };
    return board;
}

} // namespace TestBoards
