/*
 * Walks the rows of a project, opens the document of each row that names a file, and gathers what
 * would spoil an export as a list of problems. ProjectChecker does the work; checkProject runs it
 * in one go, and ProjectCheck wraps it for callers that go row by row. Both use the same cursor,
 * so run() carries on where checkNext() stopped. Names and documents seen so far are kept across
 * rows to find repeats, while address ranges are collected and compared after the last row.
 */
#include "core/check/projectcheck.h"

#include "core/board/boardlibrary.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/common/documentsource.h"
#include "core/doc/signaltable.h"

#include <QHash>

namespace {

// Upper case without a prefix: 592 gives "250".
QString hex(qint64 value)
{
    return QString::number(value, 16).toUpper();
}

// The bytes a rack board answers at; begin == end for a board without bits.
struct AddressRange
{
    ProblemPlace place;
    QString board;
    qint64 begin = 0;
    qint64 end = 0;

    bool overlaps(const AddressRange &other) const
    {
        // The ranges are half-open, so [0,4) and [4,8) do not overlap. The two emptiness tests are
        // needed because an empty [10,10) inside [5,20) would pass the other two comparisons.
        return begin < end && other.begin < other.end && begin < other.end && other.begin < end;
    }
    // Shows the last byte included, hence end - 1: begin 592 and end 596 give "250..253". It makes
    // sense for a range that is not empty, which overlaps() has ensured where it is used.
    QString shown() const { return hex(begin) + QLatin1String("..") + hex(end - 1); }
};

} // namespace

class ProjectChecker
{
public:
    ProjectChecker(const Project &project, DocumentSource &documents, const BoardLibrary &library)
        : m_project(project),
          m_documents(documents),
          m_library(library)
    {
    }

    // To be called once: a second call would find no rows left but append the overlap problems
    // again.
    ProjectProblems run()
    {
        while (checkNext()) { }
        checkAddresses();
        return m_problems;
    }

    // Counts empty rows too, since checkNext() spends a step on them; done() therefore reaches
    // this number at the end.
    int steps() const
    {
        int rows = 0;
        for (const Project::Grid grid : m_project.grids())
            rows += m_project.rows(grid).size();
        return rows;
    }
    int done() const { return m_done; }

    // The rows are walked grid by grid, each top to bottom.
    bool checkNext()
    {
        const QVector<Project::Grid> grids = m_project.grids();
        // A loop, not a single test, so that several grids without rows in succession are passed
        // over.
        while (m_grid < grids.size() && m_row >= m_project.rows(grids.at(m_grid)).size()) {
            ++m_grid;
            m_row = 0;
        }
        if (m_grid >= grids.size())
            return false;
        ProblemPlace place;
        place.grid = grids.at(m_grid);
        // The cursor moves on before the row is checked, so whatever the row turns out to be, the
        // next call takes the next one.
        place.row = m_row++;
        const BoardRow &row = m_project.rows(place.grid).at(place.row);
        place.fileName = row.fileName;
        place.boardName = row.boardName;
        checkRow(place);
        ++m_done;
        return true;
    }

private:
    // A CanOnly project has its CAN boards outside CanGrid, so the grid alone does not decide. The
    // answer picks the wording of messages and keeps CAN boards out of the address comparison.
    bool isCan(Project::Grid grid) const
    {
        return grid == Project::CanGrid || m_project.projectKind() == Project::CanOnly;
    }

    QString rowText(const ProblemPlace &place) const
    {
        // Rows are counted from 0 inside and from 1 in messages.
        return QStringLiteral("%1, строка %2")
                .arg(isCan(place.grid) ? QStringLiteral("CAN") : QStringLiteral("стойка"))
                .arg(place.row + 1);
    }

    static QString boardText(const ProblemPlace &place)
    {
        return QStringLiteral("плата %1 (%2)").arg(place.boardName, place.fileName);
    }

    static QString pinText(const ProblemPlace &place)
    {
        // Needs connectorName and pinLabel filled in, which checkConnector does before it passes
        // the place on.
        return QStringLiteral("%1, разъём %2, контакт %3").arg(boardText(place), place.connectorName, place.pinLabel);
    }

    // The severity follows from the kind, so callers cannot set the two at odds. The returned
    // reference points into m_problems and holds until the next add().
    ProjectProblem &add(ProjectProblem::Kind kind, const ProblemPlace &place, const QString &message,
                        const ProblemPlace &other = ProblemPlace())
    {
        m_problems.append({ kind, ProjectProblem::severityOf(kind), message, place, other, {} });
        return m_problems.last();
    }

    void checkRow(const ProblemPlace &place)
    {
        const BoardRow &row = m_project.rows(place.grid).at(place.row);
        if (!checkRowCells(row, place))
            return;
        if (const SignalTable *document = openDocument(row, place))
            checkDocument(*document, row, place);
    }

    // The row's own cells; false when there is no file to go on with.
    bool checkRowCells(const BoardRow &row, const ProblemPlace &place)
    {
        // Stands before the empty-row test, so an empty row still yields this one problem. A row
        // that lacks just the file goes on to have its board and address checked.
        if (row.fileName.isEmpty())
            add(ProjectProblem::NoFile, place,
                QStringLiteral("%1: нет имени файла для платы %2").arg(rowText(place), row.boardName));
        if (row == BoardRow())
            return false; // an empty row is one problem, not three
        if (!m_library.findBoard(row.boardName))
            add(ProjectProblem::BoardNotInLibrary, place,
                row.boardName.isEmpty() ? QStringLiteral("%1: не указана плата").arg(rowText(place))
                                        : QStringLiteral("%1: не найдена плата с именем %2 в библиотеке плат")
                                                  .arg(rowText(place), row.boardName));
        if (const QString problem = Project::addressProblem(row.address); !problem.isEmpty())
            add(ProjectProblem::BadAddress, place, QStringLiteral("%1: %2").arg(rowText(place), problem));
        // An unknown board or a bad address does not stop the row: its document can still be
        // opened and its pins checked.
        return !row.fileName.isEmpty();
    }

    const SignalTable *openDocument(const BoardRow &row, const ProblemPlace &place)
    {
        const SignalTable *document = m_documents.documentForFile(row.fileName);
        if (document)
            return document;
        // Asked right after documentForFile, while the answer still belongs to this row's file.
        if (m_documents.lastReadFailed())
            add(ProjectProblem::FileUnreadable, place,
                QStringLiteral("%1: файл %2 не прочитан").arg(rowText(place), row.fileName));
        else
            add(ProjectProblem::FileNotOpened, place,
                QStringLiteral("%1: файл %2 не найден или не является файлом сигналов (.st)")
                        .arg(rowText(place), row.fileName));
        return nullptr;
    }

    // Takes place by value because the board name in it is replaced below.
    void checkDocument(const SignalTable &document, const BoardRow &row, ProblemPlace place)
    {
        if (document.boardName() != row.boardName)
            add(ProjectProblem::BoardNameMismatch, place,
                QStringLiteral("%1: в файле %2 плата %3, а в проекте %4")
                        .arg(rowText(place), row.fileName, document.boardName(), row.boardName));
        // Done before the test for a repeated document, because the address cell belongs to the
        // row: a second row with the same file can carry a different one.
        checkAddress(document, row, place);
        // Documents are recognised by pointer, so this relies on the source giving the same object
        // for the same file throughout the check.
        const auto earlier = m_seen.constFind(&document);
        if (earlier != m_seen.constEnd()) {
            add(ProjectProblem::SameFileTwice, place,
                QStringLiteral("%1: файл %2 уже указан (%3), плата попадёт в таблицу дважды")
                        .arg(rowText(place), row.fileName, rowText(*earlier)),
                *earlier);
            // Going on would report the document's named pins as duplicates of themselves and let
            // its address range overlap itself.
            return;
        }
        m_seen.insert(&document, place);
        // From here on messages name the board the document holds, which may differ from the one
        // in the row.
        place.boardName = document.boardName();
        checkPins(document, place);
        if (!isCan(place.grid))
            m_ranges.append(addressRange(document, place));
    }

    // The export writes the table's address, not the row's: a row that says
    // otherwise misleads whoever reads the project.
    void checkAddress(const SignalTable &document, const BoardRow &row, const ProblemPlace &place)
    {
        // An empty address claims nothing, and a malformed one was reported by checkRowCells;
        // neither is compared.
        if (row.address.isEmpty() || !Project::addressProblem(row.address).isEmpty())
            return;
        // No success flag is asked for, since the line above has let through only addresses that
        // parse.
        const int address = Project::parseHexAddress(row.address.toUpper(), nullptr);
        if (address == document.baseAddress())
            return;
        add(ProjectProblem::AddressMismatch, place,
            QStringLiteral("%1: адрес %2, а в файле %3 базовый адрес %4")
                    .arg(rowText(place), row.address, row.fileName, hex(document.baseAddress())));
    }

    void checkPins(const SignalTable &document, ProblemPlace place)
    {
        for (int c = 0; c < document.connectorCount(); ++c) {
            place.connector = c;
            checkConnector(document.connector(c), place);
        }
    }

    // Works on its own copy of place, whose pin fields are overwritten from pin to pin; problems
    // and firstSpare store copies of it.
    void checkConnector(const Connector &connector, ProblemPlace place)
    {
        place.connectorName = connector.name;
        ProblemPlace firstSpare;
        QStringList spareLabels;
        for (int p = 0; p < connector.pinCount(); ++p) {
            const Pin &pin = connector.pins.at(p);
            if (!pin.carriesBit())
                continue;
            place.pin = p;
            // A pin without a label is named by its position from 1: index 4 becomes "5".
            place.pinLabel = pin.pinLabel.isEmpty() ? QString::number(p + 1) : pin.pinLabel;
            const QString name = BtbNames::bitName(pin.signal);
            if (!name.isEmpty()) {
                checkName(name, place);
                continue;
            }
            // An empty list means no spare pin has been met yet, so this must run before the label
            // is appended.
            if (spareLabels.isEmpty())
                firstSpare = place;
            spareLabels.append(place.pinLabel);
        }
        // Added after the loop, so the note follows the name problems of the same connector.
        if (!spareLabels.isEmpty())
            addSparePins(firstSpare, spareLabels);
    }

    // Real machines always leave pins spare, so they are summed up per
    // connector instead of drowning the errors in one line per pin.
    void addSparePins(const ProblemPlace &first, const QStringList &labels)
    {
        const QString message = QStringLiteral("%1, разъём %2, свободных контактов: %3 (%4)")
                                        .arg(boardText(first), first.connectorName, QString::number(labels.size()),
                                             labels.join(QStringLiteral(", ")));
        // The labels are attached through the reference add() returns, before anything else is
        // appended.
        add(ProjectProblem::SparePins, first, message).pinLabels = labels;
    }

    void checkName(const QString &name, const ProblemPlace &place)
    {
        if (!BtbNames::isSafeBitName(name)) {
            add(ProjectProblem::UnwritableSignal, place,
                QStringLiteral("%1: сигнал \"%2\" нельзя записать в .btb "
                               "(в имени стоит \"=\", \"[\", \"]\", \";\" или перевод строки)")
                        .arg(pinText(place), BtbNames::shown(name)));
            // A refused name is not entered in m_names, so two pins sharing it give two
            // UnwritableSignal problems and no DuplicateSignal.
            return;
        }
        const QString key = IniFile::fold(name);
        const auto first = m_names.constFind(key);
        if (first == m_names.constEnd()) {
            // The first pin stays in the hash for good: a third pin of the same name is also
            // reported against the first, not the second.
            m_names.insert(key, { place, name });
            return;
        }
        // Keys differ only in letter case: say how the first one is spelt.
        const QString spelt = first->name == name ? QString() : QStringLiteral(" как \"%1\"").arg(first->name);
        // For "START" after "Start" the text adds the earlier spelling; for an identical name that
        // part stays empty.
        add(ProjectProblem::DuplicateSignal, place,
            QStringLiteral("%1: сигнал \"%2\" уже есть%3: %4").arg(pinText(place), name, spelt, pinText(first->place)),
            first->place);
    }

    static AddressRange addressRange(const SignalTable &document, const ProblemPlace &place)
    {
        AddressRange range;
        range.place = place;
        range.begin = document.baseAddress();
        // Starting at -1 makes a board without bit pins come out empty, as end = begin + (-1) + 1
        // = begin. With base 592 and highest byte 3 the end is 596.
        int highest = -1;
        for (const Connector &connector : document.connectors()) {
            for (const Pin &pin : connector.pins) {
                if (pin.carriesBit())
                    highest = qMax(highest, pin.byteNo);
            }
        }
        range.end = range.begin + highest + 1;
        return range;
    }

    void checkAddresses()
    {
        for (int i = 0; i < m_ranges.size(); ++i) {
            // j stays below i, so a pair is compared once and the problem is placed on the board
            // walked later, pointing back to the earlier one.
            for (int j = 0; j < i; ++j) {
                const AddressRange &later = m_ranges.at(i);
                const AddressRange &earlier = m_ranges.at(j);
                if (!later.overlaps(earlier))
                    continue;
                add(ProjectProblem::AddressOverlap, later.place,
                    QStringLiteral("%1, адреса %2: пересекаются с платой %3 (%4), адреса %5")
                            .arg(boardText(later.place), later.shown(), earlier.place.boardName, earlier.place.fileName,
                                 earlier.shown()),
                    earlier.place);
            }
        }
    }

    // Held by reference and not owned, so these three must outlive the checker.
    const Project &m_project;
    DocumentSource &m_documents;
    const BoardLibrary &m_library;
    ProjectProblems m_problems;
    struct NamedPin
    {
        ProblemPlace place;
        QString name;
    };
    // Spans the whole project, CAN boards included, so a name repeated on two boards is found as
    // well.
    QHash<QString, NamedPin> m_names;                // folded bit name -> first pin
    QHash<const SignalTable *, ProblemPlace> m_seen; // document -> its first row
    QVector<AddressRange> m_ranges;
    int m_grid = 0; // the next row to check
    int m_row = 0;
    int m_done = 0;
};

ProjectProblems checkProject(const Project &project, DocumentSource &documents, const BoardLibrary &library)
{
    return ProjectChecker(project, documents, library).run();
}

ProjectCheck::ProjectCheck(const Project &project, DocumentSource &documents, const BoardLibrary &library)
    : m_checker(std::make_unique<ProjectChecker>(project, documents, library))
{
}

// Defined here because deleting the checker needs the complete ProjectChecker, which the header
// only declares.
ProjectCheck::~ProjectCheck() = default;

int ProjectCheck::steps() const
{
    return m_checker->steps();
}

int ProjectCheck::done() const
{
    return m_checker->done();
}

bool ProjectCheck::checkNext()
{
    return m_checker->checkNext();
}

// Rows already taken by checkNext() are not checked again, and their problems are part of the
// result.
ProjectProblems ProjectCheck::finish()
{
    return m_checker->run();
}
