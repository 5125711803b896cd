#pragma once

#include "core/board/board.h"

// A copy by value of one board's signal table, taken on the
// main thread, so that the document export never reads a live document.
// Per pin it carries pinLabel, signal, auxText and, for Paint connectors,
// drawShape and drawNumber.
struct BoardSnapshot
{
    int connectorCount = 0;
    int inputCount = 0;
    int outputCount = 0;
    QVector<Connector> connectors;
    QString boardName;
    int totalPins = 0;
    int baseAddress = 0;
};
