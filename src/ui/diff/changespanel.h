#pragma once

#include "core/diff/comparison.h"

#include <QDockWidget>

class QLabel;
class QMainWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The dock "Изменения": the changes of a comparison, one line each with
// its kind (tinted as the cells are), then the sheets to reprint and the
// driver and bit entries that change. A comparison of two tables lists its
// changes as they come; a comparison of projects groups them by board under
// the board's heading. Activating a line (double-click, Enter) asks for
// its place; the buttons print the changed sheets, write them as a PDF and
// end the comparison. Hidden until the first comparison.
class ChangesPanel : public QDockWidget
{
    Q_OBJECT

public:
    enum Column { KindColumn = 0, ChangeColumn, ColumnCount };
    // The index of a line's change in Comparison::changes, -1 for lines of
    // no change; and whether the line is a board's heading.
    static constexpr int kChangeRole = Qt::UserRole;
    static constexpr int kHeadingRole = Qt::UserRole + 1;

    // Docks itself at the bottom of host.
    explicit ChangesPanel(QMainWindow *host);

    // Fills the list; title says what is compared with what, problem (if
    // any) why the comparison is not what it should be. A project
    // comparison shows the print buttons.
    void showTable(const QString &title, const Comparison &comparison, const QString &problem);
    void showProject(const QString &title, const Comparison &comparison);

    QTreeWidget *list() const { return m_list; }
    QLabel *summary() const { return m_summary; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }
    // The line of change index, nullptr when none shows it.
    QTreeWidgetItem *itemOfChange(int index) const;

signals:
    // A line of a change (heading: a board's heading line) was activated.
    void changeActivated(int index, bool heading);
    void closeRequested();
    void printRequested();
    void pdfRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildContents();
    QWidget *buildLegend(QWidget *parent);
    void fill(const QString &title, const Comparison &comparison, const QString &problem, bool byBoard);
    QTreeWidgetItem *changeItem(const Change &change, int index) const;
    void addConsequences(const Comparison &comparison);
    void onItemActivated(QTreeWidgetItem *item);

    QMainWindow *m_host;
    QLabel *m_summary;
    QLabel *m_problem;
    QTreeWidget *m_list;
    QPushButton *m_print;
    QPushButton *m_pdf;
    QPushButton *m_close;
    bool m_placed = false;
};
