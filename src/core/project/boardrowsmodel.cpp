/*
 * Shows one grid of the project as an editable table and holds no rows itself: reads go to
 * Project::rows(), and edits change a copy and store it back. The project answers a store with a
 * signal that comes back here; m_storing marks the model's own stores, so that the views hear only
 * the exact notice sent with the edit. Changes made elsewhere arrive by the same signals with
 * m_storing false and lead to a reset or a row update.
 */
#include "core/project/boardrowsmodel.h"

#include "core/project/projectfile.h"

#include <algorithm>

BoardRowsModel::BoardRowsModel(Project *project, Project::Grid grid, QObject *parent)
    : QAbstractTableModel(parent),
      m_project(project),
      m_grid(grid)
{
    connect(project, &Project::rowsChanged, this, &BoardRowsModel::onRowsChanged);
    connect(project, &Project::rowChanged, this, &BoardRowsModel::onRowChanged);
}

int BoardRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_project->rows(m_grid).size();
}

int BoardRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BoardRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const BoardRow &row = m_project->rows(m_grid).at(index.row());
    // A long file name is elided in the grid; its tooltip shows it whole.
    if (role == Qt::ToolTipRole && index.column() == FileNameColumn && !row.fileName.isEmpty())
        return row.fileName;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case BoardNameColumn:
        return row.boardName;
    case FileNameColumn:
        return row.fileName;
    case AddressColumn:
        return row.address;
    }
    return QVariant();
}

bool BoardRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    if (!ProjectFile::cellTextProblem(index.column(), text).isEmpty())
        return false;
    if (index.column() == AddressColumn && !Project::addressProblem(text).isEmpty())
        return false;
    BoardRow row = m_project->rows(m_grid).at(index.row());
    QString *cell = index.column() == BoardNameColumn ? &row.boardName
            : index.column() == FileNameColumn        ? &row.fileName
                                                      : &row.address;
    // An unchanged text counts as success, but nothing is stored and no change signal goes out.
    if (*cell == text)
        return true;
    *cell = text;
    m_storing = true;
    m_project->setRow(m_grid, index.row(), row);
    m_storing = false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags BoardRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant BoardRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case BoardNameColumn:
        return QStringLiteral("Имя платы");
    case FileNameColumn:
        return QStringLiteral("Имя файла");
    case AddressColumn:
        return QStringLiteral("Адрес");
    }
    return QVariant();
}

int BoardRowsModel::dropBoard(const QString &boardName)
{
    QVector<BoardRow> rows = m_project->rows(m_grid);
    // first() and last() need a row to exist; Project::setRows() sees to that by storing one empty
    // row for an empty list.
    const bool append = !rows.first().boardName.isEmpty();
    if (append) {
        // The views are told before the project gets the longer list, since rowCount() reads the
        // project. With two rows the new one is index 2.
        beginInsertRows(QModelIndex(), rows.size(), rows.size());
        rows.append(BoardRow());
    }
    BoardRow &last = rows.last();
    last.boardName = boardName;
    last.fileName.clear();
    storeRows(rows);
    if (append)
        endInsertRows();
    const int row = rows.size() - 1;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return row;
}

bool BoardRowsModel::deleteGridRow(int row)
{
    QVector<BoardRow> rows = m_project->rows(m_grid);
    if (row < 0 || row >= rows.size())
        return false;
    // The row count stays 1, so the views get a change of data and not a removal.
    if (rows.size() == 1) {
        storeRows({ BoardRow() });
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return true;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows.remove(row);
    storeRows(rows);
    endRemoveRows();
    return true;
}

// The longest common start gives first, and comparing the rest shows whether a single step
// explains the change. From A B C to A X B C, first is 1 and B C matches from 1 in the old list
// and 2 in the new, so row 1 was inserted. From A B C to A C, C matches from 2 and 1, so row 1 was
// removed. Among equal rows the last possible place is taken: A A to A A A inserts at 2.
int BoardRowsModel::replaceRows(const QVector<BoardRow> &rows)
{
    const QVector<BoardRow> wanted = rows.isEmpty() ? QVector<BoardRow>{ BoardRow() } : rows;
    const QVector<BoardRow> &now = m_project->rows(m_grid);
    int first = 0;
    while (first < now.size() && first < wanted.size() && now[first] == wanted[first])
        ++first;
    if (first == now.size() && first == wanted.size())
        return -1;
    // Where the rows after the first difference match again, one row went
    // in or out there, or one changed in place.
    const auto tailsMatch = [&](int nowFrom, int wantedFrom) {
        // The form with both ends also compares lengths, so a tail that is merely the start of the
        // other does not match.
        return std::equal(now.begin() + nowFrom, now.end(), wanted.begin() + wantedFrom, wanted.end());
    };
    if (wanted.size() == now.size() + 1 && tailsMatch(first, first + 1)) {
        beginInsertRows(QModelIndex(), first, first);
        storeRows(wanted);
        endInsertRows();
    } else if (wanted.size() + 1 == now.size() && tailsMatch(first + 1, first)) {
        beginRemoveRows(QModelIndex(), first, first);
        storeRows(wanted);
        endRemoveRows();
    } else if (wanted.size() == now.size() && tailsMatch(first + 1, first + 1)) {
        storeRows(wanted);
        emit dataChanged(index(first, 0), index(first, ColumnCount - 1));
    } else {
        beginResetModel();
        storeRows(wanted);
        endResetModel();
    }
    return first;
}

bool BoardRowsModel::setFileName(int row, const QString &fileName)
{
    // A row outside the grid gives an invalid index, which setData() refuses.
    return setData(index(row, FileNameColumn), fileName);
}

QString BoardRowsModel::stFileName(const QString &chosen)
{
    if (chosen.isEmpty())
        return QString();
    // Only a dot in the last path component starts an extension; a dot in a
    // folder name must not cut the path there.
    const int nameStart = qMax(chosen.lastIndexOf(QLatin1Char('\\')), chosen.lastIndexOf(QLatin1Char('/'))) + 1;
    const int dot = chosen.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the name's first character: "a.b/x" gives "a.b/x.st", "x.tar.gz"
    // gives "x.tar.st" and ".cfg" gives ".cfg.st".
    const QString base = dot > nameStart ? chosen.left(dot) : chosen;
    return base + QStringLiteral(".st");
}

void BoardRowsModel::storeRows(const QVector<BoardRow> &rows)
{
    // setRows() emits rowsChanged before it returns. Without the flag onRowsChanged() would reset
    // the model in the middle of an insert or remove.
    m_storing = true;
    m_project->setRows(m_grid, rows);
    m_storing = false;
}

void BoardRowsModel::onRowsChanged(Project::Grid grid)
{
    if (grid != m_grid || m_storing)
        return;
    beginResetModel();
    endResetModel();
}

void BoardRowsModel::onRowChanged(Project::Grid grid, int index)
{
    if (grid != m_grid || m_storing)
        return;
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}
