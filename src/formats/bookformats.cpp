/*
 * Keeps one list of book formats, built on first use, and looks formats up in it by id.
 */
#include "formats/bookformats.h"

#include "core/word/docxformat.h"
#include "pages/pdfformat.h"

const QVector<BookFormat> &bookFormats()
{
    static const QVector<BookFormat> formats{
        docxFormat(),
        pdfFormat(),
    };
    return formats;
}

// The result points into the static list, so callers need not copy it.
const BookFormat *findDocumentFormat(const QString &id)
{
    for (const BookFormat &format : bookFormats()) {
        if (format.id == id)
            return &format;
    }
    return nullptr;
}
