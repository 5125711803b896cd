#pragma once

#include <QString>
#include <QVector>

// One pin of a connector. byteNo tells the pin's kind: 0..500 a normal pin
// carrying bit byteNo * 8 + bitNo, 1024 an information-only pin, -1..-6 a
// fixed pin whose signal is a fixed label.
struct Pin
{
    QString signal;
    QString auxText;
    QString comment;
    QString pinLabel;
    int byteNo = kInfoOnlyByte;
    int bitNo = kInfoOnlyByte;
    int drawShape = 0;
    int drawNumber = 0;

    static constexpr int kInfoOnlyByte = 1024;
    static constexpr int kMaxNormalByte = 500;

    bool isFixed() const { return byteNo < 0; }
    bool isInfoOnly() const { return byteNo == kInfoOnlyByte; }
    // A pin that becomes an entry of the driver and bit table.
    bool carriesBit() const { return byteNo >= 0 && byteNo != kInfoOnlyByte; }
    // 64 bits: the library file may give any int as the bit within the byte.
    qint64 bitNumber() const { return qint64(byteNo) * 8 + bitNo; }
};

// A connector of a board type; copied, it also holds the pin
// texts of a signal table document.
struct Connector
{
    static constexpr int kMaxPins = 40;

    QString name;
    bool isInput = false;
    bool isPaint = false;
    QVector<Pin> pins;

    int pinCount() const { return pins.size(); }
};

// A board type of the library.
struct Board
{
    static constexpr int kMaxConnectors = 8;

    QString name;
    int inputCount = 0;
    int inputExtra = 0;
    int outputCount = 0;
    int outputExtra = 0;
    QVector<Connector> connectors;

    int connectorCount() const { return connectors.size(); }
};

// The fixed pin codes of the board library file and what each one means.
struct FixedPinCode
{
    int code;
    const char *label; // UTF-8
    int byteNo;
};

// Returns the fixed pin entry for a library code of 555..561, or nullptr.
const FixedPinCode *fixedPinForCode(int code);
