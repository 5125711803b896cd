#pragma once

#include <QAbstractTableModel>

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

    // Why a text may not go into a signal or auxiliary text cell, or an
    // empty string when it may: "@" separates the fields of the file and
    // the file holds code page 1251 only.
    static QString cellTextProblem(const QString &text);

private:
    void onPinChanged(int connector, int row);

    SignalTable *m_table;
    int m_connector;
};
