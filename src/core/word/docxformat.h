#pragma once

#include "core/document/documentformat.h"

// The wiring document as a Word file (.docx).
DocumentFormat docxFormat();
