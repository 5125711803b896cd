#pragma once

#include "core/book/bookformat.h"

#include <QVector>

// Every format the wiring book can be exported in, in the order of the
// window's menu and toolbar and of the batch tool's help. A new format is
// one function that describes it (beside its output) and one line in
// bookformats.cpp.
const QVector<BookFormat> &bookFormats();

// The format with this id, or nullptr.
const BookFormat *findDocumentFormat(const QString &id);
