/*
 * Builds the list of document formats on first use and searches it by id.
 */
#include "formats/documentformats.h"

#include "core/word/docxformat.h"
#include "pages/pdfformat.h"

const QVector<DocumentFormat> &documentFormats()
{
    static const QVector<DocumentFormat> formats{
        docxFormat(),
        pdfFormat(),
    };
    return formats;
}

const DocumentFormat *findDocumentFormat(const QString &id)
{
    for (const DocumentFormat &format : documentFormats()) {
        // The match is exact, letter case included.
        if (format.id == id)
            return &format;
    }
    return nullptr;
}
