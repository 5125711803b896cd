#pragma once

#include "core/recovery/recoverysession.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

class DocumentManager;
class QStatusBar;
class TableDocument;
struct RecoveryEntry;

// Autosave of the open documents: every few minutes each modified
// document is copied into the recovery folder (never over its own file), and
// the copy of a document that is saved or closed goes at once. At start-up
// the copies that a killed or crashed run left behind are offered back one
// by one; a normal close of the main window removes this run's copies.
class Autosave : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultSeconds = 180;

    // Copies the open documents into folder; failures are told in
    // statusBar (and once in a box). The interval is the environment
    // variable EZH_AUTOSAVE_SECONDS when that is a positive number of
    // seconds, else three minutes. The offer of left-behind copies runs
    // from the event loop, once the window is up.
    Autosave(DocumentManager &documents, QStatusBar *statusBar, const QString &folder);
    ~Autosave() override;

    int intervalSeconds() const { return m_timer.interval() / 1000; }
    void setIntervalSeconds(int seconds);
    QString folder() const { return m_folder; }
    // This run's copies.
    const RecoverySession &session() const { return m_session; }

public slots:
    // Copies every modified document that has a board; drops the copies of
    // the documents that are no longer modified or open.
    void saveNow();
    // Asks about each copy left by a run that has ended; Yes opens it as a
    // modified document of its own file name, No deletes it.
    void offerRecovered();
    // The main window closed normally: this run keeps no copies, and
    // autosave stops.
    void discardAll();

private:
    QString keyOf(TableDocument *document);
    void drop(const QString &key);
    bool restore(const RecoveryEntry &entry);
    void reportFailure(const QString &error);

    DocumentManager &m_documents;
    QStatusBar *m_statusBar;
    QString m_folder;
    RecoverySession m_session;
    QTimer m_timer;
    QHash<TableDocument *, QString> m_keys;
    // What each copy was last written from, so that an unchanged document
    // is not written again.
    QHash<QString, QStringList> m_written;
    int m_keyCount = 0;
    bool m_failing = false;
    bool m_ended = false;
};
