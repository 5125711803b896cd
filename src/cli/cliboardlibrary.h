#pragma once

#include "core/board/boardlibrary.h"
#include "core/common/filedocumentsource.h"

#include <QString>

class AppSettings;

// The board library named by the settings, loaded at most once per run
// however many files need it: a check of hundreds of signal tables reads
// the library once. A load that failed is not tried again.
class CliBoardLibrary
{
public:
    // settings must outlive this object; they are read at the first get().
    explicit CliBoardLibrary(const AppSettings &settings)
        : m_settings(settings)
    {
    }

    // The library, or nullptr with *error saying why: the setting is empty
    // or the file could not be read (the setting, where it is kept and the
    // reader's own message are all named).
    const BoardLibrary *get(QString *error);
    // get() as a file document source asks for the library.
    FileDocumentSource::LibraryGetter getter()
    {
        return [this](QString *error) { return get(error); };
    }

private:
    const AppSettings &m_settings;
    bool m_tried = false;
    bool m_loaded = false;
    BoardLibrary m_library;
    QString m_error;
};
