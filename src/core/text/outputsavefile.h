#pragma once

#include <QSaveFile>
#include <QString>

// The file a document writer (the .docx package, the PDF output) writes
// into: a temporary file that replaces the target only at commit() and is
// dropped otherwise, with its failures told in the program's one form.
class OutputSaveFile : public QSaveFile
{
public:
    explicit OutputSaveFile(const QString &path)
        : QSaveFile(path)
    {
    }

    // Opens the temporary file; false with *error naming the target.
    bool openFor(QIODevice::OpenMode mode, QString *error);
    // The message for this file that could not be written, for reason.
    QString failure(const QString &reason) const;
    // Gives up: *error tells reason (taken before cancelling, which
    // replaces the file's own), the target stays as it was. Returns false.
    bool discard(const QString &reason, QString *error);
    // Syncs and replaces the target (see commitSaveFile).
    bool commitOutput(QString *error);
};
