/*
 * Ties one signal table to its pages on screen: a change in the table's structure rebuilds the
 * tabs, each with a model, a grid and a hidden comment box, and edits go back through the models
 * or straight to the table. A page index is also the connector index, so m_pages has to follow the
 * table's order. Undo, redo, CSV transfer and the close check first commit open cell editors, so
 * that they work on what was typed. The flags m_building, m_movingSelection and m_leavingComment
 * keep the code's own changes from being handled as the user's.
 */
#include "mdichild.h"

#include "celldelegate.h"
#include "common/dialogs.h"
#include "common/statusnote.h"
#include "csv/csvexport.h"
#include "csv/csvimport.h"
#include "csvimportdialog.h"
#include "documentundo.h"
#include "doc/connectortablemodel.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "doc/textblock.h"
#include "hexspinbox.h"
#include "pagebox.h"
#include "pagegrid.h"
#include "pagemetrics.h"
#include "sketchcolumn.h"
#include "text/linefile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <utility>

namespace {

// The same hint twice: the tool tip breaks the line, the status bar has room for one line only. A
// change of wording belongs in both.
const char *const kPaintHint = "Цепи, отмеченные * заполняются \nдля информации о коммутации";
const char *const kPaintStatusHint = "Цепи, отмеченные * заполняются для информации о коммутации";

QString tabCaption(const Connector &connector)
{
    QString name = connector.name;
    // A single & in a tab caption marks a shortcut letter and is not shown. Doubled it is plain
    // text: the input connector A&B gets "A&&B input " and reads as A&B.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return name + (connector.isInput ? QStringLiteral(" input ") : QStringLiteral(" output "));
}

// A context menu or a switch to another window takes the focus only for a
// while; the comment being typed is neither stored nor reloaded for that.
bool isFocusMoveWithinWindow(const QEvent *event)
{
    // The cast holds for focus events only; eventFilter has checked for FocusIn or FocusOut before
    // it calls this.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The container counts as inside itself. A null widget, which is what Qt reports when nothing has
// the focus, gives false; the container must not be null.
bool isInside(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

// The table and its undo history are child objects of the window. No page is made here: BuildPages
// does that when the table reports structureChanged, and until then the page lookups answer -1 or
// null.
MDIChild::MDIChild(QWidget *parent)
    : QWidget(parent), m_document(new SignalTable(this))
{
    m_undo = new DocumentUndo(m_document, this);
    // The history asks here for the open cell editor of a connector. pageGrid checks the range, so
    // a connector without a page gives null, just as a page with no open editor does.
    m_undo->setEditorSource([this](int connector) -> QObject * {
        const PageGrid *grid = pageGrid(connector);
        return grid ? grid->inPlaceEditor() : nullptr;
    });
    // An accepted close deletes the window and with it the table, its child, so pointers to either
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(m_toolbar);

    m_pc = new QTabWidget(this);
    m_pc->setObjectName(QStringLiteral("pc"));
    // Neither the tab widget nor its bar takes the focus, so a click on a tab cannot leave the
    // keyboard there instead of in a grid.
    m_pc->setFocusPolicy(Qt::NoFocus);
    m_pc->tabBar()->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_pc, 1);
    // QTabWidget emits this also while tabs are added and removed. During a rebuild m_building
    // holds those calls back, and BuildPages calls pcChange once itself when all pages exist.
    connect(m_pc, &QTabWidget::currentChanged, this, [this] {
        if (!m_building)
            pcChange();
    });

    m_changeModeAction = new QAction(QStringLiteral("Редактировать/выделять таблицу"), this);
    m_changeModeAction->setObjectName(QStringLiteral("ChangeModeAction"));
    m_commentAction = new QAction(QStringLiteral("Добавить комментарии"), this);
    m_commentAction->setObjectName(QStringLiteral("CommentAction"));
    connect(m_changeModeAction, &QAction::triggered, this, &MDIChild::ChangeModeActionExecute);
    connect(m_commentAction, &QAction::triggered, this, &MDIChild::CommentActionExecute);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(m_changeModeAction);
    m_popup->addAction(m_commentAction);
    m_exportCsvAction = new QAction(QStringLiteral("Экспорт страницы в CSV..."), this);
    m_exportCsvAction->setObjectName(QStringLiteral("ExportCsvAction"));
    m_importCsvAction = new QAction(QStringLiteral("Импорт страницы из CSV..."), this);
    m_importCsvAction->setObjectName(QStringLiteral("ImportCsvAction"));
    connect(m_exportCsvAction, &QAction::triggered, this, &MDIChild::ExportPageActionExecute);
    connect(m_importCsvAction, &QAction::triggered, this, &MDIChild::ImportPageActionExecute);
    m_popup->addSeparator();
    m_popup->addAction(m_exportCsvAction);
    m_popup->addAction(m_importCsvAction);

    connect(m_document, &SignalTable::structureChanged, this, &MDIChild::BuildPages);
    connect(m_document, &SignalTable::modifiedChanged, this, &MDIChild::syncTitle);
    // The box follows the table here, so its signals are blocked: the value comes from the table
    // and must not be announced as a new one.
    connect(m_document, &SignalTable::baseAddressChanged, this, [this](int value) {
        QSignalBlocker blocker(m_address);
        m_address->setValue(value);
    });
}

MDIChild::~MDIChild()
{
    // The widgets go first: a box that loses the focus while it is
    // destroyed must not reach a document that is already gone.
    m_address->disconnect(this);
    // Pages go before the tab widget that holds them; the other way round m_pages would still
    // point to deleted grids and boxes. The table and the history are left to the base destructor,
    // which runs after this body.
    clearPages();
    delete m_toolbar;
    delete m_pc;
}

void MDIChild::buildToolbar()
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
    // The spin box and the line edit inside it are both watched, because the user's clicks and
    // keys may land on either.
    m_address->installEventFilter(this);
    if (QLineEdit *text = m_address->findChild<QLineEdit *>())
        text->installEventFilter(this);
    // editingFinished comes on Enter and again when the focus leaves. The exchange uses the flag
    // up: Enter commits, and a mouse click elsewhere right after it finds the flag false and
    // commits nothing.
    connect(m_address, &QSpinBox::editingFinished, this, [this] {
        if (std::exchange(m_addressEntered, false))
            RxSpinEdit1Exit();
    });

    m_fileNotice = new QLabel(m_toolbar);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    m_fileNotice->setStyleSheet(QStringLiteral("QLabel { color: #a00000; margin-left: 12px; }"));
    // A widget in a toolbar is shown and hidden through the action that addWidget returns, not
    // through the widget itself, hence the extra pointer.
    m_fileNoticeAction = m_toolbar->addWidget(m_fileNotice);
    m_fileNoticeAction->setVisible(false);
}

void MDIChild::setFileNotice(const QString &text)
{
    m_fileNotice->setText(text);
    m_fileNoticeAction->setVisible(!text.isEmpty());
}

QString MDIChild::fileNotice() const
{
    return m_fileNotice->text();
}

QString MDIChild::fileName() const
{
    return m_document->fileName();
}

QString MDIChild::boardName() const
{
    return m_document->boardName();
}

// Existing grids are switched one by one; pages built later read m_selectMode in buildPage, so the
// mode survives a rebuild. The signal comes last, when every grid is already in the new mode.
void MDIChild::ToggleMode()
{
    m_selectMode = !m_selectMode;
    for (const Page &page : std::as_const(m_pages))
        page.grid->setSelectMode(m_selectMode);
    emit modeChanged(m_selectMode);
}

void MDIChild::ChangeModeActionExecute()
{
    ToggleMode();
}

// Throws all pages away and makes new ones, so grids, models and comment boxes fetched earlier are
// dangling after this call. Connectors from index kMaxPages on get no page.
void MDIChild::BuildPages()
{
    m_building = true;
    clearPages();
    m_boardBox->setText(m_document->boardName());
    {
        QSignalBlocker blocker(m_address);
        m_address->setValue(m_document->baseAddress());
    }
    const int count = qMin(m_document->connectorCount(), int(kMaxPages));
    for (int i = 0; i < count; ++i) {
        const Page page = buildPage(i);
        // Has to precede placeCursorOnFirstFreePin(i), which looks the page up in m_pages by that
        // index.
        m_pages.append(page);
        m_pc->addTab(page.box, tabCaption(m_document->connector(i)));
        // Every page has its cursor from the start, so that the view never
        // picks one of its own when it first gets the focus.
        placeCursorOnFirstFreePin(i);
    }
    m_building = false;
    syncTitle();
    // A table without connectors stops here, since first() and last() below need at least one
    // page.
    if (m_pages.isEmpty())
        return;
    // The table comes before the address box in the focus chain, so that an
    // activated window puts the focus into the table.
    for (int i = 1; i < m_pages.size(); ++i)
        setTabOrder(m_pages.at(i - 1).grid, m_pages.at(i).grid);
    setTabOrder(m_pages.last().grid, m_address);
    m_pc->setCurrentIndex(0);
    // Called by hand because setCurrentIndex(0) may emit nothing: the first tab added to an empty
    // tab widget is current already.
    pcChange();
    // A window rebuilt in the background must not take the focus from the
    // window the user works in.
    const QWidget *focus = QApplication::focusWidget();
    // In a window not yet visible setFocus only notes the grid, which then gets the focus when the
    // window is shown.
    if (!isVisible() || !focus || isInside(focus, this))
        m_pages.first().grid->setFocus();
}

// Builds the widgets for one connector but registers them nowhere; BuildPages adds the result to
// m_pages and to the tabs. Everything sits on content, which the box owns after setWidget, so
// deleting the box removes the whole page.
MDIChild::Page MDIChild::buildPage(int index)
{
    const Connector &connector = m_document->connector(index);
    const PageMetrics metrics = PageMetrics::forFont(font());
    const QString number = QString::number(index);
    Page page;

    page.box = new PageBox;
    page.box->setObjectName(QStringLiteral("sbx") + number);
    page.box->setFrameShape(QFrame::NoFrame);
    page.box->setWidgetResizable(false);
    auto *content = new QWidget;

    page.model = new ConnectorTableModel(m_document, index, content);
    page.grid = new PageGrid(page.model, metrics.rowPitch, content);
    PageGrid *grid = page.grid;
    grid->setObjectName(QStringLiteral("strgr") + number);
    // The label column keeps its designed width unless a label would not fit.
    int labelWidth = metrics.labelColumnWidth();
    const QFontMetrics fontMetrics(grid->font());
    // The widest label with its margin wins over the designed width. If the design gives 60 and
    // px(10) gives 10, a label of 45 leaves the column at 60 and one of 55 widens it to 65.
    for (const Pin &pin : connector.pins)
        labelWidth = qMax(labelWidth, fontMetrics.horizontalAdvance(pin.pinLabel) + metrics.px(10));
    grid->setColumnWidth(ConnectorTableModel::LabelColumn, labelWidth);
    grid->setColumnWidth(ConnectorTableModel::SignalColumn, metrics.signalColumnWidth());
    grid->setColumnWidth(ConnectorTableModel::AuxTextColumn, metrics.auxColumnWidth());
    // fullSize() is asked once, here, so a column width set after this line would not change the
    // room the grid gets.
    grid->setGeometry(QRect(QPoint(metrics.gridLeft(), metrics.gridTop()), grid->fullSize()));
    auto *delegate = new CellDelegate(grid);
    // The handler keeps the index and not the page, which is not in m_pages yet. The index stays
    // right because a change of structure replaces the page and this delegate with it.
    delegate->setRefusalHandler([this, index](const QModelIndex &cell, const QString &text,
                                              const QString &problem) {
        reportRefusedText(index, cell, text, problem);
    });
    grid->setItemDelegate(delegate);
    grid->setCellRule([this](PageGrid *g, const QModelIndex &target) {
        return StringGrid1SelectCell(g, target);
    });
    grid->setSelectMode(m_selectMode);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &position) { showPopup(grid, position); });

    if (connector.isPaint) {
        grid->setToolTip(QString::fromUtf8(kPaintHint));
        grid->setStatusTip(QString::fromUtf8(kPaintStatusHint));
        auto *sketch = new SketchColumn(connector, metrics.rowPitch, metrics.sketchColumnWidth(), content);
        // The sketch rows start where the grid's rows start, inside its frame.
        sketch->setGeometry(1, grid->y() + grid->frameWidth(), metrics.sketchWidth(),
                            connector.pinCount() * metrics.rowPitch);
    }

    page.comment = new QLineEdit(content);
    page.comment->setObjectName(QStringLiteral("edt") + number);
    // Only a first filling: when the box is opened, Edit1Enter replaces it with the comment of the
    // current pin.
    page.comment->setText(connector.name);
    page.comment->setGeometry(1, 0, metrics.commentWidth(), metrics.rowPitch - 2);
    page.comment->hide();
    page.comment->installEventFilter(this);

    // The grid goes under its siblings, so that the comment box can lie over its rows.
    grid->lower();
    // QRect::right() is the last pixel inside, so 4 leaves a margin of 3: a grid at x 100 and 300
    // wide ends at 399, and content becomes 403 wide where the grid needs 400.
    content->resize(grid->geometry().right() + 4, grid->geometry().bottom() + 4);
    page.box->setWidget(content);
    return page;
}

void MDIChild::clearPages()
{
    // m_pages is emptied before any tab goes. removeTab can emit currentChanged, and the slots it
    // reaches then find no page instead of one that is half deleted.
    const QVector<Page> pages = std::exchange(m_pages, {});
    for (const Page &page : pages) {
        // Without its filter a comment box that loses the focus while being destroyed no longer
        // reaches Edit1Exit, which would look for its page.
        page.comment->removeEventFilter(this);
        page.grid->retire();
        // removeTab only takes the box out of the tab widget and does not delete it; the delete
        // below does, with all that lies on it.
        m_pc->removeTab(m_pc->indexOf(page.box));
        delete page.box;
    }
}

int MDIChild::PageOfGrid(QTableView *grid) const
{
    if (!grid) {
        const int page = m_pc->currentIndex();
        // The range check matters while clearPages runs: tabs are still there, m_pages is already
        // empty, and the answer has to be -1.
        return page >= 0 && page < m_pages.size() ? page : -1;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).grid == grid)
            return i;
    }
    return -1;
}

QTableView *MDIChild::grid(int page) const
{
    return pageGrid(page);
}

PageGrid *MDIChild::pageGrid(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).grid : nullptr;
}

ConnectorTableModel *MDIChild::pageModel(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).model : nullptr;
}

QLineEdit *MDIChild::commentBox(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages.at(page).comment : nullptr;
}

PageGrid *MDIChild::focusedGrid() const
{
    // This is the window's own focusWidget(), not the application's: it still names the child that
    // last had the focus while another window is active. An open cell editor lies inside its grid
    // and so counts as the grid.
    const QWidget *focus = focusWidget();
    for (const Page &page : m_pages) {
        if (isInside(focus, page.grid))
            return page.grid;
    }
    return nullptr;
}

QLineEdit *MDIChild::inPlaceEditor() const
{
    const PageGrid *grid = pageGrid(PageOfGrid());
    return grid ? grid->inPlaceEditor() : nullptr;
}

QString MDIChild::CopyText(bool cut)
{
    QLineEdit *editor = inPlaceEditor();
    if (!editor || !editor->hasSelectedText())
        return QString();
    // Taken before del(), which removes the selection it is read from.
    const QString text = editor->selectedText();
    if (cut)
        editor->del();
    return text;
}

void MDIChild::PasteText(const QString &text)
{
    QLineEdit *editor = inPlaceEditor();
    PageGrid *grid = pageGrid(PageOfGrid());
    // An editor is opened only in edit mode and only on an editable cell. In the other cases
    // editor stays null and the text is dropped without a message.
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

// Gives the focused grid's page and its selected cells. Without a focused grid *page is the active
// page, not -1, so callers have to test the rectangle and not the page.
QRect MDIChild::blockTarget(int *page) const
{
    PageGrid *grid = focusedGrid();
    *page = PageOfGrid(grid);
    if (!grid || *page < 0)
        return QRect();
    QRect cells = grid->selectionRect();
    // The pin label column is never part of a block.
    if (!cells.isNull() && cells.left() < ConnectorTableModel::SignalColumn)
        cells.setLeft(ConnectorTableModel::SignalColumn);
    return cells;
}

bool MDIChild::CopyBlock(TextBlock &buffer, bool cut)
{
    int page = -1;
    const QRect cells = blockTarget(&page);
    if (!cells.isValid())
        return false;
    ConnectorTableModel *model = pageModel(page);
    // The texts are read before the cut below empties the cells; buffer is left untouched when
    // there was nothing to copy.
    buffer = model->readBlock(cells.top(), cells.left(), cells.height(), cells.width());
    // Emptying is a block write of empty texts, which passes the rows of
    // fixed pins by.
    DocumentUndo::Step step(m_undo, QStringLiteral("вырезание блока"));
    if (cut)
        model->writeBlock(cells.top(), cells.left(), TextBlock(cells.height(), cells.width()));
    return true;
}

bool MDIChild::PasteBlock(const TextBlock &buffer)
{
    int page = -1;
    const QRect cells = blockTarget(&page);
    if (cells.isNull())
        return false;
    m_document->setModified(true);
    QVector<ConnectorTableModel::RefusedCell> refused;
    {
        // The inner braces end the step before the message box can open, so the step covers the
        // block write and nothing else.
        DocumentUndo::Step step(m_undo, QStringLiteral("вставка блока"));
        refused = pageModel(page)->writeBlock(cells.top(), cells.left(), buffer);
    }
    if (refused.isEmpty())
        return true;
    const Connector &connector = m_document->connector(page);
    QStringList lines;
    lines << QStringLiteral("Разъём %1: не всё вставлено, в этих ячейках оставлен прежний текст:")
                     .arg(connector.name);
    // A refused cell's row counts from the top of the page and therefore indexes connector.pins
    // directly.
    for (const ConnectorTableModel::RefusedCell &cell : refused) {
        lines << QStringLiteral("контакт %1, %2: \"%3\" - %4")
                         .arg(connector.pins.at(cell.row).pinLabel,
                              cell.column == ConnectorTableModel::SignalColumn ? QStringLiteral("сигнал")
                                                                               : QStringLiteral("текст"),
                              cell.text, cell.problem);
    }
    Dialogs::error(this, lines.join(QLatin1Char('\n')));
    // Refused cells do not make the paste fail. False is kept for the case where no page grid had
    // the focus or a selection, so nothing was tried.
    return true;
}

void MDIChild::pcChange()
{
    PageGrid *grid = pageGrid(PageOfGrid());
    if (!grid)
        return;
    // The cursor goes back to the first free pin at each change of page; where it stood on that
    // page before is not kept.
    placeCursorOnFirstFreePin(PageOfGrid(grid));
    const QWidget *focus = QApplication::focusWidget();
    // The focus moves to the new grid only if it was somewhere in this window already, so a page
    // change in the background takes it from nobody.
    if (isInside(focus, this) && !isInside(focus, grid))
        grid->setFocus();
}

void MDIChild::showCell(int page, int row, int column)
{
    PageGrid *grid = pageGrid(page);
    if (!grid || row < 0 || row >= grid->pageModel()->rowCount())
        return;
    // The page is switched first, because that runs pcChange, which puts the cursor on the first
    // free pin and would undo the move made below.
    m_pc->setCurrentIndex(page);
    // With the flag up StringGrid1SelectCell accepts the cell as given and does not mark the
    // document as modified.
    m_movingSelection = true;
    grid->setCurrentIndex(grid->pageModel()->index(row, column));
    m_movingSelection = false;
    // The grid has no scroll bars of its own: its page scrolls.
    for (QWidget *parent = grid->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            // visualRect answers in viewport coordinates, while the scroll area needs those of its
            // content widget, hence the mapping. The margins are counted from the centre: a cell
            // 100 wide and 18 high asks for 50 to each side and 18 up and down, which is the cell
            // and half a row around it.
            const QRect cell = grid->visualRect(grid->currentIndex());
            const QPoint centre = grid->viewport()->mapTo(area->widget(), cell.center());
            area->ensureVisible(centre.x(), centre.y(), cell.width() / 2, cell.height());
            break;
        }
    }
    grid->setFocus();
}

void MDIChild::placeCursorOnFirstFreePin(int page)
{
    PageGrid *grid = m_pages.at(page).grid;
    const ConnectorTableModel *model = grid->pageModel();
    QModelIndex cell;
    // A pin with byteNo below 0 is fixed. With the values -1, -1, 3 the loop stops at row 2, as
    // the cell has become valid. A page without pins leaves it invalid, and then the grid gets no
    // current cell.
    for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row) {
        if (m_document->pin(page, row).byteNo >= 0)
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

// Decides where the cursor may go. Moves made by this class pass unchanged; a grid not in m_pages,
// being built or being removed, gets an invalid index. Any other accepted move marks the document
// as modified, so code that moves the cursor on its own has to raise m_movingSelection around the
// call.
QModelIndex MDIChild::StringGrid1SelectCell(PageGrid *grid, const QModelIndex &target)
{
    if (m_movingSelection)
        return target;
    if (PageOfGrid(grid) < 0)
        return QModelIndex();
    const QModelIndex cell = grid->resolveTarget(target);
    if (cell.isValid())
        m_document->setModified(true);
    return cell;
}

// Reached from editingFinished once noteAddressInput has seen the user in the box. The document is
// marked even if the value is the same as before.
void MDIChild::RxSpinEdit1Exit()
{
    m_document->setModified(true);
    m_document->SetBaseAddress(m_address->value());
}

void MDIChild::showPopup(PageGrid *grid, const QPoint &position)
{
    // For a scrolling view the requested position is relative to the viewport, so it is mapped
    // from there and not from the grid's outer corner.
    m_popup->popup(grid->viewport()->mapToGlobal(position));
}

void MDIChild::CommentActionExecute()
{
    const int page = PageOfGrid();
    if (page < 0)
        return;
    m_document->setModified(true);
    const Page &p = m_pages.at(page);
    const int row = p.grid->currentIndex().row();
    // Without a current row there is nothing to lay the box over, and the pin of a fixed row gets
    // no comment box.
    if (row < 0 || p.model->isFixedRow(row))
        return;
    // With the grid at y 20, a frame of 1 and a pitch of 18, row 3 starts at 20 + 1 + 54 = 75. The
    // box goes to 76 and is pitch - 2 = 16 high, which leaves one pixel of the row free above and
    // below.
    const int rowTop = p.grid->y() + p.grid->frameWidth() + row * p.grid->rowPitch();
    p.comment->move(p.comment->x(), rowTop + 1);
    p.comment->show();
    p.comment->raise();
    // The box is shown first so that it can take the focus at once. The reason given is one that
    // isFocusMoveWithinWindow lets through, so Edit1Enter loads the pin's comment.
    p.comment->setFocus(Qt::OtherFocusReason);
}

int MDIChild::pageOfCommentBox(QObject *box) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).comment == box)
            return i;
    }
    return -1;
}

bool MDIChild::eventFilter(QObject *watched, QEvent *event)
{
    // The parent test catches the line edit inside the spin box. The filter only watches: each
    // event goes on to the base class at the end.
    if (watched == m_address || watched->parent() == m_address)
        noteAddressInput(event);
    auto *box = qobject_cast<QLineEdit *>(watched);
    // The line edit inside the address box is watched too and passes the cast, so the lookup in
    // m_pages decides whether this is a comment box.
    if (box && pageOfCommentBox(box) >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (isFocusMoveWithinWindow(event))
                Edit1Enter(box);
            break;
        case QEvent::FocusOut:
            if (isFocusMoveWithinWindow(event))
                Edit1Exit(box);
            break;
        case QEvent::KeyRelease:
            Edit1KeyUp(box, static_cast<QKeyEvent *>(event)->key());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MDIChild::noteAddressInput(const QEvent *event)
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
    // A box that got the focus from Qt itself still counts as entered once the user types, clicks
    // or turns the wheel in it.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_addressEntered = true;
        break;
    default:
        break;
    }
}

void MDIChild::Edit1Enter(QLineEdit *box)
{
    const int page = pageOfCommentBox(box);
    m_document->setModified(true);
    const int row = m_pages.at(page).grid->currentIndex().row();
    if (row >= 0)
        box->setText(m_document->pin(page, row).comment);
}

// Stores the comment and hides the box, both when the focus leaves and on Enter. The comment goes
// to the grid's current row; on a mouse click Qt moves the focus before it delivers the press, so
// that is still the row the box was opened for.
void MDIChild::Edit1Exit(QLineEdit *box)
{
    // Hiding the box moves the focus away from it, which comes back here.
    if (m_leavingComment)
        return;
    m_leavingComment = true;
    const int page = pageOfCommentBox(box);
    const Page &p = m_pages.at(page);
    m_document->setModified(true);
    const int row = p.grid->currentIndex().row();
    if (row >= 0 && box->isVisible()) {
        QByteArray encoded;
        QString problem;
        // Only the verdict of encode is used, the bytes are dropped: a text that cannot be encoded
        // is reported and the old comment stays.
        if (LineFile::encode(box->text(), &encoded, &problem))
            m_document->setComment(page, row, box->text());
        else
            reportRefusedText(page, QModelIndex(), box->text(), problem);
    }
    // After Enter the box still has the focus and hands it to the grid. When the focus has already
    // gone elsewhere, it is left there.
    if (box->hasFocus())
        p.grid->setFocus(Qt::OtherFocusReason);
    box->hide();
    m_leavingComment = false;
}

void MDIChild::Edit1KeyUp(QLineEdit *box, int key)
{
    m_document->setModified(true);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Edit1Exit(box);
}

void MDIChild::reportRefusedText(int page, const QModelIndex &index, const QString &text,
                                 const QString &problem)
{
    const Connector &connector = m_document->connector(page);
    QString where = QStringLiteral("Разъём %1").arg(connector.name);
    if (index.isValid()) {
        where += QStringLiteral(", контакт %1, %2")
                         .arg(connector.pins.at(index.row()).pinLabel,
                              index.column() == ConnectorTableModel::SignalColumn
                                      ? QStringLiteral("сигнал")
                                      : QStringLiteral("текст"));
    } else {
        where += QStringLiteral(", комментарий");
    }
    const QString message = QStringLiteral("%1: \"%2\" не принято, оставлен прежний текст.\n%3")
                                    .arg(where, text, problem);
    // Shown once the editor has closed: a message box that took the focus
    // from an open editor would make it commit, and refuse, once more.
    if (message == m_pendingRefusal)
        return;
    m_pendingRefusal = message;
    // Passing this as the context drops the call if the window is deleted before the timer fires.
    QTimer::singleShot(0, this, [this, message] {
        Dialogs::error(this, message);
        m_pendingRefusal.clear();
    });
}

QUndoStack *MDIChild::undoStack() const
{
    return m_undo->stack();
}

void MDIChild::commitEditors()
{
    for (const Page &page : std::as_const(m_pages))
        page.grid->commitEditor();
}

void MDIChild::Undo()
{
    // The commit comes first, so that the history works on a table that already holds what was
    // typed.
    commitEditors();
    m_undo->stack()->undo();
}

void MDIChild::Redo()
{
    commitEditors();
    m_undo->stack()->redo();
}

// A runner that has been set takes the place of exec() and has to return the same kind of result
// code, as ImportPageActionExecute compares it with Accepted.
int MDIChild::runModal(QDialog *dialog)
{
    return m_modalRunner ? m_modalRunner(dialog) : dialog->exec();
}

QString MDIChild::documentFolder() const
{
    // An empty name or one with NONAME in it counts as not saved yet and gives an empty folder;
    // /data/a.st gives /data.
    const QString path = m_document->fileName();
    return path.isEmpty() || path.contains(QLatin1String("NONAME")) ? QString()
                                                                      : QFileInfo(path).absolutePath();
}

void MDIChild::ExportPageActionExecute()
{
    const int page = PageOfGrid();
    if (page < 0)
        return;
    // The export reads the table, not the editors, so typed text has to be there first.
    commitEditors();
    const QString path = Dialogs::instance().getSaveFileName(
            this, QStringLiteral("Экспорт страницы в CSV"), documentFolder(),
            QStringLiteral("Таблицы CSV (*.csv)"), QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!CsvExport::write(path, *m_document, page, CsvExport::Options(), &error))
        Dialogs::error(this, error);
    else
        StatusNote::show(this, QStringLiteral("Страница %1 записана в CSV: %2")
                                       .arg(m_document->connector(page).name, path));
}

void MDIChild::ImportPageActionExecute()
{
    const int page = PageOfGrid();
    if (page < 0)
        return;
    // The preview compares with what the cells hold, typing included.
    commitEditors();
    const QString path = Dialogs::instance().getOpenFileName(
            this, QStringLiteral("Импорт страницы из CSV"), documentFolder(),
            QStringLiteral("Таблицы CSV (*.csv)"), QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    CsvImportPreview preview;
    QString error;
    if (!CsvImport::preview(path, *m_document, page, &preview, &error)) {
        Dialogs::error(this, error);
        return;
    }
    // Up to here the table has only been compared with the file. The changes wait in preview, and
    // leaving the dialog in any way but accepting it drops them.
    CsvImportDialog dialog(preview, m_document->connector(page).name, this);
    if (runModal(&dialog) != QDialog::Accepted)
        return;
    // Opened after the dialog has closed, so the undo step holds the imported changes and nothing
    // else.
    DocumentUndo::Step step(m_undo, QStringLiteral("импорт из CSV"));
    CsvImport::apply(m_document, preview);
}

bool MDIChild::save()
{
    QString path = m_document->fileName();
    // A table without a real name has to get one first; cancelling that question returns false, as
    // a failed write does.
    if (path.isEmpty() || path.contains(QLatin1String("NONAME"))) {
        path = Dialogs::instance().getSaveFileName(this, QStringLiteral("Сохранение файла сигналов"),
                                                   QString(),
                                                   QStringLiteral("Signal table files (*.st);;All Files  (*)"),
                                                   QStringLiteral(".st"));
        if (path.isEmpty())
            return false;
    }
    QString error;
    if (!SignalTableFile::write(path, m_document, &error)) {
        Dialogs::error(this, error);
        return false;
    }
    setWindowTitle(m_document->fileName());
    StatusNote::show(this, StatusNote::savedNote(m_document->fileName()));
    return true;
}

bool MDIChild::FormCloseQuery()
{
    // What is still in an in-place editor belongs to the document.
    for (const Page &page : std::as_const(m_pages))
        page.grid->commitEditor();
    // Asked after the commit above, which may be the very thing that modifies the document.
    if (!m_document->isModified())
        return true;
    const QMessageBox::StandardButton answer =
            Dialogs::instance().ask(this, QStringLiteral(" Сохранить?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                    QMessageBox::Warning);
    switch (answer) {
    case QMessageBox::Yes:
        // A cancelled or failed save keeps the window, and the changes, open.
        return m_saveHandler ? m_saveHandler(this) : save();
    case QMessageBox::No:
        return true;
    // Cancel, like any answer other than Yes or No, keeps the window open.
    default:
        return false;
    }
}

void MDIChild::closeEvent(QCloseEvent *event)
{
    // Accepting also deletes the window, because WA_DeleteOnClose is set; ignoring leaves it as it
    // was.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void MDIChild::syncTitle()
{
    // A table without a file name leaves the present title alone instead of blanking it.
    if (!m_document->fileName().isEmpty())
        setWindowTitle(m_document->fileName());
}

// Room is made for 10 to 20 rows, following the longest page: 4 pins give 10 rows, 15 give 15 and
// 40 give 20, the rest being reached by scrolling. The width never falls below what the toolbar
// needs. The answer changes when the pages are rebuilt.
QSize MDIChild::sizeHint() const
{
    const PageMetrics metrics = PageMetrics::forFont(font());
    int rows = 10;
    for (int i = 0; i < m_pages.size(); ++i)
        rows = qMax(rows, m_pages.at(i).model->rowCount());
    const int width = metrics.gridLeft() + metrics.px(437) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    const int height = m_toolbar->sizeHint().height() + m_pc->tabBar()->sizeHint().height()
            + qMin(rows, 20) * metrics.rowPitch + 16;
    return QSize(qMax(width, m_toolbar->sizeHint().width()), height);
}
