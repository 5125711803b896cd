#pragma once

#include "core/book/bookformat.h"

// The wiring book as a PDF file of A4 pages.
BookFormat pdfFormat();
