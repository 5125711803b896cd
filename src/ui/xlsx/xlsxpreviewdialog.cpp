/*
 * Builds a modal summary of a workbook import from a ready-made preview and a list of conflicts,
 * and changes no project data itself. The constructor composes a summary line, then creates each
 * view and calls the matching fill method, so a fill method may rely on its widget existing. The
 * conflict and refusal tables are created only when there is something to list; otherwise their
 * pointers stay null. The buttons end the dialog through accept() or reject(), and a flag records
 * whether only the accepted rows were asked for.
 */
#include "ui/xlsx/xlsxpreviewdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sums the edits of all boards, so the summary can name cells and tables separately: two boards
// with 3 and 4 edits give 7. Without boards the result is 0.
int editCount(const XlsxImportPreview &preview)
{
    int count = 0;
    for (const XlsxBoardImport &board : preview.boards)
        count += board.edits.size();
    return count;
}

} // namespace

// Both arguments are read only while the constructor runs: their texts are copied into the widgets
// and no reference to them is kept.
XlsxPreviewDialog::XlsxPreviewDialog(const XlsxImportPreview &preview, const QVector<XlsxConflict> &conflicts,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("XlsxPreviewDialog"));
    setWindowTitle(QStringLiteral("Импорт из Excel"));
    // Within the screen, whatever its scale: the buttons must stay in reach.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // boundedTo takes the smaller value for width and height separately. An available area of
    // 1280x560 allows 1152x504, so the dialog opens at 760x504. Without a screen there is no limit
    // to apply and the full size is used.
    resize(screen ? QSize(760, 520).boundedTo(screen->availableGeometry().size() * 9 / 10) : QSize(760, 520));
    auto *layout = new QVBoxLayout(this);

    const QString file = QFileInfo(preview.fileName).fileName();
    QString summary = preview.hasChanges() ? QStringLiteral("Книга %1 изменит ячеек: %2 в таблицах: %3.")
                                                     .arg(file)
                                                     .arg(editCount(preview))
                                                     .arg(preview.boards.size())
                                           : QStringLiteral("Книга %1 ничего не меняет в проекте.").arg(file);
    // Refusals and conflicts each add a sentence of their own, independently, so a workbook can
    // show the first part alone, either addition, or both.
    if (!preview.refusals.isEmpty())
        summary += QStringLiteral(" Не принято ячеек: %1, поэтому книга не применяется; можно применить только "
                                  "принятые строки.")
                           .arg(preview.refusals.size());
    if (!conflicts.isEmpty())
        summary +=
                QStringLiteral(" Импорт заменит несохранённые правки в открытых таблицах: %1.").arg(conflicts.size());
    auto *label = new QLabel(summary, this);
    // The summary can grow to three sentences; without wrapping it would force the dialog to the
    // width of one long line.
    label->setWordWrap(true);
    layout->addWidget(label);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    // A widget created with the splitter as parent becomes its next pane, so the order of creation
    // is the order on screen: changes, then conflicts if there are some, then refusals.
    m_changes = new QTreeWidget(splitter);
    m_changes->setObjectName(QStringLiteral("changes"));
    m_changes->setHeaderLabels({ QStringLiteral("Что изменится") });
    fillChanges(preview);
    if (!conflicts.isEmpty()) {
        auto *conflictBox = new QWidget(splitter);
        auto *conflictLayout = new QVBoxLayout(conflictBox);
        // The box exists only to keep the caption with its table in one pane; without margins the
        // table lines up with the tree above it.
        conflictLayout->setContentsMargins(0, 0, 0, 0);
        conflictLayout->addWidget(
                new QLabel(QStringLiteral("Несохранённые правки, которые импорт заменит:"), conflictBox));
        m_conflicts = new QTableWidget(conflictBox);
        m_conflicts->setObjectName(QStringLiteral("conflicts"));
        fillConflicts(conflicts);
        conflictLayout->addWidget(m_conflicts);
    }
    if (!preview.refusals.isEmpty()) {
        auto *refusedBox = new QWidget(splitter);
        auto *refusedLayout = new QVBoxLayout(refusedBox);
        refusedLayout->setContentsMargins(0, 0, 0, 0);
        refusedLayout->addWidget(new QLabel(QStringLiteral("Не будет загружено:"), refusedBox));
        m_refusals = new QTableWidget(refusedBox);
        m_refusals->setObjectName(QStringLiteral("refusals"));
        fillRefusals(preview);
        refusedLayout->addWidget(m_refusals);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
    }
    layout->addWidget(splitter, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    // A single refused cell disables this button even when other cells would change; a preview
    // with neither changes nor refusals disables it as well.
    m_apply->setEnabled(preview.hasChanges() && preview.refusals.isEmpty());
    if (!preview.refusals.isEmpty()) {
        m_applyAccepted =
                buttons->addButton(QStringLiteral("Применить только принятые строки"), QDialogButtonBox::AcceptRole);
        // Refusals alone are not enough: if every cell was refused, no accepted row is left to
        // apply and this button stays disabled too.
        m_applyAccepted->setEnabled(preview.hasChanges());
        // Both accepting buttons lead to the same accept(), so the dialog's result code cannot
        // tell them apart. The flag keeps the difference for appliesAcceptedRowsOnly().
        connect(m_applyAccepted, &QPushButton::clicked, this, [this] { m_acceptedRowsOnly = true; });
    }
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Calls XlsxImport::describe() once per board, with a preview holding just that board, so it is
// known which lines belong to which tree item.
void XlsxPreviewDialog::fillChanges(const XlsxImportPreview &preview)
{
    // One line per change in the words of the command line's preview, under
    // a line per board.
    XlsxImportPreview one;
    for (const XlsxBoardImport &board : preview.boards) {
        one.boards = { board };
        QStringList lines = XlsxImport::describe(one);
        // The first line becomes the board's heading without its last character. takeFirst() also
        // removes it from the list, so the loop below adds only the changes; it needs describe()
        // to return at least one line for a board.
        auto *boardItem = new QTreeWidgetItem(m_changes, { lines.takeFirst().chopped(1) });
        for (const QString &line : lines)
            new QTreeWidgetItem(boardItem, { line.trimmed() });
    }
    // Expanding affects only items already in the tree, so this has to follow the loop.
    m_changes->expandAll();
    m_changes->setRootIsDecorated(true);
}

void XlsxPreviewDialog::fillConflicts(const QVector<XlsxConflict> &conflicts)
{
    // The table is there to be read: typing into it would change only the shown text, not the
    // import.
    m_conflicts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_conflicts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_conflicts->verticalHeader()->hide();
    m_conflicts->setColumnCount(5);
    m_conflicts->setHorizontalHeaderLabels({ QStringLiteral("Таблица"), QStringLiteral("Ячейка"),
                                             QStringLiteral("Файл"), QStringLiteral("Окно"), QStringLiteral("Книга") });
    // setItem() needs an existing row and column, so both counts are set before the cells are
    // filled.
    m_conflicts->setRowCount(conflicts.size());
    for (int i = 0; i < conflicts.size(); ++i) {
        const XlsxConflict &conflict = conflicts.at(i);
        // The order here must match the header labels, since the index in this list is used as the
        // column.
        const QStringList cells = { QFileInfo(conflict.fileName).fileName(), conflict.cell, conflict.fileText,
                                    conflict.windowText, conflict.workbookText };
        for (int c = 0; c < cells.size(); ++c)
            m_conflicts->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // The widths are measured from the contents, so this comes after the rows are filled; the last
    // column then takes the space left over.
    m_conflicts->resizeColumnsToContents();
    m_conflicts->horizontalHeader()->setStretchLastSection(true);
}

void XlsxPreviewDialog::fillRefusals(const XlsxImportPreview &preview)
{
    m_refusals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_refusals->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_refusals->verticalHeader()->hide();
    m_refusals->setColumnCount(3);
    m_refusals->setHorizontalHeaderLabels(
            { QStringLiteral("Лист"), QStringLiteral("Ячейка"), QStringLiteral("Причина") });
    // As in fillConflicts(), the rows must exist before setItem() puts items into them.
    m_refusals->setRowCount(preview.refusals.size());
    for (int i = 0; i < preview.refusals.size(); ++i) {
        const XlsxRefusal &refusal = preview.refusals.at(i);
        // One entry per header label, in the same order; the reason stands last, so the stretched
        // column gives it the most room.
        const QStringList cells = { refusal.sheet, refusal.cell, refusal.reason };
        for (int c = 0; c < cells.size(); ++c)
            m_refusals->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    m_refusals->resizeColumnsToContents();
    m_refusals->horizontalHeader()->setStretchLastSection(true);
}
