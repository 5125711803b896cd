/*
 * Turns a Project into the lines of its file and back. Loading goes from read to parse, which
 * walks the lines by index; readGrid reports where its grid ends, because nothing else marks the
 * border to the next section. The helpers leave their message in the shared LineSource, and parse
 * collects it at one place. The result is built in a scratch Project and adopted whole. Saving
 * goes from write, which tests the cells through cellTextProblem, to compose. Both directions must
 * keep the same line order and the same way of counting rows, or a saved file cannot be loaded
 * again.
 */
#include "core/project/projectfile.h"

#include "core/project/project.h"
#include "core/text/fields.h"
#include "core/text/linefile.h"

#include <QFileInfo>

namespace ProjectFile {

namespace {

const QChar kFieldSep = QLatin1Char('?');
const QChar kSensorSep = QLatin1Char(';');

QString gridTitle(Project::Grid grid)
{
    return grid == Project::RackGrid ? QStringLiteral("первой таблицы плат")
                                     : QStringLiteral("второй таблицы плат (CAN)");
}

// "board?file?address", each field cut at the first "?" from the left; a
// line without "?" is all address, a line with one "?" has no file name.
BoardRow splitRow(QStringView line)
{
    // A missing "?" gives -1: qMax then makes the left field empty, and mid(0) keeps the whole
    // text for the next field. "A?b.st?300" splits into A, b.st and 300; "300" alone is an
    // address.
    BoardRow row;
    const qsizetype first = line.indexOf(kFieldSep);
    row.boardName = line.left(qMax<qsizetype>(first, 0)).toString();
    const QStringView rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(kFieldSep);
    row.fileName = rest.left(qMax<qsizetype>(second, 0)).toString();
    row.address = rest.mid(second + 1).toString();
    return row;
}

// Reads the row count at countLine and the rows after it; *next is the
// index of the line after the grid.
bool readGrid(LineSource &source, int countLine, Project::Grid grid, Project *project, int *next)
{
    const QString title = gridTitle(grid);
    int count = 0;
    if (!source.number(countLine, QStringLiteral("число строк ") + title, &count))
        return false;
    // The stored count includes its own line, so one row is stored as 2 and the largest grid as
    // kMaxBoardRows + 1. The test comes before the loop so that a wild number cannot drive it.
    if (count < 2 || count > Project::kMaxBoardRows + 1)
        return source.fail(countLine,
                           QStringLiteral("число строк %1 должно быть от 2 до %2, а стоит %3")
                                   .arg(title, QString::number(Project::kMaxBoardRows + 1), QString::number(count)));
    QVector<BoardRow> rows;
    for (int r = 1; r < count; ++r) {
        // The message is made only for a missing row: building it for every
        // row was most of the time of a load.
        if (!source.has(countLine + r)) {
            QString missing;
            return source.line(countLine + r, QStringLiteral("строка %1 из %2 %3").arg(r).arg(count - 1).arg(title),
                               &missing);
        }
        rows.append(splitRow(source.at(countLine + r)));
    }
    // The grid is replaced only after all its rows were found. With a count of 3 at index 2 the
    // rows are at 3 and 4, and the next section starts at 5.
    project->setRows(grid, rows);
    *next = countLine + count;
    return true;
}

// Six numbers, each ended by ";"; where no ";" is left the value is 0.
bool readSensors(LineSource &source, int index, SensorGroups *sensors)
{
    QString rest;
    // The result needs no test and the line no name: parse calls this only after has(index) has
    // confirmed the line.
    source.line(index, QString(), &rest);
    int values[6] = {};
    for (int k = 0; k < 6; ++k) {
        // Text behind the last ";" is not read: "1;4" gives kind 1 with count 0, "1;4;" gives
        // count 4.
        const int at = rest.indexOf(kSensorSep);
        if (at < 0)
            break;
        // Even k is a kind and odd k a count, two per group: k = 3 is the count of group 2.
        const QString what = QStringLiteral("%1 группы датчиков %2")
                                     .arg(k % 2 == 0 ? QStringLiteral("вид") : QStringLiteral("количество"))
                                     .arg(k / 2 + 1);
        if (!source.fieldNumber(index, rest.left(at), what, &values[k]))
            return false;
        // A count below 0 has always meant an unused group, like 0.
        if (k % 2 == 1 && values[k] > Project::kMaxSensorsPerGroup)
            return source.fail(
                    index,
                    QStringLiteral("%1 должно быть от 0 до %2, а стоит %3")
                            .arg(what, QString::number(Project::kMaxSensorsPerGroup), QString::number(values[k])));
        if (k % 2 == 1)
            values[k] = qMax(values[k], 0);
        rest = rest.mid(at + 1);
    }
    // The kind is not checked against the named ones: the enum's fixed int type holds any number,
    // and compose writes it back unchanged.
    for (int g = 0; g < 3; ++g)
        (*sensors)[g] = SensorGroup{ SensorKind(values[2 * g]), values[2 * g + 1] };
    return true;
}

// A kind the exports and the check do not know would keep rows that no
// command ever looks at.
bool checkKind(LineSource &source, int kind)
{
    // Must pass before a grid is read, since the kind decides whether a second grid follows the
    // first.
    if (kind >= Project::RackOnly && kind <= Project::RackAndCan)
        return true;
    return source.fail(1,
                       QStringLiteral("тип проекта должен быть от %1 до %2, а стоит %3")
                               .arg(Project::RackOnly)
                               .arg(Project::RackAndCan)
                               .arg(kind));
}

void appendRows(const QVector<BoardRow> &rows, QStringList *lines)
{
    // The count line counts itself, as readGrid expects: two rows are announced as 3. A grid has
    // at least one row, so the smallest number written is 2.
    lines->append(QString::number(rows.size() + 1));
    for (const BoardRow &row : rows)
        lines->append(row.boardName + kFieldSep + row.fileName + kFieldSep + row.address);
}

// Either character alone counts. An extra line would shift the index of everything after it, and
// parse finds its sections by index.
bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The first cell that the file cannot hold, as a message naming its row.
QString rowsProblem(const QVector<BoardRow> &rows, Project::Grid grid)
{
    for (int r = 0; r < rows.size(); ++r) {
        // The order must stay that of cellTextProblem's columns, because c is passed on as the
        // column.
        const QString cells[3] = { rows[r].boardName, rows[r].fileName, rows[r].address };
        for (int c = 0; c < 3; ++c) {
            const QString problem = cellTextProblem(c, cells[c]);
            if (!problem.isEmpty())
                return QStringLiteral("строка %1 %2: %3").arg(r + 1).arg(gridTitle(grid), problem);
        }
    }
    return QString();
}

} // namespace

bool parse(const QStringList &lines, const QString &fileName, Project *project, QString *error)
{
    LineSource source(lines, fileName);
    QString machineName;
    int kind = 0;
    int next = 0;
    // The chain stops at the first failure. For kinds 1 and 2 next stays behind the rack grid, for
    // kind 3 it moves on behind the CAN grid; either way it is then the index of the sensor line,
    // if there is one.
    const bool ok = source.line(0, QStringLiteral("название станка"), &machineName)
            && source.number(1, QStringLiteral("тип проекта"), &kind) && checkKind(source, kind)
            && readGrid(source, 2, Project::RackGrid, project, &next)
            && (!Project::kindHasCanGrid(Project::Kind(kind))
                || readGrid(source, next, Project::CanGrid, project, &next));
    SensorGroups sensors{};
    if (!ok || (source.has(next) && !readSensors(source, next, &sensors))) {
        *error = source.error();
        return false;
    }
    project->setMachineName(machineName);
    project->setProjectKind(Project::Kind(kind));
    // Without a sensor line the project's own sensors stay, which read relies on.
    if (source.has(next))
        project->setSensors(sensors);
    return true;
}

ReadStatus read(const QString &path, Project *project, QString *message)
{
    if (!QFileInfo::exists(path)) {
        *message = QStringLiteral("%1: файл не найден").arg(path);
        return ReadStatus::Missing;
    }
    QStringList lines;
    if (!LineFile::readLines(path, &lines, message))
        return ReadStatus::Failed;
    Project loaded;
    // adoptFileContent copies the sensors in any case, so the present ones are put in first;
    // otherwise a file without a sensor line would reset them.
    loaded.setSensors(project->sensors());
    if (!parse(lines, path, &loaded, message))
        return ReadStatus::Failed;
    // Has to precede the adoption, which takes over the file name together with the content.
    loaded.setProjectFile(path);
    project->adoptFileContent(loaded);
    return ReadStatus::Ok;
}

QStringList compose(const Project &project, const QString &machineName)
{
    QStringList lines;
    lines.append(machineName);
    lines.append(QString::number(project.projectKind()));
    for (const Project::Grid grid : project.grids())
        appendRows(project.rows(grid), &lines);
    // Unused groups are written too, as "0;0;", so that the later groups keep their position.
    QString sensorLine;
    for (const SensorGroup &group : project.sensors())
        sensorLine += QStringLiteral("%1;%2;").arg(int(group.kind)).arg(group.count);
    lines.append(sensorLine);
    return lines;
}

bool write(const QString &path, Project *project, const QString &machineName, QString *error)
{
    const QString target = path.isEmpty() ? project->projectFile() : path;
    QString problem = hasLineBreak(machineName) ? QStringLiteral("перевод строки в названии станка") : QString();
    for (const Project::Grid grid : project->grids()) {
        // Keeps the first problem found; later grids are then not examined.
        if (problem.isEmpty())
            problem = rowsProblem(project->rows(grid), grid);
    }
    // Refusing here, before writeLines, leaves the file on disk as it was.
    if (!problem.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(target, problem);
        return false;
    }
    if (!LineFile::writeLines(target, compose(*project, machineName), error))
        return false;
    project->setProjectFile(target);
    return true;
}

QString cellTextProblem(int column, const QString &text)
{
    // Column 2 may hold a "?": splitRow gives the address everything behind the second one, so
    // "A?b?1?2" comes back with the address "1?2".
    if (column < 2 && text.contains(kFieldSep))
        return QStringLiteral("символ \"?\" разделяет поля файла проекта и не может стоять в %1")
                .arg(column == 0 ? QStringLiteral("имени платы") : QStringLiteral("имени файла"));
    if (hasLineBreak(text))
        return QStringLiteral("перевод строки не может стоять в строке платы");
    // The bytes are thrown away; encoding is tried only for its message about characters that the
    // file cannot store.
    QByteArray bytes;
    QString problem;
    if (!LineFile::encode(text, &bytes, &problem))
        return problem;
    return QString();
}

} // namespace ProjectFile
