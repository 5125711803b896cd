#include "ui/check/checkpanel.h"

#include "core/board/boardlibrary.h"
#include "core/check/projectcheck.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "ui/common/dockplacement.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/projectdocumentsource.h"
#include "ui/doc/tabledocument.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString severityText(ProjectProblem::Severity severity)
{
    return severity == ProjectProblem::Note ? QStringLiteral("замечание") : QStringLiteral("ошибка");
}

} // namespace

// A running check: what it reads the tables from and how far it is.
struct CheckPanel::Run
{
    explicit Run(DocumentManager &documents, bool reportFailures)
        : source(documents,
                 reportFailures ? ProjectDocumentSource::Failures::Reported : ProjectDocumentSource::Failures::Silent)
    {
    }

    ProjectDocumentSource source;
    // Without a library every board is reported as unknown, which is what
    // the exports would run into.
    BoardLibrary noLibrary;
    std::unique_ptr<ProjectCheck> check;
};

CheckPanel::CheckPanel(DocumentManager &documents, const Project &project, QMainWindow *host)
    : QDockWidget(QStringLiteral("Проверка проекта"), host),
      m_documents(documents),
      m_project(project),
      m_host(host)
{
    setObjectName(QStringLiteral("CheckPanel"));
    setWidget(buildContents());
    m_rerunTimer = new QTimer(this);
    m_rerunTimer->setSingleShot(true);
    m_rerunTimer->setInterval(kRerunDelayMs);
    connect(m_rerunTimer, &QTimer::timeout, this, &CheckPanel::rerunIfDue);
    m_slices = new QTimer(this);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &CheckPanel::runSlice);
    watchProject();
    host->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

CheckPanel::~CheckPanel() = default;

QWidget *CheckPanel::buildContents()
{
    auto *contents = new QWidget(this);
    m_summary = new QLabel(contents);
    m_hideNotes = new QCheckBox(QStringLiteral("Скрыть замечания"), contents);
    m_hideNotes->setToolTip(QStringLiteral("Показывать только ошибки"));
    m_refresh = new QPushButton(QStringLiteral("Обновить"), contents);
    m_refresh->setToolTip(QStringLiteral("Проверить проект ещё раз"));
    connect(m_hideNotes, &QCheckBox::toggled, this, [this] { applyNoteFilter(); });
    connect(m_refresh, &QPushButton::clicked, this, &CheckPanel::refresh);
    m_progress = new QProgressBar(contents);
    m_progress->setObjectName(QStringLiteral("CheckProgress"));
    m_progress->hide();
    m_stop = new QPushButton(QStringLiteral("Стоп"), contents);
    m_stop->setObjectName(QStringLiteral("CheckStopButton"));
    m_stop->setToolTip(QStringLiteral("Остановить проверку"));
    m_stop->hide();
    connect(m_stop, &QPushButton::clicked, this, &CheckPanel::stop);

    m_list = new QTableWidget(0, ColumnCount, contents);
    m_list->setObjectName(QStringLiteral("CheckList"));
    m_list->setHorizontalHeaderLabels({ QStringLiteral("Вид"), QStringLiteral("Проблема"), QStringLiteral("Плата"),
                                        QStringLiteral("Разъём"), QStringLiteral("Контакт") });
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideMiddle);
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(ProblemColumn, QHeaderView::Stretch);
    connect(m_list, &QTableWidget::cellActivated, this, [this](int row, int) { openProblem(row); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_progress);
    bar->addWidget(m_stop);
    bar->addWidget(m_hideNotes);
    bar->addWidget(m_refresh);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_list);
    return contents;
}

// The project's rows and the library decide what is checked; the documents
// are watched from each run on (see watchDocuments).
void CheckPanel::watchProject()
{
    const Project *project = &m_project;
    connect(project, &Project::kindChanged, this, &CheckPanel::scheduleRerun);
    connect(project, &Project::rowsChanged, this, &CheckPanel::scheduleRerun);
    connect(project, &Project::rowChanged, this, &CheckPanel::scheduleRerun);
    connect(project, &Project::projectReplaced, this, &CheckPanel::scheduleRerun);
    connect(&m_documents, &DocumentManager::boardLibraryChanged, this, &CheckPanel::scheduleRerun);
    // A board opened after the last run becomes the active window.
    connect(m_documents.mdiArea(), &QMdiArea::subWindowActivated, this, &CheckPanel::watchDocuments);
}

// Every open document that a row of the project names: an edit in it, or
// closing it (its unsaved edits go), changes what the check finds.
void CheckPanel::watchDocuments()
{
    const Project *project = &m_project;
    QSet<QString> files;
    for (const Project::Grid grid : project->grids()) {
        for (const BoardRow &row : project->rows(grid))
            files.insert(row.fileName);
    }
    for (const TableDocument *open : m_documents.documents()) {
        if (!files.contains(open->fileName()))
            continue;
        const SignalTable *document = open->table();
        connect(document, &SignalTable::pinChanged, this, &CheckPanel::scheduleRerun, Qt::UniqueConnection);
        connect(document, &SignalTable::baseAddressChanged, this, &CheckPanel::scheduleRerun, Qt::UniqueConnection);
        connect(document, &SignalTable::structureChanged, this, &CheckPanel::scheduleRerun, Qt::UniqueConnection);
        connect(document, &QObject::destroyed, this, &CheckPanel::scheduleRerun, Qt::UniqueConnection);
    }
}

void CheckPanel::scheduleRerun()
{
    // What a running check has read may be gone: it starts again.
    if (isChecking())
        endRun();
    if (m_checked)
        m_rerunTimer->start();
}

void CheckPanel::rerunIfDue()
{
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

void CheckPanel::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    // A few lines high.
    DockPlacement::placeFirstTime(m_host, this, &m_placed, [this] {
        const int lines = 8;
        return m_list->horizontalHeader()->sizeHint().height() + lines * m_list->verticalHeader()->defaultSectionSize()
                + m_refresh->sizeHint().height() + 4 * style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    });
    // Not when the command that showed the panel checks anyway.
    QTimer::singleShot(0, this, [this] {
        if (m_stale)
            refresh();
    });
}

bool CheckPanel::hasProject() const
{
    return m_project.projectKind() != Project::NoKind;
}

void CheckPanel::runCheck()
{
    // Loaded here, where a broken library may be reported once, and not by
    // the reruns, which follow every edit.
    m_documents.ensureBoardLibrary();
    show();
    raise();
    if (hasProject()) {
        m_summary->setText(QStringLiteral("Проверка проекта..."));
        repaint();
        emit checkStarted();
    }
    start(true);
}

void CheckPanel::refresh()
{
    start(false);
}

void CheckPanel::start(bool reportFailures)
{
    if (isChecking())
        endRun();
    if (!hasProject()) {
        showProblems({});
        return;
    }
    m_checked = true;
    m_rerunTimer->stop();
    m_run = std::make_unique<Run>(m_documents, reportFailures);
    const BoardLibrary *library = m_documents.boardLibrary() ? m_documents.boardLibrary() : &m_run->noLibrary;
    m_run->check = std::make_unique<ProjectCheck>(m_project, m_run->source, *library);
    // A change from now on starts the check again.
    watchDocuments();
    m_progress->setRange(0, m_run->check->steps());
    m_progress->setValue(0);
    m_progress->show();
    m_stop->show();
    // The first row at once, the rest from the event loop. This may be a
    // rerun from within a slice, while it shows a message.
    const bool nested = m_inSlice;
    m_inSlice = true;
    m_run->check->checkNext();
    m_inSlice = nested;
    if (!nested)
        m_ended.clear();
    if (m_run)
        m_slices->start();
}

void CheckPanel::runSlice()
{
    // A message box shown by a slice runs an event loop of its own.
    if (m_inSlice || !isChecking())
        return;
    m_inSlice = true;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // The run may end while a message about a file is shown.
    while (more && m_run && clock.elapsed() < kSliceMs)
        more = m_run->check->checkNext();
    m_inSlice = false;
    m_ended.clear();
    if (!m_run)
        return;
    if (more) {
        m_progress->setValue(m_run->check->done());
        return;
    }
    const ProjectProblems problems = m_run->check->finish();
    // The tables it read go a moment after the list shows: freeing a large
    // project's takes as long as filling the list.
    m_ended.push_back(std::move(m_run));
    endRun();
    showProblems(problems);
    QTimer::singleShot(0, this, [this] {
        if (!m_inSlice)
            m_ended.clear();
    });
}

void CheckPanel::stop()
{
    if (!isChecking())
        return;
    endRun();
    m_summary->setText(QStringLiteral("Проверка остановлена"));
}

void CheckPanel::endRun()
{
    m_slices->stop();
    m_progress->hide();
    m_stop->hide();
    // Not while its own slice runs (a message box of a read): that slice
    // sees the run gone, stops and lets it go.
    if (m_inSlice)
        m_ended.push_back(std::move(m_run));
    else
        m_run.reset();
}

void CheckPanel::showProblems(const ProjectProblems &problems)
{
    m_checked = true;
    m_stale = false;
    m_rerunTimer->stop();
    m_problems = problems;
    fill();
    watchDocuments();
    emit checkFinished();
}

void CheckPanel::fill()
{
    const int currentRow = m_list->currentRow();
    m_list->clearContents();
    m_list->clearSpans();
    m_list->setRowCount(0);
    updateSummary();
    if (!hasProject()) {
        fillMessageLine(QStringLiteral("Проект не открыт: проверять нечего"));
        return;
    }
    if (m_problems.isEmpty()) {
        fillMessageLine(QStringLiteral("Проблем не найдено"));
        return;
    }
    m_list->setRowCount(m_problems.size());
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon noteIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    for (int i = 0; i < m_problems.size(); ++i) {
        const ProjectProblem &problem = m_problems.at(i);
        const ProblemPlace &place = problem.place;
        const bool note = problem.severity == ProjectProblem::Note;
        const QString pins =
                problem.pinLabels.isEmpty() ? place.pinLabel : problem.pinLabels.join(QStringLiteral(", "));
        m_list->setItem(i, SeverityColumn,
                        new QTableWidgetItem(note ? noteIcon : errorIcon, severityText(problem.severity)));
        m_list->setItem(i, ProblemColumn, new QTableWidgetItem(problem.message));
        m_list->setItem(i, BoardColumn, new QTableWidgetItem(place.boardName));
        m_list->setItem(i, ConnectorColumn, new QTableWidgetItem(place.hasPin() ? place.connectorName : QString()));
        m_list->setItem(i, PinColumn, new QTableWidgetItem(place.hasPin() ? pins : QString()));
        m_list->item(i, ProblemColumn)->setToolTip(problem.message);
        m_list->item(i, PinColumn)->setToolTip(m_list->item(i, PinColumn)->text());
    }
    for (int column : { SeverityColumn, BoardColumn, ConnectorColumn })
        m_list->resizeColumnToContents(column);
    applyNoteFilter();
    if (currentRow >= 0 && currentRow < m_problems.size())
        m_list->setCurrentCell(currentRow, ProblemColumn);
}

// One line that stands for no problem: activating it does nothing.
void CheckPanel::fillMessageLine(const QString &text)
{
    m_list->setRowCount(1);
    m_list->setItem(0, ProblemColumn, new QTableWidgetItem(text));
    m_list->setSpan(0, ProblemColumn, 1, ColumnCount - ProblemColumn);
}

void CheckPanel::applyNoteFilter()
{
    const bool hide = m_hideNotes->isChecked();
    for (int i = 0; i < m_problems.size() && i < m_list->rowCount(); ++i)
        m_list->setRowHidden(i, hide && m_problems.at(i).severity == ProjectProblem::Note);
    updateSummary();
}

void CheckPanel::updateSummary()
{
    if (!hasProject()) {
        m_summary->setText(QStringLiteral("Проект не открыт"));
        return;
    }
    int errors = 0;
    for (const ProjectProblem &problem : m_problems)
        errors += problem.severity == ProjectProblem::Error ? 1 : 0;
    const int notes = m_problems.size() - errors;
    QString text = QStringLiteral("Ошибок: %1, замечаний: %2").arg(errors).arg(notes);
    if (notes > 0 && m_hideNotes->isChecked())
        text += QStringLiteral(" (замечания скрыты)");
    m_summary->setText(text);
}

void CheckPanel::openProblem(int row)
{
    if (row < 0 || row >= m_problems.size())
        return;
    const ProblemPlace &place = m_problems.at(row).place;
    if (place.hasPin() && openPin(place))
        return;
    showProjectRow(place);
}

bool CheckPanel::openPin(const ProblemPlace &place)
{
    TableDocument *document = m_documents.documentForFile(place.fileName);
    if (!document)
        return false;
    // Connectors past the window's last page have no grid to show.
    m_documents.showCell(document, place.connector, place.pin, 1);
    return true;
}

void CheckPanel::showProjectRow(const ProblemPlace &place)
{
    emit projectRowRequested(place.grid, place.hasRow() ? place.row : -1);
}
