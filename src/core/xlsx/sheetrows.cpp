/*
 * Writes cells straight into one markup string as they arrive, with no tree in between. add()
 * opens and closes <row> elements as the row number changes and widens the range that dimension()
 * reports, and finish() closes the last row. clear() must come between two sheets, or their rows
 * and ranges would run together.
 */
#include "core/xlsx/sheetrows.h"

#include <algorithm>
#include <charconv>

namespace {

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

void appendNumber(std::string &out, int number)
{
    // Room for the longest int, "-2147483648", at 11 characters.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, std::size_t(end - digits));
}

void appendCellReference(std::string &out, int column, int row)
{
    char letters[8];
    int count = 0;
    // Letters come out last first, in a base 26 without a zero: column 27 gives n = 28, so "B",
    // then n = 1, so "A", and the loop below turns them round into "AB". An int needs at most 7
    // letters.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters[count++] = char('A' + (n - 1) % 26);
    while (count > 0)
        out += letters[--count];
    appendNumber(out, row + 1);
}

void appendAscii(std::string &out, char16_t c)
{
    static const char kHex[] = "0123456789ABCDEF";
    switch (c) {
    case u'&':
        out.append("&amp;", 5);
        return;
    case u'<':
        out.append("&lt;", 4);
        return;
    case u'>':
        out.append("&gt;", 4);
        return;
    case u'\t':
    case u'\n':
        break;
    default:
        if (c < 0x20) {
            // For example 0x1F becomes "_x001F_"; the first two digits are fixed because c is
            // below 0x20.
            const char escaped[] = { '_', 'x', '0', '0', kHex[c >> 4], kHex[c & 0xF], '_' };
            out.append(escaped, sizeof escaped);
            return;
        }
    }
    out += char(c);
}

// UTF-8 straight into the markup, escaped on the way: a text is encoded
// once and not copied.
void appendEscaped(std::string &out, QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            appendAscii(out, c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            // The increment consumes the second half of the pair. U+1F600, stored as D83D DE00, is
            // written as F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(c, text[++i].unicode());
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            out += '?'; // a half pair, as QString::toUtf8() writes it
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

void SheetRows::add(int row, int column, QStringView text, int styleIndex)
{
    if (row != m_lastRow) {
        // Rows come top to bottom, so the first cell fixes the top row and m_lastRow is the bottom
        // one.
        if (m_lastRow < 0) {
            m_firstRow = row;
            m_firstColumn = column;
        }
        if (m_rowOpen)
            m_markup.append("</row>", 6);
        m_markup.append("<row r=\"", 8);
        appendNumber(m_markup, row + 1);
        m_markup.append("\">", 2);
        m_rowOpen = true;
        m_lastRow = row;
    }
    // A later row may start further left than the first, so both column bounds are checked for
    // each cell.
    m_firstColumn = std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);

    m_markup.append("<c r=\"", 6);
    appendCellReference(m_markup, column, row);
    m_markup += '"';
    // The library leaves out the default format's index.
    if (styleIndex != 0) {
        m_markup.append(" s=\"", 4);
        appendNumber(m_markup, styleIndex);
        m_markup += '"';
    }
    if (text.isEmpty()) {
        m_markup.append("/>", 2);
        return;
    }
    // Control characters become "_xHHHH_", so only blanks, tabs and line
    // feeds are left to keep at either end.
    if (isXmlSpace(text.front()) || isXmlSpace(text.back()))
        m_markup.append(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    else
        m_markup.append(" t=\"inlineStr\"><is><t>");
    appendEscaped(m_markup, text);
    m_markup.append("</t></is></c>", 13);
}

void SheetRows::finish()
{
    if (m_rowOpen)
        m_markup.append("</row>", 6);
    // A second call then adds nothing.
    m_rowOpen = false;
}

void SheetRows::clear()
{
    m_markup.clear();
    // -1 marks the sheet as empty and differs from any real row, so the next add() opens a row and
    // sets the range afresh.
    m_lastRow = -1;
    m_rowOpen = false;
    m_firstRow = m_firstColumn = m_lastColumn = 0;
}

QByteArray SheetRows::dimension() const
{
    std::string range;
    if (m_lastRow < 0)
        return QByteArrayLiteral("A1");
    appendCellReference(range, m_firstColumn, m_firstRow);
    // Cells at D2 and B3 give "B2:D3", corners that need not hold cells themselves.
    if (m_lastRow != m_firstRow || m_lastColumn != m_firstColumn) {
        range += ':';
        appendCellReference(range, m_lastColumn, m_lastRow);
    }
    return QByteArray::fromStdString(range);
}
