#pragma once

#include <QString>

// A paragraph of the wiring document: one line of text.
struct DocumentParagraph
{
    QString text;
    bool pageBreak = false; // a page break after the text
};
