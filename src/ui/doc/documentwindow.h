#pragma once

#include "ui/doc/cellmark.h"
#include "ui/doc/connectorpage.h"

#include <QModelIndex>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class CommentBoxes;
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
class TableDocument;
class TextBlock;

// The view of one signal table document (TableDocument): a toolbar with the board name
// and the base address, and one page per connector (at most eight) with the
// pin grid, a comment box laid over the grid when a comment is edited and,
// for Paint connectors, the wiring sketch beside the pins. The documents
// room puts it into a QMdiSubWindow; the window title is the document's
// title, marked while the document is modified.
// Closing the window asks " Сохранить?" for a modified document; the
// documents room then lets the document go. Only the documents room and
// the main window deal with this class: the other rooms reach documents
// through DocumentManager.
class DocumentWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxPages = 8;

    // The view of document, which must outlive the window; the pages show
    // what the document holds at once.
    explicit DocumentWindow(TableDocument *document, QWidget *parent = nullptr);
    // A window with a new document of its own titled title, which goes with
    // the window.
    explicit DocumentWindow(const QString &title = QString(), QWidget *parent = nullptr);
    ~DocumentWindow() override;

    // Wide enough for a whole page grid with its sketch column, high enough
    // for all its rows.
    QSize sizeHint() const override;

    TableDocument *tableDocument() const { return m_tableDocument; }
    SignalTable *table() const { return m_table; }
    QString fileName() const;
    QString boardName() const;

    // Edit mode (false) or select mode (true).
    bool selectMode() const { return m_selectMode; }
    // Switches this document between edit and select mode.
    void toggleMode();

    // (Re)creates the pages from the document's connectors. Runs by itself
    // whenever the document's structure changes. A document with more than
    // eight connectors shows the first eight; the others stay in the
    // document and in its file.
    void buildPages();
    // With no grid: the index of the active page, -1 if none. With a grid:
    // the index of its page, or -1.
    int pageOfGrid(QTableView *grid = nullptr) const;
    QTableView *grid(int page) const;
    int pageCount() const { return m_pages.size(); }
    PageGrid *pageGrid(int page) const;
    ConnectorTableModel *pageModel(int page) const;
    QLineEdit *commentBox(int page) const;
    // Brings a cell into view: its page becomes the active one, the cursor
    // goes to (row, column) of its grid, which takes the focus. Used by the
    // lists that point into documents (project check, find).
    void showCell(int page, int row, int column);

    // Marks on the page grids' cells, kept over rebuilt pages until
    // replaced; an empty function takes them all away. The grids are
    // drawn again at once; call refreshCellMarks() when what the function
    // answers has changed.
    void setCellMarks(CellMarks marks);
    void refreshCellMarks();
    CellMark cellMark(int page, int row, int column) const;

    // For the block copy: the page grid that has the keyboard focus (also
    // while its in-place editor has it), else nullptr; and the in-place
    // editor of the active page's grid while one is open, else nullptr.
    PageGrid *focusedGrid() const;
    QLineEdit *inPlaceEditor() const;

    // Table copy in edit mode, on the in-place editor of the active page.
    // copyText: the editor's selected text, empty without an editor or a
    // selection; with cut the selection is removed from the editor.
    QString copyText(bool cut);
    // Replaces the editor's selection with text, or inserts text at its
    // caret. An editor that closed because the focus went elsewhere (to the
    // text buffer, say) is opened on the current cell again first. Either
    // way the change reaches the cell as typing does.
    void pasteText(const QString &text);

    // Table copy in select mode, on the focused page grid only; both do
    // nothing and return false when the focus is elsewhere.
    // copyBlock: the selected cells, without the pin label column, become
    // buffer; with cut the copied cells of pins that are not fixed are
    // emptied.
    bool copyBlock(TextBlock &buffer, bool cut);
    // Writes buffer, at its own size, from the selection's top-left corner
    // as one undo step. Rows of fixed pins keep their texts; what falls off
    // the page is left out; what was left out, and why, is reported in one
    // message.
    bool pasteBlock(const TextBlock &buffer);
    // Edit mode: cells copied in another program (a spreadsheet's tab
    // separated rows), which no single cell can hold, written as a block
    // from the current cell of the active page, as pasteBlock writes. Marks
    // the document modified only when a text changed. False without a page.
    bool pasteCells(const TextBlock &cells);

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
    QUndoStack *undoStack() const;
    // The same history, for a command that makes many changes as one step.
    DocumentUndo *undoHistory() const;
    // undo and redo close an open cell editor first: what was typed in it
    // is already in the cell, so Ctrl+Z in an editor takes back the typing
    // as one document step instead of the editor's own undo.
    void undo();
    void redo();

    // Saves the document the way "Сохранить" does; returns true when it was
    // written. The documents room sets it; the close check uses it, and
    // without one a Yes saves nothing and keeps the window.
    using SaveHandler = std::function<bool(DocumentWindow *)>;
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }

    // The close check: true when the window may close. A modified document
    // becomes the active window and asks " Сохранить?" under its file name;
    // Yes closes only when the save succeeded. In a run of close checks (at
    // exit) answerForAll is the run's: the question also offers "Да для
    // всех" and "Нет для всех", and once one of them is chosen it answers
    // the rest of the run without asking.
    bool closeQuery(std::optional<bool> *answerForAll = nullptr);

    // Sets the title from the document's and marks it while the document
    // is modified: the window title holds Qt's "[*]", shown as "*" then and
    // not at all otherwise.
    void syncTitle();
    // The name the title shows (TableDocument::title).
    QString title() const;

    // Gives the window's frame in the document area the size that shows the
    // pages, as far as the area allows, until the user resizes it.
    void fitFrame();

    // The page grids' cell rule: where the cursor goes when the user (or
    // code) asks for target; an invalid index when it stays. Moving the
    // cursor changes nothing in the document.
    QModelIndex acceptCursorTarget(PageGrid *grid, const QModelIndex &target);

public slots:
    // Puts the cursor of the active page on its first non-fixed pin.
    void onPageChanged();
    // Leaving the base address box.
    void commitBaseAddress();
    // "Добавить комментарии": lays the comment box over the current row.
    void openCommentBox();
    // "Экспорт страницы в CSV...": the active page as a spreadsheet file
    // (";" separated, code page 1251).
    void exportPage();
    // "Импорт страницы из CSV...": reads a spreadsheet file, shows what it
    // would change and, when accepted, changes it as one undo step.
    void importPage();

signals:
    void modeChanged(bool selectMode);
    // The close check let the window close.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Page = ConnectorPage;

    void buildToolbar();
    Page buildPage(int index);
    void clearPages();
    void placeCursorOnFirstFreePin(int page);
    void showPopup(PageGrid *grid, const QPoint &position);
    void reportRefusedText(int page, const QModelIndex &index, const QString &text, const QString &problem);
    void noteAddressInput(const QEvent *event);
    void commitEditors();
    // Brings the window to the front of its document area, restored when it
    // was minimised, so that the user sees which document a question is about.
    void showInFront();

    TableDocument *m_tableDocument;
    SignalTable *m_table;
    QSize m_fittedFrameSize;
    QToolBar *m_toolbar = nullptr;
    QLineEdit *m_boardBox = nullptr;
    HexSpinBox *m_address = nullptr;
    QLabel *m_fileNotice = nullptr;
    QAction *m_fileNoticeAction = nullptr;
    QTabWidget *m_connectorTabs = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_changeModeAction = nullptr;
    QAction *m_commentAction = nullptr;
    QAction *m_exportCsvAction = nullptr;
    QAction *m_importCsvAction = nullptr;
    CommentBoxes *m_comments = nullptr;
    QVector<Page> m_pages;
    bool m_selectMode = false;
    bool m_movingSelection = false;
    bool m_building = false;
    bool m_addressEntered = false;
    QString m_pendingRefusal;
    SaveHandler m_saveHandler;
    CellMarks m_cellMarks;
};
