#pragma once

#include "core/book/bookformat.h"

// The wiring book as a Word file (.docx).
BookFormat docxFormat();
