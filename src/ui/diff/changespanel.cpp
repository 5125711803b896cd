/*
 * Builds the dock's widgets once and refills them for each comparison. showTable and showProject
 * both go through fill, which clears the tree and makes its lines anew from the Comparison it is
 * given. No reference to that Comparison is kept: a line holds just its change's index, in the
 * item data of the first column. The index therefore has meaning for the comparison shown last,
 * and whoever receives changeActivated has to look it up there.
 */
#include "ui/diff/changespanel.h"

#include "ui/common/dockplacement.h"
#include "ui/diff/changetints.h"

#include "core/diff/changereport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString withoutColon(QString text)
{
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The board's name alone does not decide: two places with equal names but different grid rows
// count as two boards and get a heading each.
bool sameBoard(const ChangePlace &a, const ChangePlace &b)
{
    return a.board == b.board && a.grid == b.grid && a.gridRow == b.gridRow;
}

QTreeWidgetItem *groupItem(const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(ChangesPanel::ChangeColumn, text);
    // An item without this data would read as 0 through toInt(), which is the index of the first
    // change, so lines that stand for no change must store -1.
    item->setData(ChangesPanel::KindColumn, ChangesPanel::kChangeRole, -1);
    QFont font = item->font(ChangesPanel::ChangeColumn);
    font.setBold(true);
    item->setFont(ChangesPanel::KindColumn, font);
    item->setFont(ChangesPanel::ChangeColumn, font);
    return item;
}

} // namespace

ChangesPanel::ChangesPanel(QMainWindow *host)
    : QDockWidget(QStringLiteral("Изменения"), host),
      m_host(host)
{
    setObjectName(QStringLiteral("ChangesPanel"));
    setWidget(buildContents());
    host->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

QWidget *ChangesPanel::buildContents()
{
    auto *contents = new QWidget(this);
    m_summary = new QLabel(contents);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem = new QLabel(contents);
    m_problem->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    m_print = new QPushButton(QStringLiteral("Печать изменённых листов"), contents);
    m_print->setToolTip(QStringLiteral("Напечатать листы документации, которые изменились, с листом изменений"));
    m_pdf = new QPushButton(QStringLiteral("Изменённые листы в PDF..."), contents);
    m_pdf->setToolTip(QStringLiteral("Записать листы документации, которые изменились, в файл PDF"));
    m_close = new QPushButton(QStringLiteral("Закрыть сравнение"), contents);
    connect(m_print, &QPushButton::clicked, this, &ChangesPanel::printRequested);
    connect(m_pdf, &QPushButton::clicked, this, &ChangesPanel::pdfRequested);
    connect(m_close, &QPushButton::clicked, this, &ChangesPanel::closeRequested);

    m_list = new QTreeWidget(contents);
    m_list->setObjectName(QStringLiteral("ChangesList"));
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({ QStringLiteral("Вид"), QStringLiteral("Изменение") });
    m_list->setRootIsDecorated(true);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideMiddle);
    // Activation by double-click already opens or closes a group in onItemActivated; if the tree
    // did so too, the two would cancel each other.
    m_list->setExpandsOnDoubleClick(false);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { onItemActivated(item); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(m_close);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_problem);
    layout->addWidget(m_list, 1);
    layout->addWidget(buildLegend(contents));
    return contents;
}

QWidget *ChangesPanel::buildLegend(QWidget *parent)
{
    auto *legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("ChangesLegend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    const int size = fontMetrics().height();
    for (const Change::Kind kind : ChangeTints::kTinted) {
        auto *swatch = new QLabel(legend);
        swatch->setPixmap(ChangeTints::swatch(kind, size).pixmap(size, size));
        row->addWidget(swatch);
        row->addWidget(new QLabel(ChangeTints::name(kind), legend));
        row->addSpacing(size);
    }
    row->addStretch(1);
    return legend;
}

void ChangesPanel::showTable(const QString &title, const Comparison &comparison, const QString &problem)
{
    fill(title, comparison, problem, false);
}

// Passing no problem text also hides one left by an earlier showTable.
void ChangesPanel::showProject(const QString &title, const Comparison &comparison)
{
    fill(title, comparison, QString(), true);
}

void ChangesPanel::fill(const QString &title, const Comparison &comparison, const QString &problem, bool byBoard)
{
    // Read before clear(), which deletes the items. A board's heading yields the index of its
    // first change, so after the refill the selection goes to that change's own line.
    const QTreeWidgetItem *current = m_list->currentItem();
    const int currentChange = current ? current->data(KindColumn, kChangeRole).toInt() : -1;
    m_list->clear();
    m_print->setVisible(byBoard);
    m_pdf->setVisible(byBoard);
    m_summary->setText(comparison.isSame()
                               ? QStringLiteral("%1: различий нет").arg(title)
                               : QStringLiteral("%1: изменений %2").arg(title).arg(comparison.changes.size()));
    m_summary->setToolTip(title);
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());

    QTreeWidgetItem *group = nullptr;
    const ChangePlace *groupPlace = nullptr;
    for (int i = 0; i < comparison.changes.size(); ++i) {
        const Change &change = comparison.changes.at(i);
        QTreeWidgetItem *item = changeItem(change, i);
        if (!byBoard) {
            m_list->addTopLevelItem(item);
            continue;
        }
        const bool ofProject = change.place.board.isEmpty();
        // One pass with no sorting: a new heading starts when the place differs from that of the
        // current group, so changes of one board must be adjacent to share a heading. Places
        // project, A, A, B give three groups. groupPlace is set together with group, so the !group
        // test also guards its dereference.
        if (!group || (ofProject ? !groupPlace->board.isEmpty() : !sameBoard(*groupPlace, change.place))) {
            group = groupItem(ofProject ? QStringLiteral("Проект")
                                        : withoutColon(ChangeReport::boardHeading(change.place)));
            // A board's heading borrows the index of its first change, so that activating it leads
            // to a board; kHeadingRole tells it from that change's own line.
            group->setData(KindColumn, kChangeRole, ofProject ? -1 : i);
            group->setData(KindColumn, kHeadingRole, !ofProject);
            // Expansion is state of the tree, not of the item, so setExpanded has an effect once
            // the item has been added.
            m_list->addTopLevelItem(group);
            group->setExpanded(true);
            groupPlace = &change.place;
        }
        group->addChild(item);
    }
    addConsequences(comparison);
    m_list->resizeColumnToContents(KindColumn);
    // The index is matched, not the change: the selection stays at position 3 whatever the new
    // comparison holds there, and is not restored when the list has become too short for it.
    if (QTreeWidgetItem *again = itemOfChange(currentChange))
        m_list->setCurrentItem(again);
}

QTreeWidgetItem *ChangesPanel::changeItem(const Change &change, int index) const
{
    auto *item = new QTreeWidgetItem;
    const int size = fontMetrics().height() * 3 / 4;
    item->setIcon(KindColumn, ChangeTints::swatch(change.kind, size));
    item->setText(KindColumn, ChangeTints::name(change.kind));
    item->setText(ChangeColumn, ChangeReport::changeLine(change));
    item->setToolTip(ChangeColumn, item->text(ChangeColumn));
    item->setData(KindColumn, kChangeRole, index);
    return item;
}

// What the changes mean: the sheets to reprint and the entries the
// controller must reload; closed, as they are looked at less often.
void ChangesPanel::addConsequences(const Comparison &comparison)
{
    // Children are attached through the parent given to their constructor, so adding the group
    // brings them along; an empty list gets no group.
    if (!comparison.sheets.isEmpty()) {
        QTreeWidgetItem *sheets = groupItem(QStringLiteral("Листы для перепечатки: %1").arg(comparison.sheets.size()));
        for (const SheetChange &sheet : comparison.sheets) {
            auto *item = new QTreeWidgetItem(sheets);
            item->setText(ChangeColumn, ChangeReport::sheetLine(sheet));
            item->setData(KindColumn, kChangeRole, -1);
        }
        m_list->addTopLevelItem(sheets);
    }
    if (!comparison.btbEntries.isEmpty()) {
        QTreeWidgetItem *entries =
                groupItem(QStringLiteral("Записи .btb, которые изменятся: %1").arg(comparison.btbEntries.size()));
        for (const BtbEntryChange &entry : comparison.btbEntries) {
            auto *item = new QTreeWidgetItem(entries);
            item->setText(ChangeColumn, ChangeReport::btbLine(entry));
            item->setData(KindColumn, kChangeRole, -1);
        }
        m_list->addTopLevelItem(entries);
    }
    for (const QString &note : comparison.notes) {
        auto *item = new QTreeWidgetItem;
        item->setText(ChangeColumn, QStringLiteral("Замечание: ") + note);
        item->setData(KindColumn, kChangeRole, -1);
        m_list->addTopLevelItem(item);
    }
}

QTreeWidgetItem *ChangesPanel::itemOfChange(int index) const
{
    // Lines of no change carry -1, so searching for it would return the first of them.
    if (index < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        // A board's heading has the same index as its first change and is visited before it, so
        // without the second test the heading would be returned.
        if ((*it)->data(KindColumn, kChangeRole).toInt() == index && !(*it)->data(KindColumn, kHeadingRole).toBool())
            return *it;
    }
    return nullptr;
}

void ChangesPanel::onItemActivated(QTreeWidgetItem *item)
{
    // A line with -1 has no place to go to: a group such as the sheets to reprint toggles instead,
    // and a note, having no children, does nothing.
    const int index = item->data(KindColumn, kChangeRole).toInt();
    if (index >= 0)
        emit changeActivated(index, item->data(KindColumn, kHeadingRole).toBool());
    else if (item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
}

void ChangesPanel::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    // A few lines high.
    DockPlacement::placeFirstTime(m_host, this, &m_placed, [this] {
        // Nine lines at one and a half text heights: with a text height of 16 that is 9 * 16 * 3 /
        // 2 = 216 pixels, to which the header, two button heights and four spacings are added.
        const int lines = 9;
        return m_list->header()->sizeHint().height() + lines * fontMetrics().height() * 3 / 2
                + m_close->sizeHint().height() * 2 + 4 * style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    });
}
