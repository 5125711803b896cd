#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class FileLock;

// Replaces several files as one: after commit() every file has its new
// content, or, after a failure, every file has its old one, even when the
// process is killed in the middle.
//
// commit() writes every new content beside its file first (FILE.new~, in
// the file's own folder, so that the replacing rename stays on one disk),
// and a copy of the old content (FILE.old~), then renames the new ones over
// the files. A journal (a small file the caller names) lists the files and
// the digests of both contents, and says how far the run got. On a failure
// commit() renames the copies back; after a crash or a kill recover() reads
// the journal: before the last rename was recorded it puts back the old
// contents, after it only tidies up. At the end the old copies become
// FILE.bak when backups are kept, and are removed otherwise.
//
// The journal's lock (JOURNAL.lock) is held from begin() to the end, so that
// recover() leaves a live run alone. Callers hold the files' own locks.
class FileTransaction
{
public:
    explicit FileTransaction(const QString &journalPath);
    ~FileTransaction();
    FileTransaction(const FileTransaction &) = delete;
    FileTransaction &operator=(const FileTransaction &) = delete;

    // Takes the journal's lock (waiting as the exports wait for a table).
    // Refuses, with *error naming the journal, when it is held by another
    // run or a journal of an interrupted run is still there.
    bool begin(QString *error);

    // Adds file, which must exist, with its new content. A link is followed:
    // the file it reaches is replaced. Returns false with *error when file
    // is the same file as one added before, however spelt.
    bool add(const QString &file, const QByteArray &content, QString *error);

    // Replaces the files. On failure returns false with *error naming the
    // file and the reason; the files then keep their old contents, or, when
    // even putting them back failed, the journal stays for recover().
    // keepBackups: each file's old content ends as FILE.bak, replacing an
    // older one (the caller checks beforehand that it may:
    // BackupFile::check).
    bool commit(bool keepBackups, QString *error);
    // Whether the last commit() got as far as replacing every file: a
    // failure after that (keeping a backup, removing the journal) leaves the
    // files new, and the journal for recover() to tidy up.
    bool replaced() const { return m_replaced; }

    // What recover() found and did.
    enum class Recovery {
        Nothing,  // no journal
        Busy,     // the journal's run is still going on
        Undone,   // the run had not replaced every file: the old contents are back
        Finished, // the run had replaced every file: the old copies are tidied up
        Failed,   // *error says why; the journal stays for the next try
    };
    // Ends the run that left journalPath behind. *files gets the files it
    // lists, *error the reason when Failed (naming the journal or the file).
    // Takes the lock of each file while it works.
    static Recovery recover(const QString &journalPath, QStringList *files, QString *error);

    // The temporaries beside file (for tests and for recover()).
    static QString newPathFor(const QString &file);
    static QString oldPathFor(const QString &file);

    // For tests: the step-th file operation of each later commit() (a write
    // or a rename, counted from 1; 0 for none) fails as an I/O error would.
    // With abandon, commit() returns at once instead, leaving everything as
    // a killed process would.
    struct Fault
    {
        int step = 0;
        bool abandon = false;
    };
    static void setFault(Fault fault);

private:
    struct Entry
    {
        QString file; // the file itself, links followed
        QString key;  // FileIdentity::key
        QByteArray content;
        QByteArray oldDigest;
        QByteArray newDigest;
    };

    bool writeJournal(const char *state, QString *error);
    bool step(QString *error);
    // Puts back the first replaced files and removes the temporaries and
    // the journal; false, keeping the journal, when a file cannot be put
    // back (*error gets that reason too).
    bool undo(int replaced, QString *error);
    // Undoes (unless abandoned) and returns false.
    bool fail(int replaced, QString *error);

    QString m_journalPath;
    std::unique_ptr<FileLock> m_lock;
    QVector<Entry> m_entries;
    int m_steps = 0;
    bool m_abandoned = false;
    bool m_replaced = false;
    bool m_keepBackups = false;
};
