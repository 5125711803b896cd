#pragma once

#include "core/settings/appsettings.h"

#include <QStringList>
#include <QTemporaryDir>

// The files the benchmarks work on: a generated project (board library,
// signal tables, project file, panel and system signal files, settings)
// and a large board library, in a temporary folder, plus a scratch folder
// for the outputs.
class BenchInputs
{
public:
    // Generates everything; false with *error on failure.
    bool generate(int boards, QString *error);

    const AppSettings &settings() const { return m_settings; }
    QString libraryFile() const { return m_settings.boardLibraryFileName; }
    QString largeLibraryFile() const { return m_largeLibrary; }
    QString projectFile() const { return m_projectFile; }
    const QStringList &tableFiles() const { return m_tableFiles; }
    // Where table number i is written by the write benchmarks.
    QString tableCopy(int i) const;
    QString outputFile(const QString &name) const;
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    AppSettings m_settings;
    QString m_largeLibrary;
    QString m_projectFile;
    QStringList m_tableFiles;
};
