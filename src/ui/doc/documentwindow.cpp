/*
 * Shows one table document as a window with a tab per connector, and turns cell edits, address
 * entry, block commands, undo, CSV and closing into calls on the table and its history. The
 * document holds the data: when its structure changes, buildPages throws the pages away and builds
 * them anew, so grid and model pointers must not be kept across that signal. Undo, redo, CSV and
 * closing commit open editors first, so that text still being typed counts. Two flags mark the
 * window's own steps: m_building silences tab changes, and m_movingSelection lets the cursor
 * bypass the cell rule.
 */
#include "ui/doc/documentwindow.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/textblock.h"
#include "ui/common/dialogs.h"
#include "ui/doc/blockcommands.h"
#include "ui/doc/celldelegate.h"
#include "ui/doc/commentbox.h"
#include "ui/doc/connectorpage.h"
#include "ui/doc/documentundo.h"
#include "ui/doc/hexspinbox.h"
#include "ui/doc/pagecsvcommands.h"
#include "ui/doc/pagegrid.h"
#include "ui/doc/pagemetrics.h"
#include "ui/doc/tabledocument.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <utility>

namespace {

bool isInside(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

// The document is created before this object is ready to be its parent, so the delegated
// constructor runs first and ownership is taken after it. A document passed in by the caller is
// not adopted.
DocumentWindow::DocumentWindow(const QString &title, QWidget *parent)
    : DocumentWindow(new TableDocument(title), parent)
{
    m_tableDocument->setParent(this);
}

// The comment boxes, the toolbar and the tabs must exist before buildPages at the end, which uses
// all three.
DocumentWindow::DocumentWindow(TableDocument *document, QWidget *parent)
    : QWidget(parent),
      m_tableDocument(document),
      m_table(document->table())
{
    // Tells the history which editor a change came from, so that keys typed in one editor merge
    // into one step. A connector without a page gives nullptr, and its changes stay separate.
    undoHistory()->setEditorSource([this](int connector) -> QObject * {
        const PageGrid *grid = pageGrid(connector);
        return grid ? grid->inPlaceEditor() : nullptr;
    });
    m_comments = new CommentBoxes(
            m_table,
            [this](int page, const QString &text, const QString &problem) {
                reportRefusedText(page, QModelIndex(), text, problem);
            },
            this);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(m_toolbar);

    m_connectorTabs = new QTabWidget(this);
    m_connectorTabs->setObjectName(QStringLiteral("pc"));
    m_connectorTabs->setFocusPolicy(Qt::NoFocus);
    m_connectorTabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_connectorTabs, 1);
    // Adding and removing tabs while buildPages runs also changes the current tab; the flag keeps
    // that from acting on a half-built page list.
    connect(m_connectorTabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_building)
            onPageChanged();
    });

    m_changeModeAction = new QAction(QStringLiteral("Редактировать/выделять таблицу"), this);
    m_changeModeAction->setObjectName(QStringLiteral("ChangeModeAction"));
    m_commentAction = new QAction(QStringLiteral("Добавить комментарии"), this);
    m_commentAction->setObjectName(QStringLiteral("CommentAction"));
    // "Редактировать/выделять таблицу" of the popup switches this document only.
    connect(m_changeModeAction, &QAction::triggered, this, &DocumentWindow::toggleMode);
    connect(m_commentAction, &QAction::triggered, this, &DocumentWindow::openCommentBox);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(m_changeModeAction);
    m_popup->addAction(m_commentAction);
    m_exportCsvAction = new QAction(QStringLiteral("Экспорт страницы в CSV..."), this);
    m_exportCsvAction->setObjectName(QStringLiteral("ExportCsvAction"));
    m_importCsvAction = new QAction(QStringLiteral("Импорт страницы из CSV..."), this);
    m_importCsvAction->setObjectName(QStringLiteral("ImportCsvAction"));
    connect(m_exportCsvAction, &QAction::triggered, this, &DocumentWindow::exportPage);
    connect(m_importCsvAction, &QAction::triggered, this, &DocumentWindow::importPage);
    m_popup->addSeparator();
    m_popup->addAction(m_exportCsvAction);
    m_popup->addAction(m_importCsvAction);

    connect(m_table, &SignalTable::structureChanged, this, &DocumentWindow::buildPages);
    connect(m_tableDocument, &TableDocument::modifiedChanged, this, &DocumentWindow::syncTitle);
    connect(m_tableDocument, &TableDocument::titleChanged, this, &DocumentWindow::syncTitle);
    connect(m_table, &SignalTable::baseAddressChanged, this, [this](int value) {
        // The table is already changed, by undo for instance, so the box only follows it and keeps
        // its own change signals quiet.
        QSignalBlocker blocker(m_address);
        m_address->setValue(value);
    });
    buildPages();
}

DocumentWindow::~DocumentWindow()
{
    // The widgets go first: a box that loses the focus while it is
    // destroyed must not reach a document that is already gone.
    m_address->disconnect(this);
    // The document may outlive its view: it asks this window no more.
    undoHistory()->setEditorSource(nullptr);
    clearPages();
    // The toolbar's widgets go before the toolbar: released by it, each
    // would first become a window of its own, and that walks the focus
    // chain of every widget of the main window (seconds with a few hundred
    // documents open).
    for (QAction *action : m_toolbar->actions()) {
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
            delete widgetAction->defaultWidget();
    }
    delete m_toolbar;
    delete m_connectorTabs;
}

void DocumentWindow::buildToolbar()
{
    const PageMetrics metrics = PageMetrics::forFont(font());
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar971"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);

    m_boardBox = new QLineEdit(m_toolbar);
    m_boardBox->setObjectName(QStringLiteral("Edit"));
    m_boardBox->setReadOnly(true);
    m_boardBox->setFocusPolicy(Qt::NoFocus);
    m_boardBox->setFixedWidth(metrics.boardNameWidth());
    m_toolbar->addWidget(m_boardBox);

    auto *label = new QLabel(QStringLiteral("       Базовый адрес  "), m_toolbar);
    label->setObjectName(QStringLiteral("RxLabel1"));
    m_toolbar->addWidget(label);

    m_address = new HexSpinBox(m_toolbar);
    m_address->setObjectName(QStringLiteral("RxSpinEdit1"));
    m_address->setMinimumWidth(metrics.px(90));
    label->setBuddy(m_address);
    m_toolbar->addWidget(m_address);
    m_address->installEventFilter(this);
    // Clicks into the text reach the inner line edit and not the spin box, so both are watched.
    if (QLineEdit *text = m_address->findChild<QLineEdit *>())
        text->installEventFilter(this);
    // editingFinished also comes when the box merely loses the focus, so the value is committed
    // only after noted user input. The flag is cleared by the same step, so each commit needs new
    // input.
    connect(m_address, &QSpinBox::editingFinished, this, [this] {
        if (std::exchange(m_addressEntered, false))
            commitBaseAddress();
    });

    m_fileNotice = new QLabel(m_toolbar);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    m_fileNotice->setStyleSheet(QStringLiteral("QLabel { color: #a00000; margin-left: 12px; }"));
    m_fileNoticeAction = m_toolbar->addWidget(m_fileNotice);
    m_fileNoticeAction->setVisible(false);
}

void DocumentWindow::setFileNotice(const QString &text)
{
    m_fileNotice->setText(text);
    m_fileNoticeAction->setVisible(!text.isEmpty());
}

QString DocumentWindow::fileNotice() const
{
    return m_fileNotice->text();
}

QString DocumentWindow::fileName() const
{
    return m_table->fileName();
}

QString DocumentWindow::boardName() const
{
    return m_table->boardName();
}

void DocumentWindow::toggleMode()
{
    m_selectMode = !m_selectMode;
    for (const Page &page : std::as_const(m_pages))
        page.grid->setSelectMode(m_selectMode);
    emit modeChanged(m_selectMode);
}

// Runs from the constructor and again on each structure change, always from scratch: the old pages
// go first, and the window ends up on its first tab.
void DocumentWindow::buildPages()
{
    m_building = true;
    clearPages();
    m_boardBox->setText(m_table->boardName());
    {
        QSignalBlocker blocker(m_address);
        m_address->setValue(m_table->baseAddress());
    }
    // Connectors past kMaxPages get no page, so a connector number is not always a valid page
    // number; pageGrid returns nullptr for such a one.
    const int count = qMin(m_table->connectorCount(), int(kMaxPages));
    for (int i = 0; i < count; ++i) {
        const Page page = buildPage(i);
        m_pages.append(page);
        m_connectorTabs->addTab(page.box, ConnectorPage::tabCaption(m_table->connector(i)));
        // Every page has its cursor from the start, so that the view never
        // picks one of its own when it first gets the focus.
        placeCursorOnFirstFreePin(i);
    }
    m_building = false;
    syncTitle();
    if (m_pages.isEmpty())
        return;
    // The table comes before the address box in the focus chain, so that an
    // activated window puts the focus into the table.
    for (int i = 1; i < m_pages.size(); ++i)
        setTabOrder(m_pages.at(i - 1).grid, m_pages.at(i).grid);
    setTabOrder(m_pages.last().grid, m_address);
    m_connectorTabs->setCurrentIndex(0);
    // The first tab is usually current already, so setCurrentIndex sends no signal; the page
    // change is run by hand.
    onPageChanged();
    fitFrame();
    // A window rebuilt in the background must not take the focus from the
    // window the user works in.
    const QWidget *focus = QApplication::focusWidget();
    if (!isVisible() || !focus || isInside(focus, this))
        m_pages.first().grid->setFocus();
}

// The handlers keep the page number by value. That holds because m_pages is filled in order and
// emptied only as a whole.
DocumentWindow::Page DocumentWindow::buildPage(int index)
{
    const Page page = ConnectorPage::build(m_table, index, font());
    PageGrid *grid = page.grid;
    auto *delegate = new CellDelegate(grid);
    delegate->setRefusalHandler([this, index](const QModelIndex &cell, const QString &text, const QString &problem) {
        reportRefusedText(index, cell, text, problem);
    });
    delegate->setMarks([this, index](const QModelIndex &cell) { return cellMark(index, cell.row(), cell.column()); });
    grid->setItemDelegate(delegate);
    grid->setCellRule([this](PageGrid *g, const QModelIndex &target) { return acceptCursorTarget(g, target); });
    grid->setSelectMode(m_selectMode);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &position) { showPopup(grid, position); });
    m_comments->addPage(grid, page.comment);
    return page;
}

void DocumentWindow::clearPages()
{
    m_comments->clear();
    // m_pages is emptied before a tab is removed: removing one can change the current tab, and
    // onPageChanged must then find no page instead of a deleted grid.
    const QVector<Page> pages = std::exchange(m_pages, {});
    for (const Page &page : pages) {
        page.grid->retire();
        // The model goes before its view, which is then left with none.
        // That is far cheaper than setModel(nullptr), which undoes each of
        // the view's connections to the model by name: seconds when a few
        // hundred documents close at once.
        delete page.model;
        m_connectorTabs->removeTab(m_connectorTabs->indexOf(page.box));
        delete page.box;
    }
}

int DocumentWindow::pageOfGrid(QTableView *grid) const
{
    // No grid means the current page. The range check covers the moment when a tab exists but its
    // page is no longer in m_pages.
    if (!grid) {
        const int page = m_connectorTabs->currentIndex();
        return page >= 0 && page < m_pages.size() ? page : -1;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).grid == grid)
            return i;
    }
    return -1;
}

QTableView *DocumentWindow::grid(int page) const
{
    return pageGrid(page);
}

PageGrid *DocumentWindow::pageGrid(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).grid : nullptr;
}

ConnectorTableModel *DocumentWindow::pageModel(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).model : nullptr;
}

QLineEdit *DocumentWindow::commentBox(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).comment : nullptr;
}

PageGrid *DocumentWindow::focusedGrid() const
{
    // This is the focus widget the window remembers, not the application's, so a block command can
    // still find its grid while the focus is elsewhere in the main window. An open in-place editor
    // counts through its grid.
    const QWidget *focus = focusWidget();
    for (const Page &page : m_pages) {
        if (isInside(focus, page.grid))
            return page.grid;
    }
    return nullptr;
}

QLineEdit *DocumentWindow::inPlaceEditor() const
{
    const PageGrid *grid = pageGrid(pageOfGrid());
    return grid ? grid->inPlaceEditor() : nullptr;
}

QString DocumentWindow::copyText(bool cut)
{
    QLineEdit *editor = inPlaceEditor();
    if (!editor || !editor->hasSelectedText())
        return QString();
    const QString text = editor->selectedText();
    if (cut)
        editor->del();
    return text;
}

void DocumentWindow::pasteText(const QString &text)
{
    QLineEdit *editor = inPlaceEditor();
    PageGrid *grid = pageGrid(pageOfGrid());
    // With no editor open, one is opened on the current cell, but not in select mode or on a
    // read-only cell. The editor is asked for again afterwards, since edit() may open none.
    if (!editor && grid && !m_selectMode) {
        const QModelIndex current = grid->currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsEditable)) {
            grid->edit(current);
            editor = grid->inPlaceEditor();
        }
    }
    if (editor)
        editor->insert(text);
}

bool DocumentWindow::copyBlock(TextBlock &buffer, bool cut)
{
    PageGrid *grid = focusedGrid();
    const QRect cells = grid ? BlockCommands::target(*grid) : QRect();
    if (!cells.isValid())
        return false;
    BlockCommands::copy(*grid->pageModel(), *undoHistory(), cells, buffer, cut);
    return true;
}

bool DocumentWindow::pasteBlock(const TextBlock &buffer)
{
    PageGrid *grid = focusedGrid();
    const QRect cells = grid ? BlockCommands::target(*grid) : QRect();
    if (cells.isNull())
        return false;
    const QString report = BlockCommands::paste(*grid->pageModel(), *undoHistory(), cells, buffer);
    if (!report.isEmpty())
        Dialogs::instance().inform(this, report, QMessageBox::Warning);
    // True says a target was found, also when the paste came back with a report.
    return true;
}

bool DocumentWindow::pasteCells(const TextBlock &cells)
{
    PageGrid *grid = pageGrid(pageOfGrid());
    const QModelIndex current = grid ? grid->currentIndex() : QModelIndex();
    if (!current.isValid())
        return false;
    // What was typed so far is the cell's before the block covers it.
    grid->commitEditor();
    // The target is the single current cell; a cursor left of the signal column is moved onto that
    // column.
    const QRect target(qMax(current.column(), int(ConnectorTableModel::SignalColumn)), current.row(), 1, 1);
    const QString report = BlockCommands::paste(*grid->pageModel(), *undoHistory(), target, cells);
    if (!report.isEmpty())
        Dialogs::instance().inform(this, report, QMessageBox::Warning);
    return true;
}

// Puts the cursor back to the page's starting cell at each change of tab. The focus follows only
// if it was already in this window, so a background window takes none away.
void DocumentWindow::onPageChanged()
{
    PageGrid *grid = pageGrid(pageOfGrid());
    if (!grid)
        return;
    placeCursorOnFirstFreePin(pageOfGrid(grid));
    const QWidget *focus = QApplication::focusWidget();
    if (isInside(focus, this) && !isInside(focus, grid))
        grid->setFocus();
}

void DocumentWindow::showCell(int page, int row, int column)
{
    PageGrid *grid = pageGrid(page);
    if (!grid || row < 0 || row >= grid->pageModel()->rowCount())
        return;
    // The tab goes first: switching it runs onPageChanged, which moves the cursor to the page's
    // starting cell and would overwrite the cell set here.
    m_connectorTabs->setCurrentIndex(page);
    m_movingSelection = true;
    grid->setCurrentIndex(grid->pageModel()->index(row, column));
    m_movingSelection = false;
    // The grid has no scroll bars of its own: its page scrolls.
    for (QWidget *parent = grid->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            const QRect cell = grid->visualRect(grid->currentIndex());
            const QPoint centre = grid->viewport()->mapTo(area->widget(), cell.center());
            // The margins count from the centre: for a cell 80 wide and 20 high they are 40 and
            // 20, so the whole width shows, and 10 more above and below, where there is room.
            area->ensureVisible(centre.x(), centre.y(), cell.width() / 2, cell.height());
            break;
        }
    }
    grid->setFocus();
}

void DocumentWindow::setCellMarks(CellMarks marks)
{
    m_cellMarks = std::move(marks);
    refreshCellMarks();
}

void DocumentWindow::refreshCellMarks()
{
    for (const Page &page : std::as_const(m_pages)) {
        page.grid->viewport()->update();
        // An open editor covers its cell: it shows the cell's mark itself.
        auto *delegate = qobject_cast<CellDelegate *>(page.grid->itemDelegate());
        if (delegate && page.grid->inPlaceEditor())
            delegate->markEditor(page.grid->inPlaceEditor(), page.grid->currentIndex());
    }
}

CellMark DocumentWindow::cellMark(int page, int row, int column) const
{
    return m_cellMarks ? m_cellMarks(page, row, column) : CellMark();
}

void DocumentWindow::placeCursorOnFirstFreePin(int page)
{
    PageGrid *grid = m_pages.at(page).grid;
    const ConnectorTableModel *model = grid->pageModel();
    QModelIndex cell;
    // The first pin with a byte number of 0 or more wins: with -1, -1, 0 it is row 2. The loop
    // ends as soon as the cell is valid.
    for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row) {
        if (m_table->pin(page, row).byteNo >= 0)
            cell = model->index(row, ConnectorTableModel::SignalColumn);
    }
    // A page of fixed pins only: the auxiliary text of the first pin is the
    // one cell there that can be edited.
    if (!cell.isValid() && model->rowCount() > 0)
        cell = model->index(0, ConnectorTableModel::AuxTextColumn);
    m_movingSelection = true;
    grid->setCurrentIndex(cell);
    m_movingSelection = false;
}

// The cell rule of each grid. Moves made by this window pass unchanged; a grid that is not in
// m_pages, because its page is being built or cleared, gets an invalid index, and the rest is left
// to the grid's own resolveTarget.
QModelIndex DocumentWindow::acceptCursorTarget(PageGrid *grid, const QModelIndex &target)
{
    if (m_movingSelection)
        return target;
    if (pageOfGrid(grid) < 0)
        return QModelIndex();
    return grid->resolveTarget(target);
}

void DocumentWindow::commitBaseAddress()
{
    // Only a changed address changes the document: modified follows the
    // undo history, so a box merely left changes nothing.
    if (m_address->value() != m_table->baseAddress())
        m_table->setBaseAddress(m_address->value());
}

void DocumentWindow::showPopup(PageGrid *grid, const QPoint &position)
{
    // The position of customContextMenuRequested is in viewport coordinates for an item view, so
    // mapping from the grid itself would shift the menu by headers and frame.
    m_popup->popup(grid->viewport()->mapToGlobal(position));
}

void DocumentWindow::openCommentBox()
{
    m_comments->open(pageOfGrid());
}

// Only looks on: the base class filters nothing, so the event still reaches the box or its line
// edit.
bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_address || watched->parent() == m_address)
        noteAddressInput(event);
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::noteAddressInput(const QEvent *event)
{
    // The box counts as entered only when the user went there: Qt also puts
    // the focus into it on its own, e.g. in a window that has no pages yet,
    // and taking it away again must not mark a freshly read document.
    switch (event->type()) {
    case QEvent::FocusIn:
        switch (static_cast<const QFocusEvent *>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_addressEntered = true;
            break;
        default:
            break;
        }
        break;
    // Direct input counts whatever brought the focus. It also sets the flag again after Enter,
    // which commits and clears it while the focus stays in the box.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_addressEntered = true;
        break;
    default:
        break;
    }
}

// An invalid index stands for the comment of the page; a valid one must be a row of that
// connector, as it picks the pin label.
void DocumentWindow::reportRefusedText(int page, const QModelIndex &index, const QString &text, const QString &problem)
{
    const Connector &connector = m_table->connector(page);
    QString where = QStringLiteral("Разъём %1").arg(connector.name);
    if (index.isValid()) {
        where += QStringLiteral(", контакт %1, %2")
                         .arg(connector.pins.at(index.row()).pinLabel,
                              index.column() == ConnectorTableModel::SignalColumn ? QStringLiteral("сигнал")
                                                                                  : QStringLiteral("текст"));
    } else {
        where += QStringLiteral(", комментарий");
    }
    // The three texts go into one arg call, so a %2 typed by the user stays text and is not filled
    // in.
    const QString message =
            QStringLiteral("%1: \"%2\" не принято, оставлен прежний текст.\n%3").arg(where, text, problem);
    // Shown once the editor has closed: a message box that took the focus
    // from an open editor would make it commit, and refuse, once more.
    if (message == m_pendingRefusal)
        return;
    m_pendingRefusal = message;
    // The window is the timer's context, so the report is dropped if the window goes first. The
    // pending text is cleared after the dialog call, so the same refusal raised meanwhile is not
    // queued again.
    QTimer::singleShot(0, this, [this, message] {
        Dialogs::error(this, message);
        m_pendingRefusal.clear();
    });
}

QUndoStack *DocumentWindow::undoStack() const
{
    return m_tableDocument->undoStack();
}

DocumentUndo *DocumentWindow::undoHistory() const
{
    return m_tableDocument->undo();
}

void DocumentWindow::commitEditors()
{
    for (const Page &page : std::as_const(m_pages))
        page.grid->commitEditor();
}

void DocumentWindow::undo()
{
    // What is still being typed goes into the history first, so the step taken back is the latest
    // edit.
    commitEditors();
    undoStack()->undo();
}

void DocumentWindow::redo()
{
    // A commit that changes a text adds a new step, and the stack then drops the steps it could
    // have redone.
    commitEditors();
    undoStack()->redo();
}

void DocumentWindow::exportPage()
{
    const int page = pageOfGrid();
    if (page < 0)
        return;
    commitEditors();
    PageCsvCommands::exportPage(this, *m_table, page);
}

void DocumentWindow::importPage()
{
    const int page = pageOfGrid();
    if (page < 0)
        return;
    // The preview compares with what the cells hold, typing included.
    commitEditors();
    PageCsvCommands::importPage(this, m_table, *undoHistory(), page);
}

// True lets the window close. answerForAll is null for a single window; otherwise it carries a yes
// or no to all from one document to the next, and once it is set no question is asked.
bool DocumentWindow::closeQuery(std::optional<bool> *answerForAll)
{
    // What is still in an in-place editor belongs to the document.
    for (const Page &page : std::as_const(m_pages))
        page.grid->commitEditor();
    if (!m_tableDocument->isModified())
        return true;
    // A no to all closes without saving; a yes to all closes only if a save handler is set and
    // succeeds.
    if (answerForAll && answerForAll->has_value())
        return !**answerForAll || (m_saveHandler && m_saveHandler(this));
    // With several modified documents (at exit, say) each question must
    // say which one it is about.
    showInFront();
    // The for-all buttons are added only when the caller gave a place for the answer, so the cases
    // below that write to answerForAll do not meet null.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (answerForAll)
        buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
    const QMessageBox::StandardButton answer = Dialogs::instance().askTitled(
            this, QFileInfo(title()).fileName(), QStringLiteral(" Сохранить?"), buttons, QMessageBox::Warning);
    switch (answer) {
    case QMessageBox::YesToAll:
        *answerForAll = true;
        [[fallthrough]];
    case QMessageBox::Yes:
        // A cancelled or failed save keeps the window, and the changes, open.
        return m_saveHandler && m_saveHandler(this);
    case QMessageBox::NoToAll:
        *answerForAll = false;
        [[fallthrough]];
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (closeQuery()) {
        event->accept();
        // WA_DeleteOnClose deletes the window only after this handler, so receivers still find it
        // alive.
        emit closed();
    } else
        event->ignore();
}

void DocumentWindow::showInFront()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame || !frame->mdiArea())
        return;
    if (frame->isMinimized())
        frame->showNormal();
    frame->mdiArea()->setActiveSubWindow(frame);
}

void DocumentWindow::fitFrame()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame || !frame->mdiArea() || frame->isMaximized() || frame->isMinimized())
        return;
    // A frame whose size differs from the last fitted one has been resized since and keeps its
    // size. Before the first fit the stored size is invalid, and this test stops nothing.
    if (m_fittedFrameSize.isValid() && frame->size() != m_fittedFrameSize)
        return;
    const QSize room = frame->mdiArea()->viewport()->size();
    // The minimum is applied last, so it wins: a frame may exceed the room rather than fall below
    // it.
    const QSize size = frame->sizeHint().boundedTo(room).expandedTo(frame->minimumSizeHint());
    // Moved back into the area where the larger frame would reach out of it.
    const QPoint position(qBound(0, frame->x(), qMax(0, room.width() - size.width())),
                          qBound(0, frame->y(), qMax(0, room.height() - size.height())));
    // With 800 of room and a width of 700, x is held to 0..100, so a frame at 250 moves to 100;
    // one wider than the room starts at 0.
    frame->setGeometry(QRect(position, size));
    // Read back, because the frame may not take exactly the size asked for; the next call compares
    // with this.
    m_fittedFrameSize = frame->size();
}

QString DocumentWindow::title() const
{
    return m_tableDocument->title();
}

void DocumentWindow::syncTitle()
{
    // A "[*]" of the name itself is doubled, so that Qt shows it as it is.
    QString shown = title();
    // a[*].st becomes a[*][*].st[*]: the doubled mark shows as [*], and the last one is where Qt
    // puts the modified sign.
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(shown + QLatin1String("[*]"));
    setWindowModified(m_tableDocument->isModified());
}

QSize DocumentWindow::sizeHint() const
{
    const PageMetrics metrics = PageMetrics::forFont(font());
    int rows = 10;
    // The tallest page sets the height for all tabs, with 10 rows at least: pages of 6 and 32 rows
    // give 32.
    for (int i = 0; i < m_pages.size(); ++i)
        rows = qMax(rows, m_pages.at(i).model->rowCount());
    const int width = metrics.gridLeft() + metrics.px(437) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    const int height = m_toolbar->sizeHint().height() + m_connectorTabs->tabBar()->sizeHint().height()
            + rows * metrics.rowPitch + 16;
    return QSize(qMax(width, m_toolbar->sizeHint().width()), height);
}
