#pragma once

#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <functional>

class ConnectorTableModel;
class DocumentUndo;
class QDialog;
class QUndoStack;
class HexSpinBox;
class PageGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTableView;
class QToolBar;
class SignalTable;
class TextBlock;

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
    // Brings a cell into view: its page becomes the active one, the cursor
    // goes to (row, column) of its grid, which takes the focus. Used by the
    // lists that point into documents (project check, find).
    void showCell(int page, int row, int column);

    // For the block copy: the page grid that has the keyboard focus (also
    // while its in-place editor has it), else nullptr; and the in-place
    // editor of the active page's grid while one is open, else nullptr.
    PageGrid *focusedGrid() const;
    QLineEdit *inPlaceEditor() const;

    // Table copy in edit mode, on the in-place editor of the active page.
    // CopyText: the editor's selected text, empty without an editor or a
    // selection; with cut the selection is removed from the editor.
    QString CopyText(bool cut);
    // Replaces the editor's selection with text, or inserts text at its
    // caret. An editor that closed because the focus went elsewhere (to the
    // text buffer, say) is opened on the current cell again first. Either
    // way the change reaches the cell as typing does.
    void PasteText(const QString &text);

    // Table copy in select mode, on the focused page grid only; both do
    // nothing and return false when the focus is elsewhere.
    // CopyBlock: the selected cells, without the pin label column, become
    // buffer; with cut the copied cells of pins that are not fixed are
    // emptied.
    bool CopyBlock(TextBlock &buffer, bool cut);
    // Writes buffer, at its own size, from the selection's top-left corner
    // and marks the document modified. Rows of fixed pins keep their texts;
    // what falls off the page is left out; texts the file cannot hold are
    // left out and reported in one message.
    bool PasteBlock(const TextBlock &buffer);

    // A line in the window's toolbar about its file ("Только для чтения:
    // ..."); an empty text hides it.
    void setFileNotice(const QString &text);
    QString fileNotice() const;

    QAction *changeModeAction() const { return m_changeModeAction; }
    QAction *commentAction() const { return m_commentAction; }
    QAction *exportCsvAction() const { return m_exportCsvAction; }
    QAction *importCsvAction() const { return m_importCsvAction; }

    // The document's undo history: every change of its texts and base
    // address. A block paste, a block cut and a CSV import are one step each.
    DocumentUndo *undoHistory() const { return m_undo; }
    QUndoStack *undoStack() const;
    // Undo and redo close an open cell editor first: what was typed in it
    // is already in the cell, so Ctrl+Z in an editor takes back the typing
    // as one document step instead of the editor's own undo.
    void Undo();
    void Redo();

    // How the window's own dialogs (the CSV import preview) are run;
    // QDialog::exec when none is set. Tests answer them through this.
    using ModalRunner = std::function<int(QDialog *)>;
    void setModalRunner(ModalRunner runner) { m_modalRunner = std::move(runner); }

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
    // "Экспорт страницы в CSV...": the active page as a spreadsheet file
    // (";" separated, code page 1251).
    void ExportPageActionExecute();
    // "Импорт страницы из CSV...": reads a spreadsheet file, shows what it
    // would change and, when accepted, changes it as one undo step.
    void ImportPageActionExecute();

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
    // The focused page grid's selection with the pin label column cut off;
    // null without a focused grid.
    QRect blockTarget(int *page) const;
    int pageOfCommentBox(QObject *box) const;
    void noteAddressInput(const QEvent *event);
    void Edit1Enter(QLineEdit *box);
    void Edit1Exit(QLineEdit *box);
    void Edit1KeyUp(QLineEdit *box, int key);
    void commitEditors();
    QString documentFolder() const;
    int runModal(QDialog *dialog);

    SignalTable *m_document;
    QToolBar *m_toolbar = nullptr;
    QLineEdit *m_boardBox = nullptr;
    HexSpinBox *m_address = nullptr;
    QLabel *m_fileNotice = nullptr;
    QAction *m_fileNoticeAction = nullptr;
    QTabWidget *m_pc = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_changeModeAction = nullptr;
    QAction *m_commentAction = nullptr;
    QAction *m_exportCsvAction = nullptr;
    QAction *m_importCsvAction = nullptr;
    DocumentUndo *m_undo = nullptr;
    ModalRunner m_modalRunner;
    QVector<Page> m_pages;
    bool m_selectMode = false;
    bool m_movingSelection = false;
    bool m_building = false;
    bool m_leavingComment = false;
    bool m_addressEntered = false;
    QString m_pendingRefusal;
    SaveHandler m_saveHandler;
};
