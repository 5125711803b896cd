#pragma once

#include "core/find/signalfind.h"

#include <QDockWidget>
#include <QPointer>
#include <QVector>

class DocumentManager;
class Project;
class QMainWindow;
class TableDocument;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QTableWidget;

// The find panel "Поиск": a text searched in the signal, auxiliary text and
// comment of every pin of the open documents and, on request, of the
// project's boards, with a list of the hits. Open documents are searched as
// they are in memory, unsaved edits included; the project's other boards
// are searched in their files, without opening a window. Activating a hit
// (double-click, Enter) brings its document to the front, opening its file
// first when it is not open, with the cursor on the cell.
class FindPanel : public QDockWidget
{
    Q_OBJECT

public:
    enum Column { DocumentColumn = 0, ConnectorColumn, PinColumn, FieldColumn, TextColumn, ColumnCount };

    // Docks itself at the bottom of host; documents and project must
    // outlive the panel. store (may be nullptr) keeps the "платы проекта"
    // choice from one start to the next; it must outlive the panel.
    FindPanel(DocumentManager &documents, const Project &project, QMainWindow *host, QSettings *store = nullptr);

    // Shows the panel with the text field focused.
    void showPanel();
    // Runs the search with the panel's text and options.
    void find();
    // Shows the hit of line row of the list in its document.
    void openHit(int row);

    QLineEdit *textField() const { return m_text; }
    QCheckBox *caseOption() const { return m_matchCase; }
    QCheckBox *projectOption() const { return m_projectBoards; }
    QTableWidget *list() const { return m_list; }
    int hitCount() const { return m_hits.size(); }
    // What a search covers with the panel's options, as the hint of "Найти...".
    QString scopeHint() const;

signals:
    // The options changed what a search covers (see scopeHint).
    void scopeChanged(const QString &hint);

private:
    struct Hit
    {
        QPointer<TableDocument> document;
        QString fileName; // of a board searched in its file, until it is opened
        FindHit hit;
    };

    // The project's board files that no open document holds.
    QStringList closedProjectBoards() const;
    void findInProjectFiles(const QString &text, Qt::CaseSensitivity cs);
    void fill();
    // Opens (or finds open) the document of a hit searched in its file.
    TableDocument *openHitFile(const QString &fileName);

    DocumentManager &m_documents;
    const Project &m_project;
    QLineEdit *m_text;
    QCheckBox *m_matchCase;
    QCheckBox *m_projectBoards;
    QPushButton *m_findButton;
    QTableWidget *m_list;
    QVector<Hit> m_hits;
    QSettings *m_store;
};
