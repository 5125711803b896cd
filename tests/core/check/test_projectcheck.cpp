#include "../testfiles.h"
#include "common/memorydocuments.h"
#include "common/qtprint.h"
#include "core/board/boardlibrary.h"
#include "core/check/projectcheck.h"
#include "core/common/filedocumentsource.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString checkData(const QString &name)
{
    return TestFiles::dataPath("check/") + name;
}

class ProjectCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(BoardLibrary::load(checkData("boards.pl"), &m_library, &error)) << error.toStdString();
    }

    // stepped: through ProjectCheck a row at a time, as the window runs it.
    ProjectProblems check(const char *projectFile, bool stepped = false)
    {
        Project project;
        QString error;
        EXPECT_EQ(ProjectFile::read(checkData(QString::fromUtf8(projectFile)), &project, &error),
                  ProjectFile::ReadStatus::Ok)
                << error.toStdString();
        // The fixture project names its tables relative to its own folder,
        // read as the batch tool reads them when started there.
        const QString before = QDir::currentPath();
        QDir::setCurrent(checkData(QString()));
        FileDocumentSource documents(&m_library);
        ProjectProblems problems;
        if (stepped) {
            ProjectCheck check(project, documents, m_library);
            int steps = 0;
            while (check.checkNext())
                EXPECT_EQ(check.done(), ++steps);
            EXPECT_EQ(steps, check.steps());
            problems = check.finish();
        } else {
            problems = checkProject(project, documents, m_library);
        }
        QDir::setCurrent(before);
        return problems;
    }

    BoardLibrary m_library;
};

// "grid row connector pin", each -1 where it does not apply.
QString where(const ProblemPlace &place)
{
    return QStringLiteral("%1 %2 %3 %4").arg(place.grid).arg(place.row).arg(place.connector).arg(place.pin);
}

struct ExpectedProblem
{
    ProjectProblem::Kind kind;
    const char *place;
    const char *otherPlace;
};

// faulty.prk holds one of each problem: rack rows 0..5, CAN rows 0..1.
const ExpectedProblem kFaulty[] = {
    { ProjectProblem::UnwritableSignal, "0 0 0 3", "0 -1 -1 -1" }, // "A=B"
    { ProjectProblem::SparePins, "0 0 0 2", "0 -1 -1 -1" },        // di16_a.st, a signal of blanks only
    { ProjectProblem::DuplicateSignal, "0 1 0 0", "0 0 0 0" },     // "x_REF" after "X ref"
    { ProjectProblem::NoFile, "0 2 -1 -1", "0 -1 -1 -1" },
    { ProjectProblem::BoardNotInLibrary, "0 3 -1 -1", "0 -1 -1 -1" },
    { ProjectProblem::FileNotOpened, "0 3 -1 -1", "0 -1 -1 -1" },     // missing.st
    { ProjectProblem::BoardNameMismatch, "0 4 -1 -1", "0 -1 -1 -1" }, // a DI16 file on a DO8 row
    { ProjectProblem::SameFileTwice, "0 5 -1 -1", "0 0 -1 -1" },
    { ProjectProblem::FileUnreadable, "1 1 -1 -1", "0 -1 -1 -1" }, // bad.st
    { ProjectProblem::AddressOverlap, "0 1 -1 -1", "0 0 -1 -1" },  // DO8 at 301 inside DI16's 300..301
};

TEST_F(ProjectCheckTest, FindsEveryKindOfProblemAtItsPlace)
{
    const ProjectProblems problems = check("faulty.prk");
    ASSERT_EQ(problems.size(), int(std::size(kFaulty)));
    for (int i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(problems.at(i).message.toStdString());
        EXPECT_EQ(problems.at(i).kind, kFaulty[i].kind);
        EXPECT_EQ(problems.at(i).severity,
                  kFaulty[i].kind == ProjectProblem::SparePins ? ProjectProblem::Note : ProjectProblem::Error);
        EXPECT_EQ(where(problems.at(i).place), QString::fromUtf8(kFaulty[i].place));
        EXPECT_EQ(where(problems.at(i).otherPlace), QString::fromUtf8(kFaulty[i].otherPlace));
    }
}

// A row at a time, the check finds the same problems in the same order.
TEST_F(ProjectCheckTest, SteppedCheckFindsTheSameProblems)
{
    const ProjectProblems whole = check("faulty.prk");
    const ProjectProblems stepped = check("faulty.prk", true);
    ASSERT_EQ(stepped.size(), whole.size());
    for (int i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(stepped.at(i).kind, whole.at(i).kind);
        EXPECT_EQ(stepped.at(i).message, whole.at(i).message);
        EXPECT_EQ(where(stepped.at(i).otherPlace), where(whole.at(i).otherPlace));
    }
}

TEST_F(ProjectCheckTest, PinProblemsNameBoardConnectorAndPin)
{
    const ProjectProblems problems = check("faulty.prk");
    ASSERT_GE(problems.size(), 3);
    const ProblemPlace &duplicate = problems.at(2).place;
    EXPECT_EQ(duplicate.fileName, "do8.st");
    EXPECT_EQ(duplicate.boardName, "DO8");
    EXPECT_EQ(duplicate.connectorName, "XS1");
    EXPECT_EQ(duplicate.pinLabel, "1");
    // Both places of a duplicate are in the message, with both spellings.
    EXPECT_EQ(problems.at(2).message,
              QString::fromUtf8("плата DO8 (do8.st), разъём XS1, контакт 1: сигнал \"x_REF\" уже есть как "
                                "\"X_ref\": плата DI16 (di16_a.st), разъём X1, контакт 1"));
}

// Spare pins are normal on a real machine: one note per connector with the
// count and the labels, placed at the first of them.
TEST_F(ProjectCheckTest, SparePinsAreOneNotePerConnector)
{
    const ProjectProblems problems = check("faulty.prk");
    ASSERT_GE(problems.size(), 2);
    const ProjectProblem &spare = problems.at(1);
    EXPECT_EQ(spare.kind, ProjectProblem::SparePins);
    EXPECT_EQ(spare.severity, ProjectProblem::Note);
    EXPECT_EQ(spare.message, QString::fromUtf8("плата DI16 (di16_a.st), разъём X1, свободных контактов: 1 (3)"));
    EXPECT_EQ(spare.pinLabels, QStringList{ "3" });
    EXPECT_EQ(spare.place.pinLabel, "3");
}

TEST_F(ProjectCheckTest, RowProblemsNameTheRow)
{
    const ProjectProblems problems = check("faulty.prk");
    ASSERT_EQ(problems.size(), int(std::size(kFaulty)));
    EXPECT_EQ(problems.at(3).message, QString::fromUtf8("стойка, строка 3: нет имени файла для платы DI16"));
    EXPECT_EQ(problems.at(8).message, QString::fromUtf8("CAN, строка 2: файл bad.st не прочитан"));
    EXPECT_EQ(problems.at(9).message,
              QString::fromUtf8("плата DO8 (do8.st), адреса 301..301: пересекаются с платой DI16 (di16_a.st), "
                                "адреса 300..301"));
}

TEST_F(ProjectCheckTest, SparePinsOfEachConnectorAreCountedAndListed)
{
    MemoryDocuments documents;
    SignalTable *table = documents.add("io.st", std::make_unique<SignalTable>());
    table->buildFromBoard(m_library.findBoard("CANIO"));
    table->setBaseAddress(0x300);   // as its row says
    table->setSignal(1, 0, "Lamp"); // X2: pin 1 used, pin 2 spare; X1: both spare
    Project project;
    project.newProject(Project::RackOnly, SensorGroups{}, PanelKind::None);
    project.setRows(Project::RackGrid, { BoardRow{ "CANIO", "io.st", "300" } });

    const ProjectProblems problems = checkProject(project, documents, m_library);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems.at(0).message,
              QString::fromUtf8("плата CANIO (io.st), разъём X1, свободных контактов: 2 (1, 2)"));
    EXPECT_EQ(problems.at(0).pinLabels, (QStringList{ "1", "2" }));
    EXPECT_EQ(where(problems.at(0).place), "0 0 0 0");
    EXPECT_EQ(problems.at(1).message, QString::fromUtf8("плата CANIO (io.st), разъём X2, свободных контактов: 1 (2)"));
    EXPECT_EQ(where(problems.at(1).place), "0 0 1 1");
    for (const ProjectProblem &problem : problems)
        EXPECT_EQ(problem.severity, ProjectProblem::Note);
}

// A row's address is the table's (300 here), as typed in either case or
// with a leading zero, or empty; one that differs, or is no address, is
// reported at its row.
TEST_F(ProjectCheckTest, RowAddressMustBeTheTablesAddress)
{
    const struct
    {
        const char *address;
        const char *error; // empty: none
    } cases[] = {
        { "300", "" },
        { "0300", "" },
        { "", "" },
        { "350", "стойка, строка 1: адрес 350, а в файле io.st базовый адрес 300" },
        { "XYZ", "стойка, строка 1: адрес \"XYZ\": нужно шестнадцатеричное число от 0 до FFFF" },
        { "12345", "стойка, строка 1: адрес \"12345\": нужно шестнадцатеричное число от 0 до FFFF" },
    };
    MemoryDocuments documents;
    SignalTable *table = documents.add("io.st", std::make_unique<SignalTable>());
    table->buildFromBoard(m_library.findBoard("CANIO"));
    table->setBaseAddress(0x300);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        Project project;
        project.newProject(Project::RackOnly, SensorGroups{}, PanelKind::None);
        project.setRows(Project::RackGrid, { BoardRow{ "CANIO", "io.st", QString::fromUtf8(c.address) } });
        QStringList errors;
        for (const ProjectProblem &problem : checkProject(project, documents, m_library)) {
            if (problem.severity == ProjectProblem::Error) {
                errors << problem.message;
                EXPECT_EQ(where(problem.place), "0 0 -1 -1");
            }
        }
        EXPECT_EQ(errors.join('\n'), QString::fromUtf8(c.error));
    }
}

// clean.prk: adjacent rack ranges (300..301, 302..302), a CAN board at a rack
// address, an information pin named like a bit pin. canonly.prk: two CAN
// boards at the same base address, in the first grid of a kind 2 project.
class CleanProjectTest : public ProjectCheckTest, public ::testing::WithParamInterface<const char *>
{ };

TEST_P(CleanProjectTest, HasNoProblems)
{
    const ProjectProblems problems = check(GetParam());
    for (const ProjectProblem &problem : problems)
        ADD_FAILURE() << problem.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CleanProjectTest, ::testing::Values("clean.prk", "canonly.prk"));

TEST_F(ProjectCheckTest, NewProjectHasOneProblemPerEmptyRow)
{
    Project project;
    project.newProject(Project::RackAndCan, SensorGroups{}, PanelKind::None);
    FileDocumentSource documents(&m_library);
    const ProjectProblems problems = checkProject(project, documents, m_library);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems.at(0).kind, ProjectProblem::NoFile);
    EXPECT_EQ(where(problems.at(0).place), "0 0 -1 -1");
    EXPECT_EQ(problems.at(1).kind, ProjectProblem::NoFile);
    EXPECT_EQ(where(problems.at(1).place), "1 0 -1 -1");
}

} // namespace
