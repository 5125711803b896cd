#include "mdichild.h"

#include "doc/signaltable.h"

#include <QCloseEvent>
#include <QTableView>

// A minimal window until the full document window lands.
MDIChild::MDIChild(QWidget *parent)
    : QWidget(parent), m_document(new SignalTable(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_document, &SignalTable::structureChanged, this, &MDIChild::BuildPages);
}

MDIChild::~MDIChild() = default;

QString MDIChild::fileName() const
{
    return m_document->fileName();
}

QString MDIChild::boardName() const
{
    return m_document->boardName();
}

void MDIChild::ToggleMode()
{
    m_selectMode = !m_selectMode;
}

void MDIChild::BuildPages()
{
}

int MDIChild::PageOfGrid(QTableView *) const
{
    return -1;
}

QTableView *MDIChild::grid(int) const
{
    return nullptr;
}

void MDIChild::closeEvent(QCloseEvent *event)
{
    event->accept();
}
