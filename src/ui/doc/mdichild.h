#pragma once

#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <functional>

class ConnectorTableModel;
class HexSpinBox;
class PageGrid;
class QAction;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTableView;
class QToolBar;
class SignalTable;

// The window of one signal table document: a toolbar with the board name
// and the base address, and one page per connector (at most eight) with the
// pin grid, a comment box laid over the grid when a comment is edited and,
// for Paint connectors, the wiring sketch beside the pins. The main window
// puts it into a QMdiSubWindow; the window title is the document's file path.
// Closing the window asks " Сохранить?" for a modified document and frees
// the document.
class MDIChild : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxPages = 8;

    explicit MDIChild(QWidget *parent = nullptr);
    ~MDIChild() override;

    // Wide enough for a whole page grid with its sketch column.
    QSize sizeHint() const override;

    SignalTable *document() const { return m_document; }
    QString fileName() const;
    QString boardName() const;

    // Edit mode (false) or select mode (true).
    bool selectMode() const { return m_selectMode; }
    // Switches this document between edit and select mode.
    void ToggleMode();

    // (Re)creates the pages from the document's connectors. Runs by itself
    // whenever the document's structure changes. A document with more than
    // eight connectors shows the first eight; the others stay in the
    // document and in its file.
    void BuildPages();
    // With no grid: the index of the active page, -1 if none. With a grid:
    // the index of its page, or -1.
    int PageOfGrid(QTableView *grid = nullptr) const;
    QTableView *grid(int page) const;
    int pageCount() const { return m_pages.size(); }
    PageGrid *pageGrid(int page) const;
    ConnectorTableModel *pageModel(int page) const;
    QLineEdit *commentBox(int page) const;

    // For the block copy: the page grid that has the keyboard focus (also
    // while its in-place editor has it), else nullptr; and the in-place
    // editor of the active page's grid while one is open, else nullptr.
    PageGrid *focusedGrid() const;
    QLineEdit *inPlaceEditor() const;

    QAction *changeModeAction() const { return m_changeModeAction; }
    QAction *commentAction() const { return m_commentAction; }

    // Saves the document the way the main window's Save does; returns true
    // when it was written. The main window sets it; the close check uses it.
    using SaveHandler = std::function<bool(MDIChild *)>;
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }
    // The Save command used when no handler is set: the document's own file
    // unless it has none or it is a "NONAME" one, else a file chosen in the
    // save dialog. Reports a failed write; false when nothing was written.
    bool save();

    // The close check: true when the window may close. A modified document
    // asks " Сохранить?"; Yes closes only when the save succeeded.
    bool FormCloseQuery();

    // The page grids' cell rule: where the cursor goes when the user (or
    // code) asks for target; an invalid index when it stays. Every accepted
    // cell marks the document modified, except while the window itself
    // moves the cursor.
    QModelIndex StringGrid1SelectCell(PageGrid *grid, const QModelIndex &target);

public slots:
    // Puts the cursor of the active page on its first non-fixed pin.
    void pcChange();
    // Leaving the base address box.
    void RxSpinEdit1Exit();
    // "Добавить комментарии": lays the comment box over the current row.
    void CommentActionExecute();
    // "Редактировать/выделять таблицу": switches this document only.
    void ChangeModeActionExecute();

signals:
    void modeChanged(bool selectMode);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page
    {
        QScrollArea *box = nullptr;
        PageGrid *grid = nullptr;
        ConnectorTableModel *model = nullptr;
        QLineEdit *comment = nullptr;
    };

    void buildToolbar();
    Page buildPage(int index);
    void clearPages();
    void placeCursorOnFirstFreePin(int page);
    void syncTitle();
    void showPopup(PageGrid *grid, const QPoint &position);
    void reportRefusedText(int page, const QModelIndex &index, const QString &text, const QString &problem);
    int pageOfCommentBox(QObject *box) const;
    void noteAddressInput(const QEvent *event);
    void Edit1Enter(QLineEdit *box);
    void Edit1Exit(QLineEdit *box);
    void Edit1KeyUp(QLineEdit *box, int key);

    SignalTable *m_document;
    QToolBar *m_toolbar = nullptr;
    QLineEdit *m_boardBox = nullptr;
    HexSpinBox *m_address = nullptr;
    QTabWidget *m_pc = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_changeModeAction = nullptr;
    QAction *m_commentAction = nullptr;
    QVector<Page> m_pages;
    bool m_selectMode = false;
    bool m_movingSelection = false;
    bool m_building = false;
    bool m_leavingComment = false;
    bool m_addressEntered = false;
    QString m_pendingRefusal;
    SaveHandler m_saveHandler;
};
