/*
 * Shows one connector of a signal table as an editable grid without holding texts itself: data()
 * reads the live pins, and storeText() writes through the table's setters. An edit reaches the
 * views by a round trip: the table emits pinChanged when a text differs, and onPinChanged() turns
 * that into dataChanged, so changes made outside this model show up the same way. Both write
 * paths, setData() and writeBlock(), must check a text with pinTextProblem first, because
 * storeText() checks nothing.
 */
#include "core/doc/connectortablemodel.h"

#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"

ConnectorTableModel::ConnectorTableModel(SignalTable *table, int connectorIndex, QObject *parent)
    : QAbstractTableModel(parent),
      m_table(table),
      m_connector(connectorIndex)
{
    connect(table, &SignalTable::pinChanged, this, &ConnectorTableModel::onPinChanged);
    // A table read again or rebuilt may have other pins, or no such connector.
    connect(table, &SignalTable::structureChanged, this, &ConnectorTableModel::onStructureChanged);
}

// The index is checked on each call: if a rebuilt table has 2 connectors, the page of index 2
// turns empty instead of reading past the end.
int ConnectorTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_connector >= m_table->connectorCount())
        return 0;
    return m_table->connector(m_connector).pinCount();
}

int ConnectorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ConnectorTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Pin &pin = m_table->pin(m_connector, index.row());
    switch (index.column()) {
    case LabelColumn:
        return pin.pinLabel;
    case SignalColumn:
        return pin.signal;
    case AuxTextColumn:
        return pin.auxText;
    }
    return QVariant();
}

// flags() rules out the label column and a fixed signal, so storeText() has just two columns to
// choose between. An accepted text returns true even when it equals the stored one.
bool ConnectorTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    if (!SignalTableFile::pinTextProblem(text).isEmpty())
        return false;
    storeText(index.row(), index.column(), text);
    return true;
}

void ConnectorTableModel::storeText(int row, int column, const QString &text)
{
    // The table tells of a change only when the text differs.
    if (column == SignalColumn)
        m_table->setSignal(m_connector, row, text);
    else
        m_table->setAuxText(m_connector, row, text);
}

TextBlock ConnectorTableModel::readBlock(int row, int column, int rows, int columns) const
{
    TextBlock block(rows, columns);
    for (int r = 0; r < block.rowCount(); ++r) {
        // Outside the page index() gives an invalid index, for which data() returns an empty
        // value.
        for (int c = 0; c < block.columnCount(); ++c)
            block.setText(r, c, data(index(row + r, column + c)).toString());
    }
    return block;
}

QVector<ConnectorTableModel::RefusedCell> ConnectorTableModel::writeBlock(int row, int column, const TextBlock &block)
{
    QVector<RefusedCell> refused;
    // The bounds clip the block to the page, while r - row and c - column stay offsets into the
    // block. Two columns written at column 0 give lastColumn = min(0 + 2, 3) = 2 and start at c =
    // 1, so the second block column lands in the signals and the first is dropped.
    const int lastRow = qMin(row + block.rowCount(), rowCount());
    const int lastColumn = qMin(column + block.columnCount(), int(ColumnCount));
    for (int r = qMax(row, 0); r < lastRow; ++r) {
        if (isFixedRow(r))
            continue;
        for (int c = qMax(column, int(SignalColumn)); c < lastColumn; ++c) {
            const QString text = block.text(r - row, c - column);
            const QString problem = SignalTableFile::pinTextProblem(text);
            if (!problem.isEmpty())
                refused.append({ r, c, text, problem });
            else
                storeText(r, c, text);
        }
    }
    return refused;
}

Qt::ItemFlags ConnectorTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled;
    const bool fixed = isFixedRow(index.row());
    if (index.column() == AuxTextColumn || (index.column() == SignalColumn && !fixed))
        result |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    else if (index.column() == SignalColumn)
        result |= Qt::ItemIsSelectable; // a fixed label can be copied, never edited
    return result;
}

bool ConnectorTableModel::isFixedRow(int row) const
{
    return m_table->pin(m_connector, row).isFixed();
}

void ConnectorTableModel::onPinChanged(int connector, int row)
{
    if (connector != m_connector)
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// The table has already changed when this runs; the reset makes views drop their old indexes and
// ask rowCount() again.
void ConnectorTableModel::onStructureChanged()
{
    beginResetModel();
    endResetModel();
}
