/*
 * Ties each page's comment box to the current row of its grid through an event filter: focus
 * coming in loads the pin's comment, focus going out or Enter stores it and hides the box. The row
 * is not remembered in between. Loading and storing each ask the grid for its current row, so the
 * comment goes to the row that is current when the box is left.
 */
#include "ui/doc/commentbox.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/text/linefile.h"
#include "ui/doc/pagegrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A context menu or a switch to another window takes the focus only for a
// while; the comment being typed is neither stored nor reloaded for that.
bool isFocusMoveWithinWindow(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

CommentBoxes::CommentBoxes(SignalTable *document, Refused refused, QObject *parent)
    : QObject(parent),
      m_document(document),
      m_refused(std::move(refused))
{
}

void CommentBoxes::addPage(PageGrid *grid, QLineEdit *box)
{
    // The position in this list is the page number passed to the document, so pages must be added
    // in the document's order.
    m_pages.append({ grid, box });
    box->installEventFilter(this);
}

void CommentBoxes::clear()
{
    // The filters are removed through the stored pointers, so the boxes must still exist when this
    // is called.
    for (const Page &page : std::as_const(m_pages))
        page.box->removeEventFilter(this);
    m_pages.clear();
}

void CommentBoxes::open(int page)
{
    if (page < 0 || page >= m_pages.size())
        return;
    const Page &p = m_pages.at(page);
    const int row = p.grid->currentIndex().row();
    if (row < 0 || p.grid->pageModel()->isFixedRow(row))
        return;
    // Takes all rows to be one pitch high: with the grid at y 20, a frame of 1 and a pitch of 18,
    // row 3 starts at 20 + 1 + 54 = 75 and the box goes to 76.
    const int rowTop = p.grid->y() + p.grid->frameWidth() + row * p.grid->rowPitch();
    p.box->move(p.box->x(), rowTop + 1);
    p.box->show();
    p.box->raise();
    // The focus change is what loads the comment, by way of the event filter and enter(); its
    // reason must be one that isFocusMoveWithinWindow() accepts.
    p.box->setFocus(Qt::OtherFocusReason);
}

int CommentBoxes::pageOf(const QObject *box) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).box == box)
            return i;
    }
    return -1;
}

bool CommentBoxes::eventFilter(QObject *watched, QEvent *event)
{
    const int page = pageOf(watched);
    if (page >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (isFocusMoveWithinWindow(event))
                enter(page);
            break;
        case QEvent::FocusOut:
            if (isFocusMoveWithinWindow(event))
                leave(page);
            break;
        case QEvent::KeyRelease:
            keyReleased(page, static_cast<QKeyEvent *>(event)->key());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CommentBoxes::enter(int page)
{
    const Page &p = m_pages.at(page);
    const int row = p.grid->currentIndex().row();
    if (row >= 0)
        p.box->setText(m_document->pin(page, row).comment);
}

void CommentBoxes::leave(int page)
{
    // Hiding the box moves the focus away from it, which comes back here.
    if (m_leaving)
        return;
    m_leaving = true;
    // A copy, so that it stays valid even if the page list changes during the calls below.
    const Page p = m_pages.at(page);
    const int row = p.grid->currentIndex().row();
    if (row >= 0 && p.box->isVisible()) {
        QByteArray encoded;
        QString problem;
        if (LineFile::encode(p.box->text(), &encoded, &problem))
            m_document->setComment(page, row, p.box->text());
        else
            m_refused(page, p.box->text(), problem);
    }
    // After Enter the box still has the focus, which goes back to the grid; if the user has
    // already moved to another widget, the focus is left there.
    if (p.box->hasFocus())
        p.grid->setFocus(Qt::OtherFocusReason);
    p.box->hide();
    m_leaving = false;
}

void CommentBoxes::keyReleased(int page, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        leave(page);
}
