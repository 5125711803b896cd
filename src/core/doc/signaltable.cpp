/*
 * Holds the structure and texts of one board's table and reports changes at two levels. Single
 * edits run through setPinText() or setBaseAddress(), which ignore an equal value, then emit a
 * plain change signal followed by an edited signal with the old and new values. The whole
 * replacements buildFromBoard() and adoptContent() emit structureChanged instead. setHeader() and
 * setConnectors() emit nothing, so their caller has to send the signals once both are done.
 */
#include "core/doc/signaltable.h"

#include <utility>

SignalTable::SignalTable(QObject *parent)
    : QObject(parent)
{
}

// The base address and the file name stay as they were; only the structure and the pin data are
// replaced.
void SignalTable::buildFromBoard(const Board *board)
{
    // Documents follow a board type by name: the library may have been
    // reloaded since, and a rebuild would throw away the texts.
    if (!board || (m_hasBoard && board->name == m_boardName))
        return;
    m_hasBoard = true;
    m_boardName = board->name;
    m_inputCount = board->inputCount;
    m_outputCount = board->outputCount;
    m_inputExtra = board->inputExtra;
    m_outputExtra = board->outputExtra;
    // The vector is shared with the board type until the loop below takes non-const references and
    // detaches it, so clearing texts here does not reach the board. Signals and labels of the
    // board are kept as starting values.
    m_connectors = board->connectors;
    for (Connector &connector : m_connectors) {
        for (Pin &pin : connector.pins) {
            pin.auxText.clear();
            pin.comment.clear();
            if (!connector.isPaint) {
                pin.drawShape = 0;
                pin.drawNumber = 0;
            }
        }
    }
    emit structureChanged();
}

void SignalTable::setBaseAddress(int value)
{
    if (value == m_baseAddress)
        return;
    // Going from 0 to 64 emits baseAddressChanged(64), then baseAddressEdited(0, 64).
    const int old = std::exchange(m_baseAddress, value);
    emit baseAddressChanged(value);
    emit baseAddressEdited(old, value);
}

BoardSnapshot SignalTable::takeSnapshot() const
{
    BoardSnapshot snapshot;
    snapshot.connectorCount = m_connectors.size();
    snapshot.inputCount = m_inputCount;
    snapshot.outputCount = m_outputCount;
    snapshot.boardName = m_boardName;
    snapshot.baseAddress = m_baseAddress;
    snapshot.totalPins = totalPinRows();
    // The copy detaches when the loop writes to it, so the live table keeps its comments and bit
    // numbers.
    snapshot.connectors = m_connectors;
    // Bit numbers and comments belong to the driver table, not to the
    // wiring book.
    for (Connector &connector : snapshot.connectors) {
        for (Pin &pin : connector.pins) {
            pin.comment.clear();
            pin.byteNo = 0;
            pin.bitNo = 0;
        }
    }
    return snapshot;
}

int SignalTable::totalPinRows() const
{
    int total = 0;
    for (const Connector &connector : m_connectors)
        total += connector.pinCount();
    return total;
}

void SignalTable::setSignal(int connector, int row, const QString &text)
{
    setPinText(connector, row, PinField::Signal, text);
}

void SignalTable::setAuxText(int connector, int row, const QString &text)
{
    setPinText(connector, row, PinField::AuxText, text);
}

void SignalTable::setComment(int connector, int row, const QString &text)
{
    setPinText(connector, row, PinField::Comment, text);
}

void SignalTable::setPinText(int connector, int row, PinField field, const QString &text)
{
    // Neither index is checked here; both must lie within the current structure.
    Pin &pin = m_connectors[connector].pins[row];
    QString &stored = field == PinField::Signal ? pin.signal : field == PinField::AuxText ? pin.auxText : pin.comment;
    if (stored == text)
        return;
    const QString old = std::exchange(stored, text);
    emit pinChanged(connector, row);
    emit pinTextEdited(connector, row, field, old, text);
}

QString SignalTable::pinText(int connector, int row, PinField field) const
{
    const Pin &p = pin(connector, row);
    switch (field) {
    case PinField::Signal:
        return p.signal;
    case PinField::AuxText:
        return p.auxText;
    case PinField::Comment:
        return p.comment;
    }
    return QString();
}

void SignalTable::adoptContent(const SignalTable &other)
{
    m_hasBoard = other.m_hasBoard;
    m_boardName = other.m_boardName;
    m_fileName = other.m_fileName;
    m_inputCount = other.m_inputCount;
    m_outputCount = other.m_outputCount;
    m_inputExtra = other.m_inputExtra;
    m_outputExtra = other.m_outputExtra;
    // Compared before the next assignment, which would make the two equal. The signals wait until
    // all fields are in place, so that a slot reading the table finds the new content whole.
    const bool addressChanged = m_baseAddress != other.m_baseAddress;
    m_baseAddress = other.m_baseAddress;
    m_connectors = other.m_connectors;
    if (addressChanged)
        emit baseAddressChanged(m_baseAddress);
    emit structureChanged();
}

// Marks the table as following a board, so a later buildFromBoard() with the same name keeps the
// texts that were read.
void SignalTable::setHeader(const QString &boardName, int inputCount, int inputExtra, int outputCount, int outputExtra,
                            int baseAddress)
{
    m_hasBoard = true;
    m_boardName = boardName;
    m_inputCount = inputCount;
    m_inputExtra = inputExtra;
    m_outputCount = outputCount;
    m_outputExtra = outputExtra;
    m_baseAddress = baseAddress;
}

void SignalTable::setConnectors(QVector<Connector> connectors)
{
    m_connectors = std::move(connectors);
}
