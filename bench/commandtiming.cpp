// ezh-command-timing: how long the window program keeps the user waiting
// before a project-wide command shows its dialog or its result, and how long
// the program then takes to end.
//
//   ezh-command-timing PROJECT_DIR
//
// PROJECT_DIR is a project written by `ezh-generate project`. For each
// command a fresh main window opens project.prk, the command's menu item is
// triggered, and the time until its file dialog appears (the dialog is
// answered with "Отмена", except the .btb file's, which is written) or, for
// the check, until its panel shows, is printed, with the time until the
// command returned; then the main window is closed and the time until it
// and its documents are gone. A command counts as freezing the window when that
// first time is over 0.2 s.

#include "ui/check/checkpanel.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

// Notes when the first dialog of a command appears and cancels every file
// dialog, so that a command stops where the user would be asked.
class TimingDialogs : public Dialogs
{
public:
    explicit TimingDialogs(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        Dialogs::install(this);
    }
    ~TimingDialogs() override { Dialogs::install(nullptr); }

    qint64 firstDialogMs = -1;
    QStringList messages;
    QString answer; // the file name the file dialogs give; empty: "Отмена"

    QMessageBox::StandardButton ask(QWidget *, const QString &, QMessageBox::StandardButtons,
                                    QMessageBox::Icon) override
    {
        reached();
        return QMessageBox::No;
    }
    void inform(QWidget *, const QString &text, QMessageBox::Icon) override
    {
        reached();
        messages << text;
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        reached();
        return answer;
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        reached();
        return answer;
    }
    QString getFileToAddTo(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        reached();
        return answer;
    }
    int runModal(QDialog *) override
    {
        reached();
        return QDialog::Rejected;
    }
    bool choosePrinter(QWidget *, QPrinter *) override
    {
        reached();
        return false;
    }

private:
    void reached()
    {
        if (firstDialogMs < 0)
            firstDialogMs = m_clock.elapsed();
    }

    const QElapsedTimer &m_clock;
};

struct Command
{
    QString caption;
    std::function<QAction *(const MainActions &)> action;
    QString answer; // the name of the file the command writes, if any
};

std::unique_ptr<MainForm> openProject(const QString &folder, const QString &settingsFile)
{
    auto window = std::make_unique<MainForm>(settingsFile);
    const QDir files(folder);
    window->settings().boardLibraryFileName = files.filePath(QStringLiteral("boards.pl"));
    window->settings().lathePanelFileName = files.filePath(QStringLiteral("tokar.txt"));
    window->settings().boschPanelFileName = files.filePath(QStringLiteral("bosch.txt"));
    window->settings().sysFileName = files.filePath(QStringLiteral("sys.txt"));
    window->show();
    if (!window->documentManager()->loadBoardLibrary()
        || !window->projectController()->loadProject(QDir(folder).filePath(QStringLiteral("project.prk"))))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

// The items that the "Окно" menu lists as it opens.
int windowMenuItems(MainForm &window)
{
    for (QAction *item : window.menuBar()->actions()) {
        if (item->text() != QStringLiteral("Окно") || !item->menu())
            continue;
        emit item->menu()->aboutToShow();
        return item->menu()->actions().size();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "использование: ezh-command-timing ПАПКА_ПРОЕКТА (из ezh-generate project)\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QList<Command> commands = {
        { QStringLiteral("Проверить проект"), [](const MainActions &a) { return a.checkProjectAction; } },
        { QStringLiteral("Экспортировать в PDF"),
          [](const MainActions &a) { return a.byName(QStringLiteral("ActionExportToPdf")); } },
        { QStringLiteral("Cохранить в формате ЭЖ"), [](const MainActions &a) { return a.saveBtbAction; },
          QStringLiteral("out.btb") },
    };
    bool slow = false;
    for (const Command &command : commands) {
        QTemporaryDir settingsFolder;
        std::unique_ptr<MainForm> window = openProject(folder, settingsFolder.filePath(QStringLiteral("settings.ini")));
        if (!window) {
            QTextStream(stderr) << folder << ": проект не открылся\n";
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        TimingDialogs dialogs(clock);
        if (!command.answer.isEmpty())
            dialogs.answer = settingsFolder.filePath(command.answer);
        qint64 checkShownMs = -1;
        QObject::connect(window->checkPanel(), &CheckPanel::checkStarted, [&] { checkShownMs = clock.elapsed(); });
        command.action(window->actions())->trigger();
        const qint64 returned = clock.elapsed();
        // What the user sees first: a dialog, the check's panel, else the end.
        qint64 shown = returned;
        QString firstSign = QStringLiteral("it is done");
        if (dialogs.firstDialogMs >= 0) {
            shown = dialogs.firstDialogMs;
            firstSign = QStringLiteral("its dialog");
        } else if (checkShownMs >= 0) {
            shown = checkShownMs;
            firstSign = QStringLiteral("its panel");
        }
        QCoreApplication::processEvents();
        const int windows = window->findChild<QMdiArea *>()->subWindowList().size();
        const int menuItems = windowMenuItems(*window);

        clock.restart();
        window->close();
        window.reset();
        const qint64 closed = clock.elapsed();
        slow = slow || shown > 200 || closed > 1000;
        out << command.caption << ": " << shown << " ms until " << firstSign << ", " << returned
            << " ms until the command returned; document windows then: " << windows
            << ", items of \"Окно\": " << menuItems << "; closing the program: " << closed << " ms\n";
        for (const QString &message : dialogs.messages)
            out << "  said: " << message.left(200) << "\n";
        out.flush();
    }
    return slow ? 3 : 0;
}
