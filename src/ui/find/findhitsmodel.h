#pragma once

#include "core/find/signalfind.h"

#include <QAbstractTableModel>
#include <QVector>

// The list of the find panel: one line per hit, with the file of its table,
// its connector, pin, field and whole text. Hits are added in batches as a
// search goes on, so that a search of tens of thousands of hits costs no
// widget per cell.
class FindHitsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DocumentColumn = 0, ConnectorColumn, PinColumn, FieldColumn, TextColumn, ColumnCount };

    struct Line
    {
        QString fileName; // the table's file, as shown
        FindHit hit;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void append(const QVector<Line> &lines);
    void clear();

private:
    QVector<Line> m_lines;
};
