/*
 * Presents search hits as a flat, read-only table that grows at its end. append() and clear()
 * change the lines between the model's begin and end notices, which keeps an attached view in
 * step, and data() picks each cell's text from its line on request.
 */
#include "ui/find/findhitsmodel.h"

int FindHitsModel::rowCount(const QModelIndex &parent) const
{
    // The cells of a table have no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : m_lines.size();
}

int FindHitsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindHitsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    const Line &line = m_lines.at(index.row());
    if (role == Qt::ToolTipRole && index.column() == DocumentColumn)
        return line.fileName;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case DocumentColumn:
        return line.fileName;
    case ConnectorColumn:
        return line.hit.connectorName;
    case PinColumn:
        return line.hit.pinLabel;
    case FieldColumn:
        return findFieldName(line.hit.field);
    case TextColumn:
        return line.hit.text;
    }
    return QVariant();
}

QVariant FindHitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DocumentColumn:
        return QStringLiteral("Документ");
    case ConnectorColumn:
        return QStringLiteral("Разъём");
    case PinColumn:
        return QStringLiteral("Контакт");
    case FieldColumn:
        return QStringLiteral("Поле");
    case TextColumn:
        return QStringLiteral("Текст");
    }
    return QVariant();
}

void FindHitsModel::append(const QVector<Line> &lines)
{
    // An empty batch must not reach beginInsertRows(), whose last row is inclusive: after 10
    // lines, 2 more are rows 10 to 11, but none would be rows 10 to 9.
    if (lines.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_lines.size(), m_lines.size() + lines.size() - 1);
    m_lines += lines;
    endInsertRows();
}

void FindHitsModel::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
