#pragma once

#include "word/wordexportcontroller.h"

// "Экспортировать в PDF": the Word export's steps, worker and progress,
// with its own file question and the PDF pages as output.
namespace PdfExportFormat {

DocumentExportFormat format();

} // namespace PdfExportFormat
