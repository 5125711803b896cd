/*
 * Runs the export of a whole project, from the check of its file names to the finished .docx,
 * against documents and a prompt kept in memory. A test may change the fixture's project or
 * documents, then calls start() and, where that succeeds, run() with a step counter and a package
 * for the same path. The outcome is judged by reading the file back with DocxReader, by the
 * recorded messages or by the error in the result.
 */
#include "docxreader.h"

#include "common/memorydocuments.h"
#include "common/recordingprompt.h"
#include "core/book/bookexportrun.h"
#include "core/book/exportsteps.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/word/docxpackage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// A board with one connector of empty pins.
std::unique_ptr<SignalTable> makeTable(const QString &boardName, int pins)
{
    auto table = std::make_unique<SignalTable>();
    table->setHeader(boardName, 0, 0, 0, 0, 0x300);
    Connector connector;
    connector.name = QStringLiteral("X1");
    connector.pins.resize(pins);
    table->setConnectors({ connector });
    return table;
}

class BookExportRunTest : public testing::Test
{
protected:
    BookExportRunTest()
    {
        // Two rack boards and one CAN board with 2, 3 and 4 pins, and a single optical sensor; the
        // step and table counts below rest on these numbers.
        m_project.setProjectKind(Project::RackAndCan);
        m_project.setMachineName(QStringLiteral("Станок 1"));
        m_project.setRows(Project::RackGrid, { { "DI", "a.st", "300" }, { "DO", "b.st", "310" } });
        m_project.setRows(Project::CanGrid, { { "AX", "c.st", "" } });
        m_project.setSensors({ { { SensorKind::Optical, 1 }, { SensorKind::None, 0 }, { SensorKind::None, 0 } } });
        m_documents.add("a.st", makeTable("DI", 2));
        m_documents.add("b.st", makeTable("DO", 3));
        m_documents.add("c.st", makeTable("AX", 4));
    }

    QString path() const { return m_dir.filePath(QStringLiteral("out.docx")); }

    Project m_project;
    MemoryDocuments m_documents;
    RecordingPrompt m_prompt;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(BookExportRunTest, WritesTheBoardsInProjectOrderThenTheSensors)
{
    BookExportRun command(m_project, m_documents, m_prompt);
    ASSERT_TRUE(command.start());
    // Three fixed steps, then connectors plus pins for each board, and for the sensor group in use
    // its count plus one: 3 + 3 + 4 + 5 + 2 = 17.
    EXPECT_EQ(command.stepCount(), 3 + (1 + 2) + (1 + 3) + (1 + 4) + (1 + 1));
    int steps = 0;
    ExportSteps counter([&]() { ++steps; }, nullptr);
    DocxPackage package(path());
    const BookExport::Result result = command.run(path(), &counter, &package);
    ASSERT_EQ(result.status, BookExport::Result::Status::Saved) << result.error.toStdString();
    EXPECT_EQ(steps, command.stepCount());
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    const DocxReader::Body body = DocxReader::read(path());
    QStringList boards;
    for (const DocxReader::Block &block : body.blocks) {
        // Only connector headings end this way, and each board has one connector, so the first
        // word gives each board once.
        if (block.text.endsWith(QLatin1String("(HEX)")))
            boards.append(block.text.section(QLatin1Char(' '), 0, 0));
    }
    EXPECT_EQ(boards, (QStringList{ "DI", "DO", "AX" }));
    EXPECT_EQ(body.outline().first(), QStringLiteral("   Название станка:   Станок 1"));
    EXPECT_EQ(body.tables.size(), 4);
}

TEST_F(BookExportRunTest, RowWithoutFileNameStopsTheCommandWithBothMessages)
{
    m_project.setRow(Project::CanGrid, 0, { "AX", "", "" });
    BookExportRun command(m_project, m_documents, m_prompt);
    EXPECT_FALSE(command.start());
    EXPECT_EQ(m_prompt.messages,
              (QStringList{ QStringLiteral("Нет имени файла для платы AX"),
                            QStringLiteral("Для экспорта неоходимы имена файлов для всех плат в проекте!") }));
}

TEST_F(BookExportRunTest, MissingDocumentStopsTheCommandBeforeItStarts)
{
    m_documents.remove("b.st");
    BookExportRun command(m_project, m_documents, m_prompt);
    EXPECT_FALSE(command.start());
    // The file name is present this time, so start() fails without either message of the test
    // above.
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_F(BookExportRunTest, DocumentGoneDuringTheRunFailsItByName)
{
    BookExportRun command(m_project, m_documents, m_prompt);
    ASSERT_TRUE(command.start());
    // Removed after start() has accepted the project, so the loss is only met while run() fetches
    // the last board.
    m_documents.remove("c.st");
    ExportSteps steps(nullptr, nullptr);
    DocxPackage package(path());
    const BookExport::Result result = command.run(path(), &steps, &package);
    EXPECT_EQ(result.status, BookExport::Result::Status::Failed);
    EXPECT_TRUE(result.error.startsWith(QLatin1String("c.st:"))) << result.error.toStdString();
    // The boards before it were already handed over, yet no file may appear at the target.
    EXPECT_FALSE(QFile::exists(path()));
}
