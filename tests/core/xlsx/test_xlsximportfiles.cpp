#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/board/boardlibrary.h"
#include "core/diff/tablesource.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/text/filetransaction.h"
#include "core/xlsx/xlsximport.h"
#include "core/xlsx/xlsximportfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The project of tests/data/xlsx in a folder of its own, which is the
// working folder (its rows name their tables relative to it), and the
// preview of edit.xlsx, which changes both tables.
class XlsxImportFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Whole before the current folder moves: on Windows a path from the
        // root without a drive is taken on the current folder's drive.
        m_data = QFileInfo(TestFiles::dataPath("xlsx")).absoluteFilePath() + u("/");
        for (const char *name : { "boards.pl", "project.prk", "a.st", "b.st" })
            ASSERT_TRUE(QFile::copy(m_data + u(name), m_dir.filePath(u(name))));
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QString error;
        ASSERT_TRUE(BoardLibrary::load(u("boards.pl"), &m_library, &error)) << qPrintable(error);
        ASSERT_EQ(ProjectFile::read(u("project.prk"), &m_project, &error), ProjectFile::ReadStatus::Ok);
        ASSERT_TRUE(XlsxImport::preview(m_data + u("edit.xlsx"), m_project, m_tables, &m_preview, &error))
                << qPrintable(error);
        ASSERT_EQ(m_preview.boards.size(), 2);
    }

    void TearDown() override
    {
        FileTransaction::setFault({});
        QDir::setCurrent(m_previous);
    }

    bool write(QString *error)
    {
        return XlsxImport::writeChangedTables(m_preview, m_tables, u("project.prk"), true, {}, error);
    }

    // "old", "new" or "mixed".
    QString state() const
    {
        int olds = 0;
        for (const char *name : { "a.st", "b.st" })
            olds += TestFiles::readBytes(u(name)) == TestFiles::readBytes(m_data + u(name));
        return olds == 2 ? u("old") : olds == 0 ? u("new") : u("mixed");
    }

    QTemporaryDir m_dir;
    QString m_previous;
    QString m_data; // the fixtures' folder, with a slash
    BoardLibrary m_library;
    LibraryTableSource m_tables{ m_library };
    Project m_project;
    XlsxImportPreview m_preview;
};

// The journal, four temporaries, the journal again, then the renames.
const int kSecondRename = 1 + 4 + 1 + 2;
// ... the third journal state, then the first backup.
const int kFirstBackup = kSecondRename + 2;

TEST_F(XlsxImportFilesTest, AFailedRenamePutsBackTheTablesAlreadyReplaced)
{
    FileTransaction::setFault({ kSecondRename, false });
    QString error;
    ASSERT_FALSE(write(&error));
    EXPECT_TRUE(error.endsWith(u("\nТаблицы не изменены"))) << qPrintable(error);
    EXPECT_EQ(state(), u("old"));
    EXPECT_FALSE(QFile::exists(u("a.st.bak")));
    EXPECT_FALSE(QFile::exists(XlsxImport::journalPathFor(u("project.prk"))));

    FileTransaction::setFault({});
    ASSERT_TRUE(write(&error)) << qPrintable(error);
    EXPECT_EQ(state(), u("new"));
    EXPECT_EQ(TestFiles::readBytes(u("a.st.bak")), TestFiles::readBytes(m_data + u("a.st")));
}

// Killed in the middle, the import is ended by the next opening of the
// project: undone before its last rename, finished after.
TEST_F(XlsxImportFilesTest, TheNextOpeningEndsAKilledImportSayingHow)
{
    struct Case
    {
        int step;
        const char *killed; // what the kill left
        const char *state;  // and what the next opening
        const char *message;
    };
    const Case cases[] = {
        { kSecondRename, "mixed", "old",
          "project.prk: импорт из Excel был прерван; таблицы возвращены к прежнему виду "
          "(таблиц: 2)" },
        { kFirstBackup, "new", "new",
          "project.prk: импорт из Excel был прерван после записи всех таблиц; импорт "
          "завершён (таблиц: 2)" },
    };
    for (const Case &c : cases) {
        for (const char *name : { "a.st", "b.st" }) {
            QFile::remove(u(name));
            QFile::copy(m_data + u(name), u(name));
        }
        FileTransaction::setFault({ c.step, true });
        QString error;
        ASSERT_FALSE(write(&error));
        FileTransaction::setFault({});
        EXPECT_EQ(state(), u(c.killed));
        bool failed = true;
        EXPECT_EQ(XlsxImport::recoverInterrupted(u("project.prk"), &failed), u(c.message));
        EXPECT_FALSE(failed);
        EXPECT_EQ(state(), u(c.state));
        EXPECT_EQ(XlsxImport::recoverInterrupted(u("project.prk"), &failed), QString());
        EXPECT_EQ(QDir().entryList({ u("*~"), u("*journal") }, QDir::Files), QStringList());
    }
}

} // namespace
