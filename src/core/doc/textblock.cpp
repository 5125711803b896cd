/*
 * Keeps a grid of texts in one flat vector, row after row, and gives it out as tab-separated
 * lines.
 */
#include "core/doc/textblock.h"

#include <QStringList>

TextBlock::TextBlock(int rows, int columns)
    : m_rows(qMax(rows, 0)),
      m_columns(qMax(columns, 0)),
      m_texts(m_rows * m_columns)
{
}

bool TextBlock::contains(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

QString TextBlock::text(int row, int column) const
{
    // In a block of 2 by 3, cell (1, 2) is at 1 * 3 + 2 = 5. Without contains(), (0, 3) would give
    // index 3, which is the first cell of row 1.
    return contains(row, column) ? m_texts.at(row * m_columns + column) : QString();
}

void TextBlock::setText(int row, int column, const QString &text)
{
    if (contains(row, column))
        m_texts[row * m_columns + column] = text;
}

QString TextBlock::toTabSeparated() const
{
    QStringList lines;
    for (int row = 0; row < m_rows; ++row) {
        QStringList cells;
        for (int column = 0; column < m_columns; ++column)
            cells << text(row, column);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

bool TextBlock::operator==(const TextBlock &other) const
{
    return m_rows == other.m_rows && m_columns == other.m_columns && m_texts == other.m_texts;
}
