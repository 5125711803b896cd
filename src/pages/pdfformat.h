#pragma once

#include "core/document/documentformat.h"

// The wiring document as a PDF file of A4 pages.
DocumentFormat pdfFormat();
