/*
 * Lays out an import preview from top to bottom: a summary, the table of changed cells, the list
 * of what is left out if there is any, and the buttons. The dialog works on its own copy of the
 * preview and changes no document. Accepting only closes it with that result, and the caller can
 * then take the same preview from it.
 */
#include "ui/doc/csvimportdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CsvImportDialog::CsvImportDialog(const CsvImportPreview &preview, const QString &pageName, QWidget *parent)
    : QDialog(parent),
      m_preview(preview)
{
    setObjectName(QStringLiteral("CsvImportDialog"));
    setWindowTitle(QStringLiteral("Импорт страницы из CSV"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);

    const QString summary = m_preview.changes.isEmpty() ? QStringLiteral("Файл %1 ничего не меняет на странице %2.")
                                                        : QStringLiteral("Файл %1 изменит на странице %2 ячеек: %3.");
    // All the arguments go into one arg() call, which substitutes them in a single pass; with
    // chained calls a file name containing "%2" would itself be filled in.
    auto *label = new QLabel(
            summary.arg(QFileInfo(m_preview.fileName).fileName(), pageName, QString::number(m_preview.changes.size())),
            this);
    label->setWordWrap(true);
    layout->addWidget(label);

    m_changes = new QTableWidget(this);
    m_changes->setObjectName(QStringLiteral("changes"));
    // The table is only a view of the preview; a text edited here would not get back into
    // m_preview.
    m_changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_changes->verticalHeader()->hide();
    fillChanges();
    // With the problems list present, the stretch factors 3 and 1 share out the spare height in
    // favour of the changes.
    layout->addWidget(m_changes, 3);

    // Without problems neither the caption nor the list is created, and m_problems stays null.
    if (!m_preview.problems.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Не будет загружено:"), this));
        m_problems = new QPlainTextEdit(m_preview.problems.join(QLatin1Char('\n')), this);
        m_problems->setObjectName(QStringLiteral("problems"));
        m_problems->setReadOnly(true);
        layout->addWidget(m_problems, 1);
    }

    auto *buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    m_apply->setEnabled(!m_preview.changes.isEmpty());
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CsvImportDialog::fillChanges()
{
    // The columns must exist before the header labels are set, as labels beyond the column count
    // are ignored.
    m_changes->setColumnCount(4);
    m_changes->setHorizontalHeaderLabels({ CsvExport::columnName(CsvExport::LabelColumn), QStringLiteral("Столбец"),
                                           QStringLiteral("Было"), QStringLiteral("Станет") });
    // The rows too must exist first, because setItem() does not place an item outside the table's
    // current size. Table row i shows change i of the preview.
    m_changes->setRowCount(m_preview.changes.size());
    for (int i = 0; i < m_preview.changes.size(); ++i) {
        const CsvCellChange &change = m_preview.changes.at(i);
        const QStringList cells = { change.pinLabel, CsvExport::columnName(change.column), change.oldText,
                                    change.newText };
        for (int c = 0; c < cells.size(); ++c)
            m_changes->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // The new text comes last, so its column takes whatever width the others leave.
    m_changes->horizontalHeader()->setStretchLastSection(true);
    m_changes->resizeColumnsToContents();
}
