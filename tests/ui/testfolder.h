#pragma once

#include "core/board/boardlibrary.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The temporary folder of one window test: the files it writes, and the
// settings file that keeps every main window of the test off the user's
// own settings.
class TestFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    // name in this folder; an absolute path stays as it is.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("settings.ini")); }

    // Writes lines in the program's code page to the file path(name).
    void writeLines(const QString &name, const QStringList &lines) const
    {
        QString error;
        QVERIFY2(LineFile::writeLines(path(name), lines, &error), qPrintable(error));
    }

    // Writes the board library file `name` and reads it back into *library.
    void writeLibrary(const QString &name, const QStringList &lines, BoardLibrary *library) const
    {
        writeLines(name, lines);
        QString error;
        *library = BoardLibrary();
        QVERIFY2(BoardLibrary::parse(lines, path(name), library, &error), qPrintable(error));
    }

    // Writes settingsFile() with these file names, for a main window that
    // reads them at its start.
    void writeSettings(const AppSettings &settings) const
    {
        QSettings store(settingsFile(), QSettings::IniFormat);
        settings.save(store);
    }

    // Writes settingsFile() naming the board library file `name` in this folder.
    void writeLibrarySettings(const QString &name) const
    {
        AppSettings settings;
        settings.boardLibraryFileName = path(name);
        writeSettings(settings);
    }

private:
    QTemporaryDir m_dir;
};

// Lets closed windows go and queued work run before the next step looks.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
