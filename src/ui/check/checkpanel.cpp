#include "checkpanel.h"

#include "board/boardlibrary.h"
#include "check/projectcheck.h"
#include "doc/documentwindow.h"
#include "doc/documentmanager.h"
#include "doc/windowdocumentsource.h"
#include "project/boardrowsmodel.h"
#include "project/projectcontroller.h"
#include "project/projectwindow.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QTableWidget>

CheckPanel::CheckPanel(DocumentManager &documents, ProjectController &project, QMainWindow *host)
    : QDockWidget(QStringLiteral("Проверка проекта"), host), m_documents(documents), m_project(project)
{
    setObjectName(QStringLiteral("CheckPanel"));
    m_list = new QTableWidget(0, ColumnCount, this);
    m_list->setObjectName(QStringLiteral("CheckList"));
    m_list->setHorizontalHeaderLabels({ QStringLiteral("Проблема"), QStringLiteral("Плата"),
                                        QStringLiteral("Разъём"), QStringLiteral("Контакт") });
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(ProblemColumn, QHeaderView::Stretch);
    m_list->setWordWrap(false);
    setWidget(m_list);
    connect(m_list, &QTableWidget::cellActivated, this, [this](int row, int) { openProblem(row); });
    host->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

void CheckPanel::runCheck()
{
    m_documents.ensureBoardLibrary();
    // Without a library every board is reported as unknown, which is what
    // the exports would run into.
    const BoardLibrary noLibrary;
    const BoardLibrary *library = m_documents.boardLibrary() ? m_documents.boardLibrary() : &noLibrary;
    WindowDocumentSource documents(m_documents);
    m_problems = CheckProject(*m_project.project(), documents, *library);
    fill();
    show();
    raise();
}

void CheckPanel::fill()
{
    m_list->clearContents();
    if (m_problems.isEmpty()) {
        m_list->setRowCount(1);
        m_list->setItem(0, ProblemColumn, new QTableWidgetItem(QStringLiteral("Проблем не найдено")));
        return;
    }
    m_list->setRowCount(m_problems.size());
    for (int i = 0; i < m_problems.size(); ++i) {
        const ProjectProblem &problem = m_problems.at(i);
        const ProblemPlace &place = problem.place;
        m_list->setItem(i, ProblemColumn, new QTableWidgetItem(problem.message));
        m_list->setItem(i, BoardColumn, new QTableWidgetItem(place.boardName));
        m_list->setItem(i, ConnectorColumn, new QTableWidgetItem(place.hasPin() ? place.connectorName : QString()));
        m_list->setItem(i, PinColumn, new QTableWidgetItem(place.hasPin() ? place.pinLabel : QString()));
        m_list->item(i, ProblemColumn)->setToolTip(problem.message);
    }
    m_list->resizeColumnsToContents();
    m_list->horizontalHeader()->setSectionResizeMode(ProblemColumn, QHeaderView::Stretch);
}

void CheckPanel::openProblem(int row)
{
    if (row < 0 || row >= m_problems.size())
        return;
    const ProblemPlace &place = m_problems.at(row).place;
    if (place.hasPin() && openPin(place))
        return;
    showProjectRow(place);
}

bool CheckPanel::openPin(const ProblemPlace &place)
{
    DocumentWindow *document = m_documents.DocumentForFile(place.fileName);
    if (!document)
        return false;
    m_documents.showDocument(document);
    // Connectors past the window's last page have no grid to show.
    if (place.connector < document->pageCount())
        document->showCell(place.connector, place.pin, 1);
    return true;
}

void CheckPanel::showProjectRow(const ProblemPlace &place)
{
    ProjectController *controller = &m_project;
    controller->showProjectWindow();
    if (!place.hasRow())
        return;
    ProjectWindow *window = controller->window();
    QTableView *grid = window->grid(place.grid);
    if (grid && grid->isVisible() && place.row < window->model(place.grid)->rowCount())
        grid->setCurrentIndex(window->model(place.grid)->index(place.row, 0));
}
