#pragma once

#include <QWidget>

#include <functional>

class SignalTable;
class QTableView;

// The window of one signal table document: a toolbar with the board name
// and the base address, and one page per connector. The main window puts it
// into a QMdiSubWindow; the window title is the document's file path.
class MDIChild : public QWidget
{
    Q_OBJECT

public:
    explicit MDIChild(QWidget *parent = nullptr);
    ~MDIChild() override;

    SignalTable *document() const { return m_document; }
    QString fileName() const;
    QString boardName() const;

    // Edit mode (false) or select mode (true).
    bool selectMode() const { return m_selectMode; }
    void ToggleMode();

    // (Re)creates the pages from the document's connectors. Runs by itself
    // whenever the document's structure changes.
    void BuildPages();
    // With no grid: the index of the active page, -1 if none. With a grid:
    // the index of its page, or -1.
    int PageOfGrid(QTableView *grid = nullptr) const;
    QTableView *grid(int page) const;

    // Saves the document the way the main window's Save does; returns true
    // when it was written. The main window sets it; the close check uses it.
    using SaveHandler = std::function<bool(MDIChild *)>;
    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SignalTable *m_document;
    bool m_selectMode = false;
    SaveHandler m_saveHandler;
};
