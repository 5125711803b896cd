#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class PageGrid;
class QLineEdit;
class SignalTable;

// The comment boxes of a document window's pages: "Добавить комментарии"
// lays a page's box over the current pin row; entering the box loads the
// pin's comment, leaving it (or Enter) stores the comment, when the file
// can hold it, and hides the box. A focus that goes away only for a while
// (a context menu, another window) neither stores nor reloads.
class CommentBoxes : public QObject
{
    Q_OBJECT

public:
    // refused: a comment the file cannot hold, with the reason.
    using Refused = std::function<void(int page, const QString &text, const QString &problem)>;

    CommentBoxes(SignalTable *document, Refused refused, QObject *parent = nullptr);

    // The box of the next page and the grid it lies over.
    void addPage(PageGrid *grid, QLineEdit *box);
    void clear();
    // Lays the box of page over the grid's current row and gives it the
    // focus; nothing for a fixed pin or without a current row.
    void open(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page
    {
        PageGrid *grid;
        QLineEdit *box;
    };

    int pageOf(const QObject *box) const;
    void enter(int page);
    void leave(int page);
    void keyReleased(int page, int key);

    SignalTable *m_document;
    Refused m_refused;
    QVector<Page> m_pages;
    bool m_leaving = false;
};
