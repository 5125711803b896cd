#include "findpanel.h"

#include "doc/connectortablemodel.h"
#include "doc/documentwindow.h"
#include "doc/signaltable.h"
#include "doc/documentmanager.h"
#include "project/project.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FindPanel::FindPanel(DocumentManager &documents, const Project &project, QMainWindow *host)
    : QDockWidget(QStringLiteral("Поиск"), host), m_documents(documents), m_project(project)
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
    m_projectBoards->setToolTip(QStringLiteral("Открыть и просмотреть также все платы проекта"));
    m_findButton = new QPushButton(QStringLiteral("Найти"), box);
    m_findButton->setObjectName(QStringLiteral("FindButton"));

    m_list = new QTableWidget(0, ColumnCount, box);
    m_list->setObjectName(QStringLiteral("FindList"));
    m_list->setHorizontalHeaderLabels({ QStringLiteral("Документ"), QStringLiteral("Разъём"),
                                        QStringLiteral("Контакт"), QStringLiteral("Поле"),
                                        QStringLiteral("Текст") });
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

    connect(m_text, &QLineEdit::returnPressed, this, &FindPanel::find);
    connect(m_findButton, &QPushButton::clicked, this, &FindPanel::find);
    connect(m_list, &QTableWidget::cellActivated, this, [this](int row, int) { openHit(row); });
    host->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

void FindPanel::showPanel()
{
    show();
    raise();
    m_text->setFocus();
    m_text->selectAll();
}

void FindPanel::openProjectBoards()
{
    const Project *project = &m_project;
    QVector<Project::Grid> grids = { Project::RackGrid };
    if (project->hasCanGrid())
        grids.append(Project::CanGrid);
    for (Project::Grid grid : grids) {
        for (const BoardRow &row : project->rows(grid)) {
            if (!row.fileName.isEmpty())
                m_documents.DocumentForFile(row.fileName);
        }
    }
}

void FindPanel::find()
{
    if (m_projectBoards->isChecked())
        openProjectBoards();
    const QList<DocumentWindow *> documents = m_documents.documents();
    QVector<const SignalTable *> tables;
    for (const DocumentWindow *document : documents)
        tables.append(document->document());
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    m_hits.clear();
    for (const FindHit &hit : FindInTables(tables, m_text->text(), cs))
        m_hits.append({ documents.at(hit.table), hit });
    fill();
}

void FindPanel::fill()
{
    m_list->clearContents();
    m_list->setRowCount(m_hits.size());
    for (int i = 0; i < m_hits.size(); ++i) {
        const FindHit &hit = m_hits.at(i).hit;
        const QString document = m_hits.at(i).document ? m_hits.at(i).document->fileName() : QString();
        const QStringList cells = { document, hit.connectorName, hit.pinLabel, FindFieldName(hit.field), hit.text };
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
    DocumentWindow *document = m_hits.at(row).document;
    // The document may have been closed since the search.
    if (!document || !m_documents.documents().contains(document))
        return;
    const FindHit &hit = m_hits.at(row).hit;
    m_documents.showDocument(document);
    if (hit.connector >= document->pageCount())
        return;
    // A comment has no column of its own: its pin's signal cell stands for it.
    const int column = hit.field == FindHit::AuxText ? ConnectorTableModel::AuxTextColumn
                                                     : ConnectorTableModel::SignalColumn;
    document->showCell(hit.connector, hit.pin, column);
}
