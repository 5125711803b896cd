#pragma once

#include <QString>

class DocxDocument;

// The .docx package: the zip container with the document, its styles
// (Times New Roman 12 pt), its settings and the relationships between them.
namespace DocxPackage {

// Writes the document to path through a temporary file that replaces path
// only when everything was written. On failure returns false, leaves path
// as it was and sets *error to a message that names the file.
bool write(const DocxDocument &document, const QString &path, QString *error);

} // namespace DocxPackage
