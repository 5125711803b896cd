#pragma once

#include <QScrollArea>

// The scrolling container of one connector page. When the page is hidden
// because another page is shown, Qt would pass the focus on to the next
// widget in the window's focus chain (the base address box, whose exit marks
// the document modified) before the tab widget gives it to the new page;
// the page keeps it until then instead.
class PageBox : public QScrollArea
{
    Q_OBJECT

public:
    explicit PageBox(QWidget *parent = nullptr)
        : QScrollArea(parent)
    {
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (!isVisible())
            return true;
        return QScrollArea::focusNextPrevChild(next);
    }
};
