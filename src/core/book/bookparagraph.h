#pragma once

#include <QString>

// A paragraph of the wiring book: one line of text.
struct BookParagraph
{
    QString text;
    bool pageBreak = false; // a page break after the text
};
