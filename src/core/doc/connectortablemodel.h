#pragma once

#include "core/doc/textblock.h"

#include <QAbstractTableModel>
#include <QVector>

class SignalTable;

// One connector page of a signal table: row r is pin r; column 0 the pin
// label, column 1 the signal, column 2 the auxiliary text. Every cell edit
// of the window goes through setData().
class ConnectorTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LabelColumn = 0, SignalColumn = 1, AuxTextColumn = 2, ColumnCount = 3 };

    ConnectorTableModel(SignalTable *table, int connectorIndex, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    SignalTable *table() const { return m_table; }
    int connectorIndex() const { return m_connector; }
    bool isFixedRow(int row) const;

    // The texts of rows x columns cells starting at (row, column); cells
    // outside the page give empty texts.
    TextBlock readBlock(int row, int column, int rows, int columns) const;

    // A cell of a block write that kept its text, and why.
    struct RefusedCell
    {
        int row;
        int column;
        QString text;
        QString problem;
    };
    // Writes a whole block with its top-left cell at (row, column): the one
    // entry point for block writes, so that a block can be undone as one
    // step. Rows of fixed pins are skipped whole. Cells that fall outside
    // the signal and auxiliary text columns or below the last row are
    // dropped. A text that SignalTableFile::pinTextProblem refuses is not written; such cells
    // are returned, in row order.
    QVector<RefusedCell> writeBlock(int row, int column, const TextBlock &block);

private:
    // Stores a text that passed SignalTableFile::pinTextProblem.
    void storeText(int row, int column, const QString &text);
    void onPinChanged(int connector, int row);
    void onStructureChanged();

    SignalTable *m_table;
    int m_connector;
};
