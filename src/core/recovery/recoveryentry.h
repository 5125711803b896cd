#pragma once

#include "core/doc/signaltablefile.h"

#include <QDateTime>
#include <QString>

class SignalTable;

// One recovery copy of a document: the document's .st content as its own
// file would hold it (code page 1251), and beside it a small sidecar that
// says whose copy it is and when it was taken.
struct RecoveryEntry
{
    QString contentPath; // the copy's .st content
    QString fileName;    // the document's own file; empty for an unnamed one
    QString title;       // its window title ("NONAME2.st" for an unnamed one)
    QString boardName;
    int baseAddress = 0;
    QDateTime savedAt;

    // The name to show: the document's file, else its window title.
    QString displayName() const;

    // Writes a copy of table to contentPath and its sidecar, each
    // atomically, the content first: a sidecar is never newer than its
    // content. False with *error naming the file.
    static bool save(const QString &contentPath, const SignalTable &table, const QString &title, QString *error);
    // The entry of a content file. Without a readable sidecar only the path
    // and the content's time are known.
    static RecoveryEntry fromContent(const QString &contentPath);
    // The sidecar file of a content file.
    static QString sidecarOf(const QString &contentPath);

    // Reads the copy into *table as the document it was taken from: on
    // success the table has the copy's texts and fileName as its file name
    // (which does not hold these texts). Only a complete
    // read changes the table; statuses and messages as SignalTableFile::read.
    SignalTableFile::ReadStatus load(const SignalTableFile::BoardResolver &resolveBoard, SignalTable *table,
                                     QString *message) const;
};
