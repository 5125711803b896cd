#pragma once

#include <QString>
#include <QVector>

// A rectangle of cell texts, rows by columns, as taken from a page grid by
// the block copy and written back by the block paste. A value: copies are
// independent. A default block is 5 rows by 5 columns of empty texts, the
// block that a paste before any copy writes.
class TextBlock
{
public:
    static constexpr int kDefaultSize = 5;

    TextBlock()
        : TextBlock(kDefaultSize, kDefaultSize)
    {
    }
    // Negative sizes count as 0.
    TextBlock(int rows, int columns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool isEmpty() const { return m_rows == 0 || m_columns == 0; }

    // An empty text outside the block.
    QString text(int row, int column) const;
    // Ignored outside the block.
    void setText(int row, int column, const QString &text);

    // Rows as lines (separated by "\n"), cells of a row separated by tabs:
    // the form spreadsheets take from the clipboard. Nothing is quoted.
    QString toTabSeparated() const;

    bool operator==(const TextBlock &other) const;
    bool operator!=(const TextBlock &other) const { return !(*this == other); }

private:
    bool contains(int row, int column) const;

    int m_rows;
    int m_columns;
    QVector<QString> m_texts; // row-major
};
