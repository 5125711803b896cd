#pragma once

#include <QString>

class DocxDocument;

// The .docx package: the zip container with the document, its styles
// (Times New Roman 12 pt), its settings and the relationships between them.
namespace DocxPackage {

// The deflate level of every part. On the long, repetitive markup of a
// document part level 3 finds longer matches than the lower levels: it
// packs tighter and, with fewer symbols to code, runs faster too; the
// higher levels cost several times the time for a somewhat smaller file.
constexpr int kCompressionLevel = 3;

// Writes the document to path through a temporary file that replaces path
// only when everything was written. On failure returns false, leaves path
// as it was and sets *error to a message that names the file.
bool write(const DocxDocument &document, const QString &path, QString *error);

} // namespace DocxPackage
