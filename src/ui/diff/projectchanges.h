#pragma once

#include "core/diff/comparison.h"

#include <QObject>

#include <memory>

class DocumentManager;
class Project;
class QTimer;
struct BoardRow;

// The project of the main window compared with another version of it, a
// project file on disk: the older side is that file with the tables its
// rows name, read from disk; the newer side is the project as it is now,
// with the open documents as they are now (their unsaved edits count) and
// the other boards' files. Nothing is written, locked or opened as a window.
//
// The comparison follows the project: a change of its rows or kind, or an
// edit in an open document, reruns it a moment later.
class ProjectChanges : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRerunDelayMs = 400;

    // documents and project must outlive it.
    ProjectChanges(DocumentManager &documents, const Project &project, QObject *parent = nullptr);
    ~ProjectChanges() override;

    // Reads the older project file and compares; false, with *error naming
    // the file and line, when it cannot be read.
    bool start(const QString &oldProjectFile, QString *error);
    // Compares again now.
    void rerun();

    QString oldProjectFile() const;
    const Comparison &result() const { return m_result; }

    // The board row of a change's place in the older and the newer project;
    // nullptr when that side has no such row.
    const BoardRow *oldRow(const ChangePlace &place) const;
    const BoardRow *newRow(const ChangePlace &place) const;

signals:
    void updated();

private:
    void scheduleRerun();
    void watchDocuments();

    DocumentManager &m_documents;
    const Project &m_project;
    std::unique_ptr<Project> m_old;
    Comparison m_result;
    QTimer *m_rerunTimer;
};
