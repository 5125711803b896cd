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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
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

    m_list = new QTableWidget(0, ColumnCount, box);
    m_list->setObjectName(QStringLiteral("FindList"));
    m_list->setHorizontalHeaderLabels({ QStringLiteral("Документ"), QStringLiteral("Разъём"), QStringLiteral("Контакт"),
                                        QStringLiteral("Поле"), QStringLiteral("Текст") });
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->setWordWrap(false);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_text, 1);
    controls->addWidget(m_matchCase);
    controls->addWidget(m_projectBoards);
    controls->addWidget(m_findButton);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addWidget(m_list, 1);
    setWidget(box);

    if (m_store)
        m_projectBoards->setChecked(m_store->value(kFindGroup + QLatin1Char('/') + kProjectBoardsKey).toBool());
    connect(m_projectBoards, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_store)
            m_store->setValue(kFindGroup + QLatin1Char('/') + kProjectBoardsKey, checked);
        emit scopeChanged(scopeHint());
    });
    connect(m_text, &QLineEdit::returnPressed, this, &FindPanel::find);
    connect(m_findButton, &QPushButton::clicked, this, &FindPanel::find);
    connect(m_list, &QTableWidget::cellActivated, this, [this](int row, int) { openHit(row); });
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
            if (TableFiles::isTableToRead(file) && !open.contains(file) && !files.contains(file))
                files.append(file);
        }
    }
    return files;
}

void FindPanel::findInProjectFiles(const QString &text, Qt::CaseSensitivity cs)
{
    const QStringList files = closedProjectBoards();
    if (files.isEmpty() || text.trimmed().isEmpty())
        return;
    if (!m_documents.boardLibrary())
        m_documents.loadBoardLibrary();
    const BoardLibrary *library = m_documents.boardLibrary();
    if (!library) {
        Dialogs::error(this, QStringLiteral("Платы проекта не просмотрены: библиотека плат не загружена."));
        return;
    }
    QStringList problems;
    for (const FindHit &hit : findInFiles(files, *library, text, cs, &problems))
        m_hits.append({ nullptr, files.at(hit.table), hit });
    if (!problems.isEmpty())
        Dialogs::error(this, QStringLiteral("Не просмотрены платы проекта:\n") + problems.join(QLatin1Char('\n')));
}

void FindPanel::find()
{
    const QList<TableDocument *> documents = m_documents.documents();
    QVector<const SignalTable *> tables;
    for (const TableDocument *document : documents)
        tables.append(document->table());
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    m_hits.clear();
    for (const FindHit &hit : findInTables(tables, m_text->text(), cs))
        m_hits.append({ documents.at(hit.table), QString(), hit });
    if (m_projectBoards->isChecked())
        findInProjectFiles(m_text->text(), cs);
    fill();
}

void FindPanel::fill()
{
    m_list->clearContents();
    m_list->setRowCount(m_hits.size());
    for (int i = 0; i < m_hits.size(); ++i) {
        const FindHit &hit = m_hits.at(i).hit;
        const QString document = m_hits.at(i).document ? m_hits.at(i).document->fileName() : m_hits.at(i).fileName;
        const QStringList cells = { document, hit.connectorName, hit.pinLabel, findFieldName(hit.field), hit.text };
        for (int column = 0; column < ColumnCount; ++column)
            m_list->setItem(i, column, new QTableWidgetItem(cells.at(column)));
        m_list->item(i, DocumentColumn)->setToolTip(document);
    }
    m_list->resizeColumnsToContents();
    setWindowTitle(m_hits.isEmpty() && !m_text->text().trimmed().isEmpty()
                           ? QStringLiteral("Поиск: ничего не найдено")
                           : QStringLiteral("Поиск: найдено %1").arg(m_hits.size()));
}

void FindPanel::openHit(int row)
{
    if (row < 0 || row >= m_hits.size())
        return;
    TableDocument *document = m_hits.at(row).document;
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
        if (!hit.document && hit.fileName == fileName)
            hit.document = document;
    }
    return document;
}
