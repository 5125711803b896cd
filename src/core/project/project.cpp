/*
 * Holds the project's state, with two grids of board rows, and tells listeners of changes by
 * signals. The ways of filling a grid here leave it at least one row, if only an empty one. The
 * walk, the relinking and the document keys go through grids(), so CAN rows stay stored but are
 * passed over while hasCanGrid() is false.
 */
#include "core/project/project.h"

#include "core/common/userprompt.h"

namespace {

const QVector<BoardRow> kEmptyGrid{ BoardRow() };

// The hexadecimal value of an address digit, or -1.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    // Capital letters only: 'A' gives 10 and 'F' 15, but 'f' gives -1. A caller that takes small
    // letters must raise them first, as addressProblem() does.
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

Project::Project(QObject *parent)
    : QObject(parent),
      m_projectFile(QString::fromLatin1(kNoNameFile)),
      m_rows{ kEmptyGrid, kEmptyGrid }
{
}

void Project::setProjectKind(Kind kind)
{
    if (kind == m_projectKind)
        return;
    m_projectKind = kind;
    // A kind with one location fixes it here. RackAndCan leaves both fields as they were, since
    // boardWalk() then goes by the grid.
    if (kind == RackOnly) {
        m_locationCode = RackLocation;
        m_locationName = QStringLiteral("STOJK");
    } else if (kind == CanOnly) {
        m_locationCode = CanLocation;
        m_locationName = QStringLiteral("CAN");
    }
    emit kindChanged(kind);
}

void Project::newProject(Kind kind, const SensorGroups &sensors, PanelKind panelKind)
{
    m_rows[RackGrid] = kEmptyGrid;
    m_rows[CanGrid] = kEmptyGrid;
    m_projectFile = QString::fromLatin1(kNoNameFile);
    m_machineName.clear();
    // If the kind differs, kindChanged goes out here, when the rows and the file name are new but
    // the sensors and the panel kind are still the old ones.
    setProjectKind(kind);
    m_sensors = sensors;
    m_panelKind = panelKind;
    emit rowsChanged(RackGrid);
    emit rowsChanged(CanGrid);
    emit projectFileChanged(m_projectFile);
    emit projectReplaced();
}

void Project::setProjectFile(const QString &file)
{
    if (file == m_projectFile)
        return;
    m_projectFile = file;
    emit projectFileChanged(file);
}

void Project::setRows(Grid grid, const QVector<BoardRow> &rows)
{
    m_rows[grid] = rows.isEmpty() ? kEmptyGrid : rows;
    emit rowsChanged(grid);
}

void Project::setRow(Grid grid, int index, const BoardRow &row)
{
    if (index < 0 || index >= m_rows[grid].size())
        return;
    m_rows[grid][index] = row;
    emit rowChanged(grid, index);
}

QVector<Project::Grid> Project::grids() const
{
    if (hasCanGrid())
        return { RackGrid, CanGrid };
    return { RackGrid };
}

BoardWalk Project::boardWalk(UserPrompt *prompt) const
{
    BoardWalk walk;
    for (const Grid g : grids()) {
        for (const BoardRow &row : m_rows[g]) {
            // One row without a file name empties the whole walk, so a caller gets every board or
            // none.
            if (row.fileName.isEmpty()) {
                if (prompt)
                    prompt->showMessage(QStringLiteral("Нет имени файла для платы ") + row.boardName);
                return BoardWalk();
            }
            BoardPlacement placement{ row.fileName, m_locationCode, m_locationName };
            // Only a project with both grids places each board by its grid.
            if (m_projectKind == RackAndCan) {
                const bool inRack = g == RackGrid;
                placement.locationCode = inRack ? RackLocation : CanLocation;
                placement.locationName = inRack ? QStringLiteral("STOJK") : QStringLiteral("CAN");
            }
            walk.append(placement);
        }
    }
    return walk;
}

void Project::relinkBoardFile(const QString &boardName, const QString &oldFile, const QString &newFile)
{
    for (const Grid g : grids()) {
        const QVector<BoardRow> &rows = m_rows[g];
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].boardName == boardName && rows[r].fileName == oldFile) {
                BoardRow row = rows[r];
                row.fileName = newFile;
                // Only the first match is changed. setRow() emits rowChanged, and the search ends
                // here instead of going on over rows that a listener may have changed.
                setRow(g, r, row);
                return;
            }
        }
    }
}

QStringList Project::documentKeys() const
{
    QStringList keys;
    for (const Grid g : grids()) {
        for (const BoardRow &row : m_rows[g]) {
            if (!row.fileName.isEmpty())
                keys.append(row.fileName + QLatin1Char('=') + row.boardName);
        }
    }
    return keys;
}

int Project::parseHexAddress(const QString &text, UserPrompt *prompt)
{
    qint64 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        // The limit is tested at each digit, so a long text stops before value can overflow. "1F"
        // gives 1, then 1 * 16 + 15 = 31; an empty text gives 0.
        value = value * 16 + digit;
        if (digit < 0 || value > kMaxAddress) {
            if (prompt)
                prompt->showMessage(QStringLiteral("неправильный формат адреса"));
            return -1;
        }
    }
    return int(value);
}

QString Project::addressProblem(const QString &text)
{
    // The length starts the test and each character can only turn it false, so an empty text
    // passes.
    bool hex = text.size() <= kAddressDigits;
    for (const QChar c : text)
        hex = hex && hexDigit(c.toUpper()) >= 0;
    if (hex)
        return QString();
    return QStringLiteral("адрес \"%1\": нужно шестнадцатеричное число от 0 до %2")
            .arg(text, QString(kAddressDigits, QLatin1Char('F')));
}

// The location follows from the kind and is not copied. m_panelKind is not taken over, and this
// project's CAN rows stay when other has no CAN grid.
void Project::adoptFileContent(const Project &other)
{
    m_machineName = other.m_machineName;
    setProjectKind(other.m_projectKind);
    // A file without a CAN grid holds no CAN rows.
    const bool withCan = other.hasCanGrid();
    m_rows[RackGrid] = other.m_rows[RackGrid];
    if (withCan)
        m_rows[CanGrid] = other.m_rows[CanGrid];
    m_sensors = other.m_sensors;

    m_projectFile = other.m_projectFile;
    emit rowsChanged(RackGrid);
    if (withCan)
        emit rowsChanged(CanGrid);
    emit projectFileChanged(m_projectFile);
    emit projectReplaced();
}
