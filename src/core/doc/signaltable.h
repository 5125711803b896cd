#pragma once

#include "core/board/board.h"
#include "core/doc/boardsnapshot.h"

#include <QObject>

// The data of one signal table document: one board of one machine, with a
// signal, an auxiliary text and a comment for every pin of every connector.
// The pin texts held here are the live texts: the window edits them through
// ConnectorTableModel, and the exports read them from here.
class SignalTable : public QObject
{
    Q_OBJECT

public:
    enum class PinField { Signal, AuxText, Comment };
    Q_ENUM(PinField)

    explicit SignalTable(QObject *parent = nullptr);

    // Copies the structure of a board type; a table that already follows a
    // board of that name keeps its texts. nullptr changes nothing.
    void buildFromBoard(const Board *board);

    void setBaseAddress(int value);

    BoardSnapshot takeSnapshot() const;
    int totalPinRows() const;

    bool hasBoard() const { return m_hasBoard; }
    QString boardName() const { return m_boardName; }
    // The file the texts came from, which the exports and the recovery
    // copies name the table by; empty for a table of no file. Whether the
    // texts still match it is for the open document to say.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    int baseAddress() const { return m_baseAddress; }
    int inputCount() const { return m_inputCount; }
    int outputCount() const { return m_outputCount; }
    int inputExtra() const { return m_inputExtra; }
    int outputExtra() const { return m_outputExtra; }
    int connectorCount() const { return m_connectors.size(); }

    const QVector<Connector> &connectors() const { return m_connectors; }
    const Connector &connector(int index) const { return m_connectors.at(index); }
    const Pin &pin(int connector, int row) const { return m_connectors.at(connector).pins.at(row); }

    // Pin text edits. Every change of the texts goes through these, so that
    // they can be observed (and undone) in one place.
    void setSignal(int connector, int row, const QString &text);
    void setAuxText(int connector, int row, const QString &text);
    void setComment(int connector, int row, const QString &text);
    // The same three by field (the undo history replays through this).
    void setPinText(int connector, int row, PinField field, const QString &text);
    QString pinText(int connector, int row, PinField field) const;

    // Replaces the whole content with that of a table read from a file,
    // keeping this object's identity (used after a successful read).
    void adoptContent(const SignalTable &other);

    // Raw setters used by the file reader.
    void setHeader(const QString &boardName, int inputCount, int inputExtra, int outputCount, int outputExtra,
                   int baseAddress);
    void setConnectors(QVector<Connector> connectors);

signals:
    void structureChanged();
    void pinChanged(int connector, int row);
    void baseAddressChanged(int value);
    // Every change made through the pin text setters and setBaseAddress,
    // with the value before and after: what an undo history records.
    // Neither is emitted when a whole content is replaced (a read, a
    // rebuild, adoptContent); structureChanged tells of those.
    void pinTextEdited(int connector, int row, SignalTable::PinField field, const QString &oldText,
                       const QString &newText);
    void baseAddressEdited(int oldValue, int newValue);

private:
    bool m_hasBoard = false;
    QString m_boardName;
    QString m_fileName;
    int m_inputCount = 0;
    int m_outputCount = 0;
    int m_inputExtra = 0;
    int m_outputExtra = 0;
    int m_baseAddress = 0;
    QVector<Connector> m_connectors;
};
