#pragma once

#include "core/document/documentformat.h"

#include <QVector>

// Every format the wiring document can be exported in, in the order of the
// window's menu and toolbar and of the batch tool's help. A new format is
// one function that describes it (beside its output) and one line in
// documentformats.cpp.
const QVector<DocumentFormat> &documentFormats();

// The format with this id, or nullptr.
const DocumentFormat *findDocumentFormat(const QString &id);
