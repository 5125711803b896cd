#pragma once

#include "core/diff/comparison.h"
#include "ui/diff/changemarks.h"
#include "ui/doc/cellmark.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>

class BoardLibrary;
class DocumentManager;
class TableDocument;
class QTimer;
class SignalTable;

// One open document compared with another version of its table, a file on
// disk: its own file (what changed since the last save), its ".bak" or any
// table of the same board. The file is only read, never written or locked.
//
// The comparison follows the document: an edit, a save or another
// structure reruns it a moment later (a block paste reruns it once), and
// the file is read again when it has changed on disk since. The changed
// cells of the document are tinted by kind (ChangeTints) with the change
// as their tool tip, until the comparison ends (it is destroyed).
class DocumentComparison : public QObject
{
    Q_OBJECT

public:
    // How long the comparison waits after an edit before it reruns.
    static constexpr int kRerunDelayMs = 300;

    // library reads the file (nullptr: no library, so the file cannot be
    // read); it must stay valid while the comparison lives, and so must
    // documents, which shows the tints.
    DocumentComparison(DocumentManager &documents, TableDocument *document, const QString &baseFile,
                       const BoardLibrary *library, QObject *parent = nullptr);
    ~DocumentComparison() override;

    // Reads the file; false, with *error naming the file (and the line),
    // when it cannot be read.
    bool load(QString *error);
    // After load(): compares, tints the document and follows its edits.
    void begin();
    // Both; nothing is tinted when the file cannot be read.
    bool start(QString *error);
    // Compares again now.
    void rerun();

    TableDocument *document() const { return m_document; }
    QString baseFile() const { return m_baseFile; }
    const Comparison &result() const { return m_result; }
    // Why the file could not be read again after it changed on disk; the
    // comparison then keeps the version it read before. Empty otherwise.
    QString problem() const { return m_problem; }

    // The tint and tool tip of a cell of the document.
    CellMark mark(int page, int row, int column) const;

    // The cell of the document that shows a change: its page, pin and
    // column (1 signal, 2 auxiliary text, 0 the pin label for a comment); a
    // move points to where the signal is now. False for a change of no cell.
    static bool cellOf(const Change &change, int *page, int *row, int *column);

signals:
    // After every run.
    void updated();

private:
    bool readBase(QString *error);
    void scheduleRerun();
    void markCells();

    DocumentManager &m_documents;
    QPointer<TableDocument> m_document;
    QString m_baseFile;
    const BoardLibrary *m_library;
    std::unique_ptr<SignalTable> m_base;
    QDateTime m_baseModified;
    qint64 m_baseSize = -1;
    QString m_problem;
    Comparison m_result;
    ChangeMarks m_marks;
    QTimer *m_rerunTimer;
    bool m_begun = false; // the document shows this comparison's tints
};
