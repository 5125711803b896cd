#pragma once

#include "core/find/signalfind.h"
#include "ui/find/findhitsmodel.h"

#include <QDockWidget>
#include <QPointer>
#include <QVector>

#include <memory>

class DocumentManager;
class Project;
class QMainWindow;
class TableDocument;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QTableView;
class QTimer;

// The find panel "Поиск": a text searched in the signal, auxiliary text and
// comment of every pin of the open documents and, on request, of the
// project's boards, with a list of the hits. Open documents are searched as
// they are in memory, unsaved edits included; the project's other boards
// are searched in their files, without opening a window. Activating a hit
// (double-click, Enter) brings its document to the front, opening its file
// first when it is not open, with the cursor on the cell.
//
// A search runs in slices from the event loop, a table or file at a time,
// so that the window answers while it reads a large project: the hits found
// show at once, a bar shows how far it is, and "Стоп" ends it with the hits
// so far.
class FindPanel : public QDockWidget
{
    Q_OBJECT

public:
    enum Column {
        DocumentColumn = FindHitsModel::DocumentColumn,
        ConnectorColumn = FindHitsModel::ConnectorColumn,
        PinColumn = FindHitsModel::PinColumn,
        FieldColumn = FindHitsModel::FieldColumn,
        TextColumn = FindHitsModel::TextColumn,
        ColumnCount = FindHitsModel::ColumnCount
    };
    // How long one slice of a search may keep the window from answering.
    static constexpr int kSliceMs = 20;

    // Docks itself at the bottom of host; documents and project must
    // outlive the panel. store (may be nullptr) keeps the "платы проекта"
    // choice from one start to the next; it must outlive the panel.
    FindPanel(DocumentManager &documents, const Project &project, QMainWindow *host, QSettings *store = nullptr);

    // Shows the panel with the text field focused.
    void showPanel();
    // Starts the search with the panel's text and options, in place of one
    // that runs; the hits show as it finds them.
    void find();
    // Ends a running search; its hits so far stay.
    void stop();
    bool isSearching() const;
    // Shows the hit of line row of the list in its document.
    void openHit(int row);

    QLineEdit *textField() const { return m_text; }
    QCheckBox *caseOption() const { return m_matchCase; }
    QCheckBox *projectOption() const { return m_projectBoards; }
    QTableView *list() const { return m_list; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *stopButton() const { return m_stopButton; }
    int hitCount() const { return m_hits.size(); }
    // What a search covers with the panel's options, as the hint of "Найти...".
    QString scopeHint() const;

signals:
    // The options changed what a search covers (see scopeHint).
    void scopeChanged(const QString &hint);
    // A search has ended, stopped or not.
    void searchFinished();

private:
    struct Hit
    {
        QPointer<TableDocument> document;
        QString fileName; // of a board searched in its file, until it is opened
        FindHit hit;
    };

    // What a running search has yet to look at: the open documents first,
    // then the files of the project's other boards.
    struct Search
    {
        QString text;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
        QVector<QPointer<TableDocument>> documents;
        QStringList files;
        int next = 0; // into documents, then files
        QStringList problems;
        int steps() const { return documents.size() + files.size(); }
    };

    // The project's board files that no open document holds.
    QStringList closedProjectBoards() const;
    // Searches the next document or file; false when none is left.
    bool searchNext();
    void runSlice();
    void finish(bool stopped);
    void showCount();
    // Opens (or finds open) the document of a hit searched in its file.
    TableDocument *openHitFile(const QString &fileName);

    DocumentManager &m_documents;
    const Project &m_project;
    QLineEdit *m_text;
    QCheckBox *m_matchCase;
    QCheckBox *m_projectBoards;
    QPushButton *m_findButton;
    QPushButton *m_stopButton;
    QProgressBar *m_progress;
    QTableView *m_list;
    FindHitsModel *m_model;
    QTimer *m_slices;
    QVector<Hit> m_hits;
    std::unique_ptr<Search> m_search;
    bool m_inSlice = false;
    QSettings *m_store;
};
