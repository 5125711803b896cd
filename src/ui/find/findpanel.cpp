/*
 * Searches open documents and closed board files in short slices and lists the hits. find()
 * gathers the steps into a Search; runSlice() takes them through searchNext(), first directly and
 * then from a timer, until finish() ends the search, as it also does for stop(). A Search is held
 * only while one runs, which is what isSearching() tests. m_hits and the model's lines are filled
 * and cleared together, so a row of the list is also an index into m_hits, and openHit() relies on
 * that.
 */
#include "ui/find/findpanel.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/project/project.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

#include "core/board/boardlibrary.h"
#include "core/find/filefind.h"
#include "ui/common/dialogs.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFindGroup = QStringLiteral("FindPanel");
const QString kProjectBoardsKey = QStringLiteral("ProjectBoards");

} // namespace

FindPanel::FindPanel(DocumentManager &documents, const Project &project, QMainWindow *host, QSettings *store)
    : QDockWidget(QStringLiteral("Поиск"), host),
      m_documents(documents),
      m_project(project),
      m_store(store)
{
    // Qt tells docks apart by object name when it saves and restores a window's layout, so a
    // changed name would lose the panel's saved place.
    setObjectName(QStringLiteral("FindPanel"));
    auto *box = new QWidget(this);
    m_text = new QLineEdit(box);
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setPlaceholderText(QStringLiteral("сигнал или текст"));
    m_text->setClearButtonEnabled(true);
    m_matchCase = new QCheckBox(QStringLiteral("учитывать регистр"), box);
    m_matchCase->setObjectName(QStringLiteral("FindMatchCase"));
    m_projectBoards = new QCheckBox(QStringLiteral("платы проекта"), box);
    m_projectBoards->setObjectName(QStringLiteral("FindProjectBoards"));
    m_projectBoards->setToolTip(QStringLiteral("Искать также в файлах плат проекта, не открывая их"));
    m_findButton = new QPushButton(QStringLiteral("Найти"), box);
    m_findButton->setObjectName(QStringLiteral("FindButton"));

    m_stopButton = new QPushButton(QStringLiteral("Стоп"), box);
    m_stopButton->setObjectName(QStringLiteral("FindStopButton"));
    m_stopButton->setToolTip(QStringLiteral("Остановить поиск"));
    m_stopButton->hide();
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("FindProgress"));
    m_progress->hide();

    m_model = new FindHitsModel(this);
    m_list = new QTableView(box);
    m_list->setObjectName(QStringLiteral("FindList"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->setWordWrap(false);
    m_slices = new QTimer(this);
    // With a zero interval the timer fires once the event loop has handled what is waiting, so
    // slices alternate with the user's input.
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &FindPanel::runSlice);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_text, 1);
    controls->addWidget(m_matchCase);
    controls->addWidget(m_projectBoards);
    controls->addWidget(m_findButton);
    controls->addWidget(m_progress);
    controls->addWidget(m_stopButton);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addWidget(m_list, 1);
    setWidget(box);

    // Restored before toggled is connected, so that reading the stored choice neither writes it
    // back nor emits scopeChanged().
    if (m_store)
        m_projectBoards->setChecked(m_store->value(kFindGroup + QLatin1Char('/') + kProjectBoardsKey).toBool());
    connect(m_projectBoards, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_store)
            m_store->setValue(kFindGroup + QLatin1Char('/') + kProjectBoardsKey, checked);
        emit scopeChanged(scopeHint());
    });
    connect(m_text, &QLineEdit::returnPressed, this, &FindPanel::find);
    connect(m_findButton, &QPushButton::clicked, this, &FindPanel::find);
    connect(m_stopButton, &QPushButton::clicked, this, &FindPanel::stop);
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex &index) { openHit(index.row()); });
    host->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

QString FindPanel::scopeHint() const
{
    return m_projectBoards->isChecked()
            ? QStringLiteral("Найти сигнал или текст в открытых документах и в файлах плат проекта")
            : QStringLiteral("Найти сигнал или текст во всех открытых документах");
}

void FindPanel::showPanel()
{
    show();
    raise();
    m_text->setFocus();
    m_text->selectAll();
}

QStringList FindPanel::closedProjectBoards() const
{
    QStringList open;
    for (const TableDocument *document : m_documents.documents())
        open.append(document->fileName());
    QStringList files;
    for (const Project::Grid grid : m_project.grids()) {
        for (const BoardRow &row : m_project.rows(grid)) {
            // The same files a board's document would be opened from.
            const QString &file = row.fileName;
            // A board that is open is searched in memory instead, and a file named by several rows
            // is taken once, which keeps its hits from being listed twice.
            if (TableFiles::isTableToRead(file) && !open.contains(file) && !files.contains(file))
                files.append(file);
        }
    }
    return files;
}

void FindPanel::find()
{
    // The old search ends as a stopped one, with its own searchFinished(), before its hits are
    // cleared for the new one.
    if (isSearching())
        finish(true);
    m_hits.clear();
    m_model->clear();
    auto search = std::make_unique<Search>();
    search->text = m_text->text();
    search->caseSensitivity = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A blank text leaves the search without steps; it still goes through runSlice() and finish(),
    // so the panel comes to rest in the usual way. Only this test trims: spaces around other text
    // are part of what is searched.
    if (!search->text.trimmed().isEmpty()) {
        for (TableDocument *document : m_documents.documents())
            search->documents.append(document);
        if (m_projectBoards->isChecked())
            search->files = closedProjectBoards();
    }
    // The library is needed just for reading board files, so a search of open documents alone
    // doesn't load it.
    if (!search->files.isEmpty() && !m_documents.boardLibrary())
        m_documents.loadBoardLibrary();
    // Without the library the files are dropped, but the open documents are still searched.
    if (!search->files.isEmpty() && !m_documents.boardLibrary()) {
        Dialogs::error(this, QStringLiteral("Платы проекта не просмотрены: библиотека плат не загружена."));
        search->files.clear();
    }
    m_search = std::move(search);
    m_progress->setRange(0, m_search->steps());
    m_progress->setValue(0);
    m_progress->show();
    m_stopButton->show();
    // The first slice at once: a small search ends here.
    runSlice();
    // The timer is needed only when the first slice has left steps over.
    if (isSearching())
        m_slices->start();
}

bool FindPanel::isSearching() const
{
    return m_search != nullptr;
}

void FindPanel::stop()
{
    if (isSearching())
        finish(true);
}

bool FindPanel::searchNext()
{
    Search &search = *m_search;
    if (search.next >= search.steps())
        return false;
    // Counted before the work, so that a step that yields nothing, such as a closed document, is
    // not taken again.
    const int step = search.next++;
    FindHits hits;
    QVector<FindHitsModel::Line> lines;
    if (step < search.documents.size()) {
        // A document closed since the search began is left out.
        const QPointer<TableDocument> &document = search.documents.at(step);
        if (!document)
            return true;
        for (const FindHit &hit : findInTables({ document->table() }, search.text, search.caseSensitivity)) {
            m_hits.append({ document, QString(), hit });
            lines.append({ document->fileName(), hit });
        }
        m_model->append(lines);
        return true;
    }
    // Steps past the documents index the files: with 3 documents, step 4 is files.at(1). A closed
    // document keeps its place in the list as a null pointer, so this offset doesn't shift during
    // a search.
    const QString &file = search.files.at(step - search.documents.size());
    // Taken each time: the library may have been loaded again meanwhile.
    if (const BoardLibrary *library = m_documents.boardLibrary())
        findInFile(file, step, *library, search.text, search.caseSensitivity, &hits, &search.problems);
    else
        search.problems.append(QStringLiteral("%1: библиотека плат не загружена").arg(file));
    // These hits have no document yet; the file name is what openHit() opens them by.
    for (const FindHit &hit : hits) {
        m_hits.append({ nullptr, file, hit });
        lines.append({ file, hit });
    }
    m_model->append(lines);
    return true;
}

void FindPanel::runSlice()
{
    // A message box shown by a slice runs an event loop of its own.
    if (m_inSlice || !m_search)
        return;
    m_inSlice = true;
    // Taken before the loop to recognise the slice that brings the first hits: it ends early and
    // fits the columns to them.
    const bool listWasEmpty = m_hits.isEmpty();
    // The clock is read between steps: a document or file is searched whole, and the slice ends
    // after the step that passes kSliceMs.
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // The first hits end their slice, so that they show while the rest is
    // searched.
    while (more && clock.elapsed() < kSliceMs && !(listWasEmpty && !m_hits.isEmpty()))
        more = searchNext();
    m_inSlice = false;
    if (listWasEmpty && !m_hits.isEmpty())
        m_list->resizeColumnsToContents();
    // The steps are compared rather than more, which stays true when the last step also ends the
    // loop by time or by the first hits. With 3 steps, next is 3 after the last one, and the
    // search finishes now instead of in another, empty slice.
    if (m_search->next < m_search->steps()) {
        m_progress->setValue(m_search->next);
        showCount();
        return;
    }
    finish(false);
}

void FindPanel::finish(bool stopped)
{
    m_slices->stop();
    // Moved out first, so that isSearching() is already false for showCount() and for the slots of
    // searchFinished(), which may start another search. The local pointer keeps the problems for
    // the message below.
    const std::unique_ptr<Search> search = std::move(m_search);
    m_progress->hide();
    m_stopButton->hide();
    m_list->resizeColumnsToContents();
    if (stopped)
        setWindowTitle(QStringLiteral("Поиск остановлен: найдено %1").arg(m_hits.size()));
    else
        showCount();
    emit searchFinished();
    // Left to the end because a message box runs an event loop, and the panel is idle by now. A
    // stopped search doesn't report its problems.
    if (!stopped && !search->problems.isEmpty())
        Dialogs::error(this,
                       QStringLiteral("Не просмотрены платы проекта:\n") + search->problems.join(QLatin1Char('\n')));
}

void FindPanel::showCount()
{
    // While a search runs, an empty list reads as 0 found, since later steps may still bring hits;
    // only an ended search says that there is nothing.
    setWindowTitle(m_hits.isEmpty() && !isSearching() && !m_text->text().trimmed().isEmpty()
                           ? QStringLiteral("Поиск: ничего не найдено")
                           : QStringLiteral("Поиск: найдено %1").arg(m_hits.size()));
}

void FindPanel::openHit(int row)
{
    if (row < 0 || row >= m_hits.size())
        return;
    TableDocument *document = m_hits.at(row).document;
    // A hit from an open document has an empty file name, so it leads nowhere once that document
    // is closed. A hit from a file keeps the name and can be opened again.
    if (!document && !m_hits.at(row).fileName.isEmpty())
        document = openHitFile(m_hits.at(row).fileName);
    // The document may have been closed since the search.
    if (!document || !m_documents.documents().contains(document))
        return;
    const FindHit &hit = m_hits.at(row).hit;
    // A comment has no column of its own: its pin's signal cell stands for it.
    const int column =
            hit.field == FindHit::AuxText ? ConnectorTableModel::AuxTextColumn : ConnectorTableModel::SignalColumn;
    // A connector past the pages shown leaves the cursor where it was.
    m_documents.showCell(document, hit.connector, hit.pin, column);
}

TableDocument *FindPanel::openHitFile(const QString &fileName)
{
    TableDocument *document = m_documents.documentForFile(fileName);
    // The other hits of that file now lead to the opened document.
    for (Hit &hit : m_hits) {
        // Hits that already have a document keep it. If document is null, the file's hits stay
        // without one, and activating them tries the file again.
        if (!hit.document && hit.fileName == fileName)
            hit.document = document;
    }
    return document;
}
