#pragma once

#include "core/doc/textblock.h"

#include <QString>

// Text that spreadsheet programs put on the clipboard for a range of cells:
// rows as lines, cells separated by tabs, the last row ended by a line
// break too.
namespace ClipboardBlock {

// text without one trailing line break ("\r\n", "\n" or "\r"): a single
// spreadsheet cell copies as "X\n".
QString withoutTrailingBreak(const QString &text);

// The block of a paste in select mode taken from the clipboard, or none.
// The clipboard text is a block when it holds a tab or a line break and it
// is not what our own last block copy put there (the tab-separated text of
// ownBlock; both compared without a trailing line break): that one is
// pasted from the block buffer, as always. Rows are the lines (CR LF, LF or
// CR) of the text without its trailing line break; the block is as wide as
// its longest row, shorter rows filled with empty texts. A cell in quotes
// as spreadsheets write one that holds a quote ("a ""b""") loses them.
bool blockFromClipboard(const QString &text, const TextBlock &ownBlock, TextBlock *block);

// Parses tab-separated text as described above, whatever it holds.
TextBlock parse(const QString &text);

} // namespace ClipboardBlock
