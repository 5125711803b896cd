/*
 * Checks how file paths turn into signal tables: which paths are read at all, what is told when a
 * read fails or a path is skipped, and how long a table stays in memory once it is read. The tests
 * write small table files into a temporary folder of their own and ask a FileDocumentSource for
 * them by path. Messages reach the RecordingPrompt after reportTo has connected it, so that call
 * comes before the requests whose messages are compared.
 */
#include "../testfiles.h"
#include "common/recordingprompt.h"
#include "core/common/filedocumentsource.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "KN1@@" is a signal followed by two empty fields, so the first pin reads back as KN1; the Keep
// test below compares with that value.
const QStringList kPl1Table = { "PL1",   "2",    "16;0", "8;2",  "768",    "4 X1",    "input", "KN1@@",
                                "KN2@@", "+24V", "*@@",  "3 X2", "output", "LAMP1@@", "",      "@@" };

class FileDocumentSourceTest : public testing::Test
{
protected:
    // Returns the full path, since the messages under test begin with it.
    QString write(const QString &name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(name);
        TestFiles::writeLines(path, lines);
        return path;
    }

    // The sources get the address of this library. As a fixture member it outlives the sources,
    // which are local to the tests.
    BoardLibrary m_library = TestFiles::pl1Library();
    QTemporaryDir m_dir;
    RecordingPrompt m_prompt;
};

} // namespace

TEST_F(FileDocumentSourceTest, ReadsOnlyExistingFilesWhoseNameEndsInSt)
{
    const struct
    {
        const char *name;
        bool create;
        bool isTable;
    } cases[] = {
        { "a.st", true, true },     { "missing.st", false, false }, { "a.txt", true, false },
        { "UPPER.ST", true, true }, { "a.st.bak", true, false },
    };
    // The suffix matches in either case but must end the name: UPPER.ST is read, while a.st.bak is
    // not, although it exists and holds a proper table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QString::fromUtf8(c.name));
        if (c.create)
            write(QString::fromUtf8(c.name), kPl1Table);
        EXPECT_EQ(TableFiles::isTableToRead(path), c.isTable);
        FileDocumentSource documents(&m_library);
        EXPECT_EQ(documents.documentForFile(path) != nullptr, c.isTable);
        // A skipped path gives nullptr without counting as a failure, so a caller needs
        // lastReadFailed to tell the two apart.
        EXPECT_FALSE(documents.lastReadFailed());
    }
}

TEST_F(FileDocumentSourceTest, EveryFailureNamesFileAndLine)
{
    const QString unknown = write("unknown.st", { "NOSUCH", "0" });
    const QString broken = write("broken.st", { "PL1", "x" });
    SignalTable table;
    QString message, reason;
    EXPECT_EQ(TableFiles::read(
                      unknown, [](const QString &) { return nullptr; }, &table, &message, &reason),
              SignalTableFile::ReadStatus::BoardNotFound);
    EXPECT_EQ(message, unknown + QStringLiteral(":1: Не найдена плата с именем NOSUCH"));
    EXPECT_EQ(reason, QStringLiteral("Не найдена плата с именем NOSUCH"));

    FileDocumentSource documents(&m_library);
    documents.reportTo(&m_prompt);
    for (const QString &path : { unknown, broken }) {
        EXPECT_EQ(documents.documentForFile(path), nullptr);
        EXPECT_TRUE(documents.lastReadFailed());
        EXPECT_TRUE(documents.lastProblem().startsWith(path + QStringLiteral(":1: "))
                    || documents.lastProblem().startsWith(path + QStringLiteral(":2: ")))
                << documents.lastProblem().toStdString();
    }
    EXPECT_EQ(m_prompt.messages.size(), 2);
}

TEST_F(FileDocumentSourceTest, NotesSkippedRowsOnlyWhenReporting)
{
    write("a.txt", kPl1Table);
    FileDocumentSource documents(&m_library);
    EXPECT_EQ(documents.documentForFile(m_dir.filePath("a.txt")), nullptr);
    EXPECT_FALSE(documents.lastReadFailed());
    EXPECT_TRUE(m_prompt.messages.isEmpty());

    // The same source is asked for a.txt again: the silent skip before did not use up its note.
    documents.reportTo(&m_prompt);
    documents.documentForFile(m_dir.filePath("a.txt"));
    documents.documentForFile(m_dir.filePath("gone.st"));
    EXPECT_EQ(m_prompt.messages,
              QStringList({ m_dir.filePath("a.txt") + QStringLiteral(": не файл сигналов (.st), плата пропущена"),
                            m_dir.filePath("gone.st") + QStringLiteral(": файла нет, плата пропущена") }));
}

TEST_F(FileDocumentSourceTest, WithoutALibraryNothingIsReadAndTheReasonIsTold)
{
    const QString path = write("a.st", kPl1Table);
    int asked = 0;
    // Here the library is fetched through a callback, and the text it puts into error is what the
    // user gets to see.
    FileDocumentSource documents([&asked](QString *error) -> const BoardLibrary * {
        ++asked;
        *error = QStringLiteral("нет библиотеки");
        return nullptr;
    });
    documents.reportTo(&m_prompt);
    EXPECT_EQ(documents.documentForFile(m_dir.filePath("b.txt")), nullptr);
    EXPECT_EQ(asked, 0); // a row without a table never needs the library
    EXPECT_EQ(documents.documentForFile(path), nullptr);
    EXPECT_TRUE(documents.lastReadFailed());
    // The last message is compared because b.txt was skipped with the prompt already connected.
    EXPECT_EQ(m_prompt.messages.last(), QStringLiteral("нет библиотеки"));
}

TEST_F(FileDocumentSourceTest, KeepsAllDocumentsOrOnlyTheLastOne)
{
    const QString a = write("a.st", kPl1Table);
    const QString b = write("b.st", kPl1Table);
    for (const auto keep : { FileDocumentSource::Keep::AllDocuments, FileDocumentSource::Keep::LastDocument }) {
        FileDocumentSource documents(&m_library, keep);
        SignalTable *first = documents.documentForFile(a);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(documents.documentForFile(a), first);
        // The edit stays in memory and is not written to a.st, so it shows whether the later
        // request returns this object or a fresh read.
        first->setSignal(0, 0, QStringLiteral("EDITED"));
        // With LastDocument this request drops the table of a.st, so first must not be used from
        // here on.
        ASSERT_NE(documents.documentForFile(b), nullptr);
        // A kept document is the same object with its edits; a dropped one
        // is read from its file again.
        const QString expected = keep == FileDocumentSource::Keep::AllDocuments ? "EDITED" : "KN1";
        EXPECT_EQ(documents.documentForFile(a)->connector(0).pins.at(0).signal, expected);
    }
}
