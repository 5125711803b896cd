// ezh-command-timing: how long the window program stops answering while it
// carries out the project-wide actions on a generated project, whether it
// shows progress meanwhile, and how long it then takes to end.
//
//   ezh-command-timing PROJECT_DIR WORKBOOK [ACTION...]
//
// PROJECT_DIR is a project written by `ezh-generate project`; WORKBOOK is an
// Excel export of it that differs from the tables on disk (see
// bench/command-timing.sh). ACTION picks the actions whose caption contains
// it; all run without one. Each action runs in a fresh main window: it is
// started from the event loop, as a click would start it, and followed until
// it is done. Meanwhile a heartbeat timer of the main thread ticks every
// 10 ms; it also ticks in the event loops of modal dialogs, so the longest
// gap between two ticks is the longest time the window did not answer. An
// action "showed progress" when the toolbar's progress bar ran or a progress
// bar or progress dialog appeared while it ran. Then the main window is
// closed and the time until it and its documents are gone is taken.
//
// Exits 3 when an action kept the window from answering for over 0.2 s or
// closing took over 1 s, 1 when an action did not end within its time.

#include "ui/check/checkpanel.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/export/exportprogressbar.h"
#include "ui/find/findpanel.h"
#include "ui/main/mainactions.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kTickMs = 10;            // the heartbeat
constexpr qint64 kLongestWaitMs = 200; // what a user takes as the window answering at once
constexpr qint64 kLongestCloseMs = 1000;
constexpr qint64 kActionLimitMs = 120000; // an action not done by then counts as hung

// Answers every message box and file dialog of the window as a user who
// goes on would: questions with Yes (No once the action is over, so that
// closing the window writes nothing), file dialogs with the action's file.
class TimingDialogs : public Dialogs
{
public:
    TimingDialogs() { Dialogs::install(this); }
    ~TimingDialogs() override { Dialogs::install(nullptr); }

    QStringList said;
    QString answer;     // the file name the file dialogs give; empty: "Отмена"
    bool goesOn = true; // answers questions with Yes

    QMessageBox::StandardButton ask(QWidget *, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon) override
    {
        if (goesOn)
            said << QStringLiteral("asked: ") + text;
        const auto first = [buttons](std::initializer_list<QMessageBox::StandardButton> choices) {
            for (const QMessageBox::StandardButton button : choices) {
                if (buttons.testFlag(button))
                    return button;
            }
            return QMessageBox::Cancel;
        };
        return goesOn ? first({ QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::Ok, QMessageBox::Open })
                      : first({ QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Cancel });
    }
    void inform(QWidget *, const QString &text, QMessageBox::Icon) override
    {
        if (goesOn)
            said << QStringLiteral("said: ") + text;
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return answer;
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return answer;
    }
    QString getFileToAddTo(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return answer;
    }
    // Run for real, so that the heartbeat goes on inside them and Watch
    // answers them.
    int runModal(QDialog *dialog) override { return dialog->exec(); }
    bool choosePrinter(QWidget *, QPrinter *) override { return false; }
};

// The main thread's heartbeat over one action, and what the window showed
// meanwhile. Modal dialogs other than the message boxes above (the import's
// preview) are accepted as soon as they answer.
class Watch : public QObject
{
public:
    explicit Watch(MainForm &window)
        : m_window(window)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        qApp->installEventFilter(this);
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    // Starts action from the event loop and returns once done() holds after
    // it, or after the limit; false then.
    bool run(const std::function<void()> &action, const std::function<bool()> &done)
    {
        m_done = done;
        m_clock.start();
        m_lastTick = 0;
        m_timer.start();
        QTimer::singleShot(0, this, [this, action] {
            action();
            m_returned = true;
            tick();
        });
        m_loop.exec();
        m_timer.stop();
        return m_finished;
    }

    qint64 totalMs = 0;
    // The longest gaps before the first modal dialog answered, and after it.
    qint64 longestBeforeDialog = 0;
    qint64 longestAfterDialog = 0;
    bool dialogAnswered = false;
    // Progress shown before the first modal dialog answered, and after it.
    bool progressBeforeDialog = false;
    bool progressAfterDialog = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show
            && (qobject_cast<QProgressBar *>(watched) || qobject_cast<QProgressDialog *>(watched)))
            progressShown() = true;
        return false;
    }

private:
    bool &progressShown() { return dialogAnswered ? progressAfterDialog : progressBeforeDialog; }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        qint64 &longest = dialogAnswered ? longestAfterDialog : longestBeforeDialog;
        longest = qMax(longest, now - m_lastTick);
        m_lastTick = now;
        if (m_window.progressBar()->isRunning())
            progressShown() = true;
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()); dialog && !dialogAnswered) {
            dialogAnswered = true;
            // Queued: the dialog's own event loop may not run yet.
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            return;
        }
        if (m_finished)
            return;
        if (now > kActionLimitMs) {
            // Whatever still waits for an answer would keep this loop's
            // caller from ending.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                QTextStream(stderr) << "still open: " << modal->metaObject()->className() << " \""
                                    << modal->windowTitle() << "\"\n";
                modal->close();
                return;
            }
        }
        if ((m_returned && QApplication::activeModalWidget() == nullptr && m_done()) || now > kActionLimitMs) {
            m_finished = now <= kActionLimitMs;
            totalMs = now;
            m_timer.stop();
            m_loop.quit();
        }
    }

    MainForm &m_window;
    QTimer m_timer;
    QEventLoop m_loop;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    std::function<bool()> m_done;
    bool m_returned = false;
    bool m_finished = false;
};

std::unique_ptr<MainForm> openWindow(const QString &folder, const QString &settingsFile, bool withProject)
{
    auto window = std::make_unique<MainForm>(settingsFile);
    const QDir files(folder);
    window->settings().boardLibraryFileName = files.filePath(QStringLiteral("boards.pl"));
    window->settings().lathePanelFileName = files.filePath(QStringLiteral("tokar.txt"));
    window->settings().boschPanelFileName = files.filePath(QStringLiteral("bosch.txt"));
    window->settings().sysFileName = files.filePath(QStringLiteral("sys.txt"));
    window->show();
    if (!window->documentManager()->loadBoardLibrary()
        || (withProject && !window->projectController()->loadProject(files.filePath(QStringLiteral("project.prk")))))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

int documentWindows(MainForm &window)
{
    return window.findChild<QMdiArea *>()->subWindowList().size();
}

// Nothing of the action runs any more: no export, no progress shown.
bool settled(MainForm &window)
{
    return window.exportIdle() && !window.progressBar()->isRunning();
}

struct Action
{
    QString caption;
    bool withProject = true;
    QString answer; // the name of the file the file dialogs give, if any
    // Starts the action as the user would; file names are in folder.
    std::function<void(MainForm &, const QString &folder)> start;
    // Whether it is over; output is the answer's full name.
    std::function<bool(MainForm &, const QString &output)> done;
    // An action with a modal dialog in its middle is shown as two lines:
    // until the dialog, and after it was accepted.
    QString afterDialog;
    // What the window shows at the end, to see that the action did its work.
    std::function<QString(MainForm &)> outcome;
};

struct Figures
{
    QString caption;
    qint64 longestMs = 0;
    bool progress = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 3) {
        QTextStream(stderr) << "использование: ezh-command-timing ПАПКА_ПРОЕКТА КНИГА.xlsx [ДЕЙСТВИЕ...] (см. "
                               "bench/command-timing.sh)\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString workbook = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QStringList picked;
    for (int i = 3; i < argc; ++i)
        picked << QString::fromLocal8Bit(argv[i]);
    QStringList tables;
    for (const QString &name : QDir(QDir(folder).filePath(QStringLiteral("st")))
                                       .entryList({ QStringLiteral("*.st") }, QDir::Files, QDir::Name))
        tables << QDir(folder).filePath(QStringLiteral("st/") + name);

    bool checked = false;
    const QList<Action> actions = {
        { QStringLiteral("Excel import preview"), true, workbook,
          [](MainForm &window, const QString &) { window.actions().importExcelAction->trigger(); },
          [](MainForm &window, const QString &) {
              return settled(window)
                      && window.statusBar()->currentMessage().startsWith(QStringLiteral("Импорт из Excel"));
          },
          QStringLiteral("applying that import"),
          [](MainForm &window) { return window.statusBar()->currentMessage(); } },
        { QStringLiteral("opening %1 tables from the command line").arg(tables.size()), false, QString(),
          [&tables](MainForm &window, const QString &) { window.openFiles(tables); },
          [&tables](MainForm &window, const QString &) {
              return settled(window) && documentWindows(window) == tables.size();
          } },
        { QStringLiteral("find \"S0\" over the project"), true, QString(),
          [](MainForm &window, const QString &) {
              window.actions().findAction->trigger();
              FindPanel *panel = window.findPanel();
              panel->projectOption()->setChecked(true);
              panel->textField()->setText(QStringLiteral("S0"));
              emit panel->textField()->returnPressed();
          },
          [](MainForm &window, const QString &) { return !window.findPanel()->isSearching(); }, QString(),
          [](MainForm &window) { return window.findPanel()->windowTitle(); } },
        { QStringLiteral("\"Проверить проект\""), true, QString(),
          [&checked](MainForm &window, const QString &) {
              checked = false;
              QObject::connect(window.checkPanel(), &CheckPanel::checkFinished, [&checked] { checked = true; });
              window.actions().checkProjectAction->trigger();
          },
          [&checked](MainForm &window, const QString &) { return settled(window) && checked; } },
        { QStringLiteral(".btb export"), true, QStringLiteral("out.btb"),
          [](MainForm &window, const QString &) { window.actions().saveBtbAction->trigger(); },
          [](MainForm &window, const QString &output) { return settled(window) && QFileInfo::exists(output); } },
        { QStringLiteral("Excel export"), true, QStringLiteral("out.xlsx"),
          [](MainForm &window, const QString &) { window.actions().exportProjectToExcelAction->trigger(); },
          [](MainForm &window, const QString &output) { return settled(window) && QFileInfo::exists(output); } },
        { QStringLiteral("PDF export"), true, QStringLiteral("out.pdf"),
          [](MainForm &window, const QString &) {
              window.actions().byName(QStringLiteral("ActionExportToPdf"))->trigger();
          },
          [](MainForm &window, const QString &output) { return settled(window) && QFileInfo::exists(output); } },
    };

    QVector<Figures> figures;
    bool slow = false;
    bool hung = false;
    for (const Action &action : actions) {
        if (!picked.isEmpty() && std::none_of(picked.cbegin(), picked.cend(), [&](const QString &part) {
                return (action.caption + action.afterDialog).contains(part, Qt::CaseInsensitive);
            }))
            continue;
        QTemporaryDir scratch;
        std::unique_ptr<MainForm> window =
                openWindow(folder, scratch.filePath(QStringLiteral("settings.ini")), action.withProject);
        if (!window) {
            QTextStream(stderr) << folder << ": проект не открылся\n";
            return 1;
        }
        TimingDialogs dialogs;
        const QString output = action.answer.isEmpty() || QFileInfo(action.answer).isAbsolute()
                ? action.answer
                : scratch.filePath(action.answer);
        dialogs.answer = output;
        Watch watch(*window);
        const bool finished =
                watch.run([&] { action.start(*window, scratch.path()); }, [&] { return action.done(*window, output); });
        const int windows = documentWindows(*window);
        if (action.outcome)
            dialogs.said << QStringLiteral("shown: ") + action.outcome(*window);
        dialogs.goesOn = false;
        QElapsedTimer clock;
        clock.start();
        window->close();
        window.reset();
        const qint64 closed = clock.elapsed();

        const bool split = !action.afterDialog.isEmpty();
        figures.append({ action.caption, watch.longestBeforeDialog, watch.progressBeforeDialog });
        if (split)
            figures.append({ action.afterDialog, watch.longestAfterDialog, watch.progressAfterDialog });
        const qint64 longest = qMax(watch.longestBeforeDialog, watch.longestAfterDialog);
        slow = slow || longest > kLongestWaitMs || closed > kLongestCloseMs;
        hung = hung || !finished || (split && !watch.dialogAnswered);
        out << action.caption << (split ? QStringLiteral(" and ") + action.afterDialog : QString()) << ": "
            << (finished ? QStringLiteral("done after %1 ms").arg(watch.totalMs)
                         : QStringLiteral("NOT DONE after %1 ms").arg(watch.totalMs))
            << ", longest wait " << longest << " ms, progress "
            << (watch.progressBeforeDialog || watch.progressAfterDialog ? "shown" : "not shown")
            << "; document windows then: " << windows << "; closing the program: " << closed << " ms\n";
        for (const QString &text : dialogs.said)
            out << "  " << text.left(200).replace(QLatin1Char('\n'), QStringLiteral(" / ")) << "\n";
        out.flush();
    }

    out << "\n| action | longest freeze | progress |\n|---|---|---|\n";
    for (const Figures &row : figures)
        out << "| " << row.caption << " | " << QString::number(row.longestMs / 1000.0, 'f', 2) << " s"
            << (row.longestMs > kLongestWaitMs ? " (over 0.2 s)" : "") << " | " << (row.progress ? "shown" : "none")
            << " |\n";
    if (hung)
        return 1;
    return slow ? 3 : 0;
}
