#include "cli/cliboardlibrary.h"
#include "common/recordingprompt.h"
#include "core/board/boardlibrary.h"
#include "core/book/bookexportrun.h"
#include "core/btb/btbexportrun.h"
#include "core/check/projectcheck.h"
#include "core/common/filedocumentsource.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"
#include "documentviews.h"
#include "scripteddialogs.h"
#include "testboards.h"
#include "testfolder.h"
#include "ui/common/windowprompt.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// What a project row may point at besides a good signal table file.
enum class BadFile {
    Garbage,        // a .st file that is not a signal table
    UnknownBoard,   // a board name the library does not know
    PinCountTooBig, // more pins on a connector than the file's board has
    Missing,        // no such file
    NotSt,          // a good table whose name has no ".st"
};

// The first three end every command at the file; the last two are the
// projects' own business (skipped, refused or reported by each command).
bool stopsTheCommand(BadFile kind)
{
    return kind == BadFile::Garbage || kind == BadFile::UnknownBoard || kind == BadFile::PinCountTooBig;
}

enum class Side { Window, CommandLine };

} // namespace

Q_DECLARE_METATYPE(BadFile)
Q_DECLARE_METATYPE(Side)

// The window and the command line give the same answer for every kind of
// bad board file: the export and check commands run over the same project
// with the window's documents and with the command line's.
class TestParity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void btbExport_data() { cases(); }
    void btbExport();
    void documentExport_data() { cases(); }
    void documentExport();
    void projectCheck_data() { cases(); }
    void projectCheck();

private:
    void cases();
    // Writes the bad file of this kind and a project of kind 1: the good
    // board first, then the bad one. Returns the bad row's file name.
    QString writeProject(BadFile kind);
    void makeSource(Side side);
    QStringList messages() const;
    QString path(const QString &name) const { return m_dir->path(name); }

    std::unique_ptr<TestFolder> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainForm> m_form;
    std::unique_ptr<WindowPrompt> m_windowPrompt;
    RecordingPrompt m_cliPrompt;
    UserPrompt *m_prompt = nullptr;
    std::unique_ptr<CliBoardLibrary> m_cliLibrary;
    std::unique_ptr<DocumentSource> m_documents;
    AppSettings m_settings;
    Project m_project;
};

void TestParity::cases()
{
    QTest::addColumn<BadFile>("kind");
    QTest::addColumn<Side>("side");
    const std::pair<const char *, BadFile> kinds[] = {
        { "garbage", BadFile::Garbage },
        { "unknown board", BadFile::UnknownBoard },
        { "too many pins", BadFile::PinCountTooBig },
        { "missing file", BadFile::Missing },
        { "no .st in the name", BadFile::NotSt },
    };
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, window", name) << kind << Side::Window;
        QTest::addRow("%s, command line", name) << kind << Side::CommandLine;
    }
}

void TestParity::init()
{
    m_dir = std::make_unique<TestFolder>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_dir->writeLines("lib.pl", TestBoards::twoBoardLibrary);
    m_dir->writeLines("pult.txt", { "Start=PULT_in,3,кнопка" });
    m_dir->writeLines("sys.txt", { "Ready=SYS_out,1," });
    m_dir->writeLines("good.st", TestBoards::di8Document);
    m_settings.boardLibraryFileName = path("lib.pl");
    m_settings.lathePanelFileName = path("pult.txt");
    m_settings.boschPanelFileName = path("pult.txt");
    m_settings.sysFileName = path("sys.txt");
    m_dir->writeSettings(m_settings);
    m_cliPrompt.messages.clear();
}

void TestParity::cleanup()
{
    m_documents.reset();
    m_cliLibrary.reset();
    m_windowPrompt.reset();
    if (m_form) {
        for (DocumentWindow *document : viewsOf(m_form->documentManager()->documents()))
            markUnmodified(document);
    }
    m_form.reset();
    m_dialogs.reset();
    m_dir.reset();
}

QString TestParity::writeProject(BadFile kind)
{
    QStringList bad = TestBoards::di8Document;
    QString name = path("bad.st");
    switch (kind) {
    case BadFile::Garbage:
        bad = QStringList{ "DI8", "один" };
        break;
    case BadFile::UnknownBoard:
        bad[0] = "PL9";
        break;
    case BadFile::PinCountTooBig:
        bad[5] = "4 X1";
        bad << "KN4@@";
        break;
    case BadFile::Missing:
        name = path("missing.st");
        break;
    case BadFile::NotSt:
        name = path("bad.txt");
        break;
    }
    if (kind != BadFile::Missing)
        m_dir->writeLines(QFileInfo(name).fileName(), bad);
    m_project.newProject(Project::RackOnly, SensorGroups{}, PanelKind::Lathe);
    m_project.setRows(Project::RackGrid, { BoardRow{ "DI8", path("good.st"), "300" }, BoardRow{ "DI8", name, "310" } });
    return name;
}

void TestParity::makeSource(Side side)
{
    if (side == Side::Window) {
        m_form = std::make_unique<MainForm>(m_dir->settingsFile());
        m_windowPrompt = std::make_unique<WindowPrompt>(m_form.get());
        m_documents = std::make_unique<ProjectDocumentSource>(*m_form->documentManager());
        m_prompt = m_windowPrompt.get();
    } else {
        m_cliLibrary = std::make_unique<CliBoardLibrary>(m_settings);
        auto files = std::make_unique<FileDocumentSource>(m_cliLibrary->getter());
        files->reportTo(&m_cliPrompt);
        m_documents = std::move(files);
        m_prompt = &m_cliPrompt;
    }
}

QStringList TestParity::messages() const
{
    return m_dialogs->messages + m_cliPrompt.messages;
}

void TestParity::btbExport()
{
    QFETCH(BadFile, kind);
    QFETCH(Side, side);
    const QString bad = writeProject(kind);
    makeSource(side);

    BtbExportRun command(m_project, *m_documents, *m_prompt, m_settings);
    QVERIFY(command.start(BtbExportRun::Save));
    const bool done = command.run(path("out.btb"));
    const QString said = messages().join('\n');
    if (stopsTheCommand(kind)) {
        QVERIFY(!done);
        QVERIFY(!QFile::exists(path("out.btb")));
        QVERIFY2(said.contains(bad), qPrintable(said));
    } else {
        QVERIFY2(done, qPrintable(said));
        QStringList lines;
        QString error;
        QVERIFY(LineFile::readLines(path("out.btb"), &lines, &error));
        // Only the good board is there: one driver, no second one for the
        // skipped board.
        QVERIFY2(lines.contains("In_DI8=STOJK,0,768,8,0"), qPrintable(lines.join('\n')));
        QVERIFY(lines.filter("In_DI8_1").isEmpty());
        // The window skips such a board silently; a script gets a note.
        QCOMPARE(said.contains(bad), side == Side::CommandLine);
    }
    // The window reads the boards' files as the batch tool does, opening no window.
    if (m_form)
        QVERIFY(m_form->documentManager()->documents().isEmpty());
}

void TestParity::documentExport()
{
    QFETCH(BadFile, kind);
    QFETCH(Side, side);
    const QString bad = writeProject(kind);
    makeSource(side);

    BookExportRun command(m_project, *m_documents, *m_prompt);
    QVERIFY(!command.start());
    const QString said = messages().join('\n');
    if (stopsTheCommand(kind))
        QVERIFY2(said.contains(bad), qPrintable(said));
    // The window reads the boards' files as the batch tool does, opening no window.
    if (m_form)
        QVERIFY(m_form->documentManager()->documents().isEmpty());
}

void TestParity::projectCheck()
{
    QFETCH(BadFile, kind);
    QFETCH(Side, side);
    const QString bad = writeProject(kind);
    makeSource(side);

    BoardLibrary library;
    QString error;
    QVERIFY(BoardLibrary::load(m_settings.boardLibraryFileName, &library, &error));
    const ProjectProblems problems = checkProject(m_project, *m_documents, library);
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.first().place.row, 1);
    QCOMPARE(problems.first().kind,
             stopsTheCommand(kind) ? ProjectProblem::FileUnreadable : ProjectProblem::FileNotOpened);
    QVERIFY2(problems.first().message.contains(bad), qPrintable(problems.first().message));
    if (stopsTheCommand(kind)) {
        const QString said = messages().join('\n');
        QVERIFY2(said.contains(bad), qPrintable(said));
    }
    // The window reads the boards' files as the batch tool does, opening no window.
    if (m_form)
        QVERIFY(m_form->documentManager()->documents().isEmpty());
}

QTEST_MAIN(TestParity)
#include "test_parity.moc"
