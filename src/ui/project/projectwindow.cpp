#include "ui/project/projectwindow.h"

#include "core/project/boardrowsmodel.h"
#include "core/project/projectfile.h"
#include "ui/common/dialogs.h"
#include "ui/common/windowprompt.h"
#include "ui/project/boardfileedit.h"
#include "ui/project/projectdocument.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

const QString kBrowseTitle = QStringLiteral("Имя файла платы");
// Two filters, signal tables and all files; Qt shows each description
// followed by its pattern, so "(*.*)" in the first description is text.
const QString kBrowseFilter = QStringLiteral("Файлы плат(*.*) (*.st);;Все файлы (*.*) (*.*)");
const QString kGridHint = QStringLiteral("Ctrl+Del  -  удалить строку(плату)");

// The window was designed for a font whose line is 13 pixels high; every
// designed size grows with the font actually used.
constexpr double kDesignLineHeight = 13.0;
constexpr int kColumnWidths[3] = { 64, 160, 64 };
constexpr int kBoardListWidth = 137;
constexpr int kEditWidth = 337;
constexpr int kVisibleRows = 4;

// A cell typed into is one step of the project's history; the address
// cell takes only what an address can be, key by key.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(ProjectDocument *document, Project::Grid grid, QObject *parent)
        : QStyledItemDelegate(parent),
          m_document(document),
          m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && index.column() == BoardRowsModel::AddressColumn) {
            const QString digits = QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(Project::kAddressDigits);
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(digits), line));
            line->setToolTip(QStringLiteral("Шестнадцатеричное число от 0 до %1")
                                     .arg(QString(Project::kAddressDigits, QLatin1Char('F'))));
        }
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        m_document->setCell(m_grid, index.row(), index.column(), editor->property(property).toString());
    }

private:
    ProjectDocument *m_document;
    Project::Grid m_grid;
};

} // namespace

ProjectWindow::ProjectWindow(ProjectDocument *document, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      m_document(document),
      m_project(document->project())
{
    setObjectName(QStringLiteral("Project"));
    setWindowTitle(QStringLiteral("Проект"));

    m_machineNameLabel = new QLabel(QStringLiteral("Название станка"), this);
    m_machineNameLabel->setObjectName(QStringLiteral("Label2"));
    m_machineNameEdit = new QLineEdit(this);
    m_machineNameEdit->setObjectName(QStringLiteral("Edit1"));
    m_machineNameLabel->setBuddy(m_machineNameEdit);
    // A name typed is the project's as soon as the user leaves the field
    // (or presses Enter): showing the window again must not throw it away.
    connect(m_machineNameEdit, &QLineEdit::editingFinished, this, &ProjectWindow::takeMachineName);
    // Its own typing it undoes itself; the project's steps only when it has
    // nothing of its own left to undo.
    m_machineNameEdit->installEventFilter(this);

    m_grids[Project::RackGrid] = makeGrid(Project::RackGrid, QStringLiteral("sg1"));
    m_canLabel = new QLabel(QStringLiteral("CAN"), this);
    m_canLabel->setObjectName(QStringLiteral("Label1"));
    m_grids[Project::CanGrid] = makeGrid(Project::CanGrid, QStringLiteral("sg2"));

    m_boardList = new QListWidget(this);
    m_boardList->setObjectName(QStringLiteral("lbPL"));
    m_boardList->setDragEnabled(true);
    m_boardList->setDragDropMode(QAbstractItemView::DragOnly);
    // A move would take the board type out of the list.
    m_boardList->setDefaultDropAction(Qt::CopyAction);
    m_boardList->installEventFilter(this);

    for (const Project::Grid grid : { Project::RackGrid, Project::CanGrid }) {
        auto *edit = new BoardFileEdit(this);
        edit->setObjectName(grid == Project::RackGrid ? QStringLiteral("fne1") : QStringLiteral("fne2"));
        edit->hide();
        connect(edit, &BoardFileEdit::browseRequested, this, [this, grid] { browse(grid); });
        connect(edit, &BoardFileEdit::exited, edit, &QWidget::hide);
        m_fileEdits[grid] = edit;
    }

    auto *machine = new QHBoxLayout;
    machine->addWidget(m_machineNameLabel);
    machine->addWidget(m_machineNameEdit, 1);

    auto *grids = new QVBoxLayout;
    grids->addWidget(rackGrid(), 1);
    grids->addWidget(m_canLabel);
    grids->addWidget(canGrid(), 1);

    auto *boards = new QHBoxLayout;
    boards->addLayout(grids, 1);
    boards->addWidget(m_boardList);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(machine);
    layout->addLayout(boards, 1);
    m_fileNotice = new QLabel(this);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    m_fileNotice->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    m_fileNotice->hide();
    layout->addWidget(m_fileNotice);
    applyMetrics();
    // It opens at its designed size and may be made larger: the grids and
    // the board list grow with it.
    resize(minimumSizeHint());

    connect(m_project, &Project::kindChanged, this, &ProjectWindow::showKind);
    connect(m_project, &Project::projectFileChanged, this, &ProjectWindow::setProjectTitle);
    connect(m_project, &Project::projectReplaced, this,
            [this] { m_machineNameEdit->setText(m_project->machineName()); });
    connect(document, &ProjectDocument::machineNameChanged, this, [this](const QString &name) {
        if (m_machineNameEdit->text() != name)
            m_machineNameEdit->setText(name);
    });
    connect(document, &ProjectDocument::rowStepped, this, &ProjectWindow::showSteppedRow);
    showKind(m_project->projectKind());
}

ProjectWindow::~ProjectWindow()
{
    // Closing the window moves the focus out of the name field, which ends
    // its editing; by then this window is half destroyed.
    disconnect(m_machineNameEdit, nullptr, this, nullptr);
}

QTableView *ProjectWindow::makeGrid(Project::Grid grid, const QString &name)
{
    auto *view = new QTableView(this);
    view->setObjectName(name);
    m_models[grid] = m_document->model(grid);
    view->setModel(m_models[grid]);
    view->setItemDelegate(new CellDelegate(m_document, grid, view));
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A wider window gives its room to the file names.
    view->horizontalHeader()->setSectionResizeMode(BoardRowsModel::FileNameColumn, QHeaderView::Stretch);
    view->horizontalHeader()->setHighlightSections(false);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A long path keeps its start and the file name at its end; the
    // tooltip shows it whole.
    view->setTextElideMode(Qt::ElideMiddle);
    view->setWordWrap(false);
    // A double-click opens a board or the file-name editor; cells are
    // typed into directly.
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    view->setToolTip(kGridHint);
    view->setStatusTip(kGridHint);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDropIndicatorShown(false);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this, grid] { openGridRow(grid); });
    return view;
}

void ProjectWindow::applyMetrics()
{
    const QFontMetrics metrics(font());
    const double scale = qMax(1.0, metrics.height() / kDesignLineHeight);
    const int rowHeight = metrics.height() + 8;
    for (QTableView *view : m_grids) {
        QHeaderView *header = view->horizontalHeader();
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
        int columns = 0;
        for (int column = 0; column < 3; ++column) {
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            const int width =
                    qMax(int(kColumnWidths[column] * scale), header->fontMetrics().horizontalAdvance(title) + margin);
            view->setColumnWidth(column, width);
            columns += width;
        }
        const int frame = 2 * view->frameWidth();
        // Room for the vertical scroll bar, which appears with the fifth row,
        // so that it never hides part of a column.
        const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        view->setMinimumSize(columns + frame + scrollBar,
                             header->sizeHint().height() + kVisibleRows * rowHeight + frame);
    }
    m_machineNameEdit->setMinimumWidth(int(kEditWidth * scale) - m_machineNameLabel->sizeHint().width());
    m_boardList->setMinimumWidth(int(kBoardListWidth * scale));
    // The list is at least as high as both grids, so the window keeps its
    // size whichever grids the project kind shows.
    m_boardList->setMinimumHeight(2 * rackGrid()->minimumHeight() + m_canLabel->sizeHint().height() + 2 * 6);
}

QSize ProjectWindow::contentSize()
{
    // Measured on the grids as laid out at the window's present size.
    layout()->activate();
    // The grids share the height that the window has beyond its designed
    // size equally, so each must get what the fullest one lacks.
    int missingHeight = 0;
    int missingWidth = 0;
    int shown = 0;
    for (const QTableView *view : m_grids) {
        if (!view->isVisibleTo(this))
            continue;
        ++shown;
        const int rows = view->model()->rowCount();
        const int height = view->horizontalHeader()->sizeHint().height()
                + rows * view->verticalHeader()->defaultSectionSize() + 2 * view->frameWidth();
        missingHeight = qMax(missingHeight, height - view->minimumHeight());
        int fileName = 0;
        for (int row = 0; row < rows; ++row) {
            const QString text = view->model()->index(row, BoardRowsModel::FileNameColumn).data().toString();
            fileName = qMax(fileName, view->fontMetrics().horizontalAdvance(text) + 12);
        }
        // The file name column stretches over what the others leave.
        const int fileColumn = view->width() - 2 * view->frameWidth()
                - view->columnWidth(BoardRowsModel::BoardNameColumn) - view->columnWidth(BoardRowsModel::AddressColumn)
                - view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        missingWidth = qMax(missingWidth, fileName - fileColumn);
    }
    const QSize designed = minimumSizeHint();
    return QSize(width() + missingWidth, designed.height() + shown * missingHeight).expandedTo(designed);
}

void ProjectWindow::setBoardNames(const QStringList &names)
{
    m_boardList->clear();
    m_boardList->addItems(names);
}

void ProjectWindow::setLastFileName(Project::Grid grid, const QString &fileName)
{
    m_lastFileNames[grid] = fileName;
}

void ProjectWindow::showKind(int kind)
{
    const bool withCan = kind == Project::RackAndCan;
    m_canLabel->setVisible(withCan);
    canGrid()->setVisible(withCan);
    if (!withCan)
        canFileEdit()->hide();
}

void ProjectWindow::setFileNotice(const QString &text)
{
    m_fileNotice->setText(text);
    m_fileNotice->setVisible(!text.isEmpty());
}

QString ProjectWindow::fileNotice() const
{
    return m_fileNotice->text();
}

bool ProjectWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Coming back from our own dialog is no new activation: what was
        // typed meanwhile stays.
        if (m_backFromOwnDialog)
            m_backFromOwnDialog = false;
        else
            refreshFromProject();
        break;
    case QEvent::WindowDeactivate:
        hideOnDeactivation();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ProjectWindow::setProjectTitle(const QString &file)
{
    // A "[*]" of the name itself is doubled, so that Qt shows it as it is.
    QString title = file;
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(title + QLatin1String("[*]"));
}

void ProjectWindow::takeMachineName()
{
    m_document->setMachineName(m_machineNameEdit->text());
}

QUndoStack *ProjectWindow::undoStack() const
{
    return m_document->undoStack();
}

void ProjectWindow::showSteppedRow(Project::Grid grid, int row)
{
    QTableView *view = m_grids[grid];
    const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
    view->setCurrentIndex(m_models[grid]->index(row, column));
}

bool ProjectWindow::takeUndoKey(QObject *watched, QKeyEvent *key)
{
    // Redo has both its usual keys on every system, as in the main window.
    const QKeySequence pressed(key->keyCombination());
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo) || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)
            || pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (!undo && !redo)
        return false;
    if (watched == m_machineNameEdit
        && (undo ? m_machineNameEdit->isUndoAvailable() : m_machineNameEdit->isRedoAvailable()))
        return false;
    key->accept();
    if (key->type() == QEvent::KeyPress) {
        if (undo)
            m_document->undoStack()->undo();
        else
            m_document->undoStack()->redo();
    }
    return true;
}

void ProjectWindow::refreshFromProject()
{
    // The grid headers come from the models and cannot be edited, so they
    // need no rewriting here.
    if (m_boardList->count() > 0)
        m_boardList->setCurrentRow(0);
    m_machineNameEdit->setText(m_project->machineName());
}

void ProjectWindow::hideOnDeactivation()
{
    if (m_ownDialogs > 0 || opened(QApplication::activeWindow())) {
        m_backFromOwnDialog = true;
        return;
    }
    hide();
}

bool ProjectWindow::opened(const QWidget *window) const
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w == this)
            return window != this;
    }
    return false;
}

void ProjectWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void ProjectWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_backFromOwnDialog = false;
    // An editor left open belongs to a double-click that is over now.
    for (BoardFileEdit *edit : m_fileEdits)
        edit->hide();
    emit visibilityChanged(false);
}

int ProjectWindow::gridIndexOf(const QObject *object) const
{
    for (int g = 0; g < 2; ++g) {
        if (object == m_grids[g] || object == m_grids[g]->viewport())
            return g;
    }
    return -1;
}

bool ProjectWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The project's undo and redo, also where a window around it has the
    // same keys for its documents.
    const int g = gridIndexOf(watched);
    const bool keyTarget = watched == m_machineNameEdit || watched == m_boardList || (g >= 0 && watched == m_grids[g]);
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && keyTarget
        && takeUndoKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (g < 0)
        return QWidget::eventFilter(watched, event);
    QTableView *view = m_grids[g];
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (acceptsDrag(drag->source())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (dropBoard(view, drop->source())) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == view && !key->isAutoRepeat() && key->key() == Qt::Key_Delete
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            removeCurrentRow(view);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ProjectWindow::acceptsDrag(QObject *source) const
{
    return source && source == m_boardList;
}

bool ProjectWindow::dropBoard(QTableView *grid, QObject *source)
{
    const int g = gridIndexOf(grid);
    const QListWidgetItem *item = m_boardList->currentItem();
    if (g < 0 || !acceptsDrag(source) || !item)
        return false;
    m_document->dropBoard(Project::Grid(g), item->text());
    return true;
}

void ProjectWindow::removeCurrentRow(QTableView *grid)
{
    const int g = gridIndexOf(grid);
    const QModelIndex current = grid->currentIndex();
    if (g < 0 || !current.isValid())
        return;
    m_document->removeRow(Project::Grid(g), current.row());
}

void ProjectWindow::openGridRow(Project::Grid grid)
{
    const QModelIndex current = m_grids[grid]->currentIndex();
    if (!current.isValid())
        return;
    const BoardRow row = m_project->rows(grid).at(current.row());
    switch (current.column()) {
    case BoardRowsModel::BoardNameColumn: {
        int address = 0;
        if (!row.address.isEmpty()) {
            const OwnDialog own(this);
            WindowPrompt prompt(this);
            address = Project::parseHexAddress(row.address.toUpper(), &prompt);
        }
        takeMachineName();
        emit boardOpenRequested(row.boardName, address, row.fileName);
        break;
    }
    case BoardRowsModel::FileNameColumn:
        showFileEdit(grid);
        break;
    default:
        // The address is typed into the cell.
        break;
    }
}

void ProjectWindow::showFileEdit(Project::Grid grid)
{
    BoardFileEdit *edit = m_fileEdits[grid];
    const QTableView *view = m_grids[grid];
    edit->setFileName(QString());
    edit->setGeometry(view->x(), view->y(), view->width(), edit->sizeHint().height());
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void ProjectWindow::browse(Project::Grid grid)
{
    QString chosen;
    {
        const OwnDialog own(this);
        chosen = Dialogs::instance().getOpenFileName(this, kBrowseTitle, m_lastFileNames[grid], kBrowseFilter,
                                                     QString());
    }
    afterDialog(grid, chosen);
}

void ProjectWindow::afterDialog(Project::Grid grid, const QString &name)
{
    if (name.isEmpty())
        return;
    const QString fileName = BoardRowsModel::stFileName(name);
    QTableView *view = m_grids[grid];
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    if (!m_document->setCell(grid, row, BoardRowsModel::FileNameColumn, fileName)) {
        const OwnDialog own(this);
        Dialogs::error(this,
                       QStringLiteral("%1: %2").arg(
                               fileName, ProjectFile::cellTextProblem(BoardRowsModel::FileNameColumn, fileName)));
        return;
    }
    m_fileEdits[grid]->setFileName(fileName);
    m_lastFileNames[grid] = fileName;
    emit lastFileNameChanged(grid, fileName);
    m_fileEdits[grid]->hide();
    view->setFocus(Qt::OtherFocusReason);
}
