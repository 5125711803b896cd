/*
 * Breaks off a workbook import with an injected fault, then opens the same project through
 * ProjectHost and checks that the old table bytes are back, the journal is gone and the user was
 * told. The import half uses names relative to a temporary current folder, while the window half
 * gets absolute paths. Both halves meet only through the files in that folder, so the import's
 * objects are gone before the host is made.
 */
#include "common/projecthost.h"
#include "core/board/boardlibrary.h"
#include "core/diff/tablesource.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/settings/appsettings.h"
#include "core/text/filetransaction.h"
#include "core/xlsx/xlsximport.h"
#include "core/xlsx/xlsximportfiles.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// A workbook import of the command line killed halfway through is ended by
// the window when it opens the project, which says so.
class TestImportRecovery : public QObject
{
    Q_OBJECT

private slots:
    void openingTheProjectPutsBackTheOldTables();
};

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

void TestImportRecovery::openingTheProjectPutsBackTheOldTables()
{
    QStandardPaths::setTestModeEnabled(true);
    TestFolder dir;
    QVERIFY(dir.isValid());
    for (const char *name : { "boards.pl", "project.prk", "a.st", "b.st" })
        QVERIFY(QFile::copy(QStringLiteral(EZH_TEST_DATA "/xlsx/") + QLatin1String(name),
                            dir.path(QLatin1String(name))));
    // Taken before the import, as both the half-replaced state and the restored one are judged
    // against these bytes.
    const QByteArray oldA = bytesOf(dir.path(QStringLiteral("a.st")));
    // Whole before the current folder moves: on Windows a path from the
    // root without a drive is taken on the current folder's drive.
    const QString workbook = QFileInfo(QStringLiteral(EZH_TEST_DATA "/xlsx/edit.xlsx")).absoluteFilePath();
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.folder());

    {
        // the command line's import, killed after its first table was replaced
        BoardLibrary library;
        Project project;
        QString error;
        QVERIFY(BoardLibrary::load(QStringLiteral("boards.pl"), &library, &error));
        QCOMPARE(ProjectFile::read(QStringLiteral("project.prk"), &project, &error), ProjectFile::ReadStatus::Ok);
        LibraryTableSource tables(library);
        XlsxImportPreview preview;
        QVERIFY(XlsxImport::preview(workbook, project, tables, &preview, &error));
        FileTransaction::setFault({ 1 + 4 + 1 + 2, true });
        QVERIFY(!XlsxImport::writeChangedTables(preview, tables, QStringLiteral("project.prk"), true, {}, &error));
        // The fault is set through a static call and outlives the import's objects; left in place
        // it could also strike the writes made when the project is opened.
        FileTransaction::setFault({});
        // Proves that the stop came late enough: had a.st still been old here, the comparison
        // after loading would pass with nothing put back.
        QVERIFY(bytesOf(QStringLiteral("a.st")) != oldA);
    }

    ScriptedDialogs dialogs;
    AppSettings settings;
    settings.boardLibraryFileName = dir.path(QStringLiteral("boards.pl"));
    {
        ProjectHost host(settings, dir.settingsFile());
        const QString project = dir.path(QStringLiteral("project.prk"));
        QVERIFY(host.projectController->loadProject(project));
        QCOMPARE(dialogs.messages,
                 QStringList{ project
                              + QStringLiteral(": импорт из Excel был прерван; таблицы возвращены к прежнему виду "
                                               "(таблиц: 2)") });
        // The relative name still works because the current folder is moved back only at the end.
        QCOMPARE(bytesOf(QStringLiteral("a.st")), oldA);
        QVERIFY(!QFile::exists(XlsxImport::journalPathFor(project)));
    }
    settle();
    // Done while the temporary folder still exists; Windows does not remove a folder that is some
    // process's current one.
    QDir::setCurrent(oldCurrent);
}

QTEST_MAIN(TestImportRecovery)
#include "test_importrecovery.moc"
