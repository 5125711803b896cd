/*
 * Decides whether clipboard text is a foreign range of cells and, if so, splits it first into
 * lines, then at tabs, and unquotes each cell.
 */
#include "ui/doc/clipboardblock.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace ClipboardBlock {

namespace {

// "a ""b""" -> a "b"; anything else as it is.
QString unquoted(const QString &cell)
{
    // A lone quote character both starts and ends with a quote; without the size check it would
    // come out as an empty text.
    if (cell.size() < 2 || !cell.startsWith(QLatin1Char('"')) || !cell.endsWith(QLatin1Char('"')))
        return cell;
    const QString inner = cell.mid(1, cell.size() - 2);
    QString result;
    for (int i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != QLatin1Char('"')) {
            result += inner.at(i);
            continue;
        }
        // A lone quote inside: not a quoted cell after all.
        if (i + 1 >= inner.size() || inner.at(i + 1) != QLatin1Char('"'))
            return cell;
        result += QLatin1Char('"');
        // Steps over the second quote of a doubled pair, so that the pair yields one quote.
        ++i;
    }
    return result;
}

} // namespace

QString withoutTrailingBreak(const QString &text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return text.left(text.size() - 1);
    return text;
}

TextBlock parse(const QString &text)
{
    // CR LF stands first in the pattern; were CR tried before it, each Windows line break would
    // add an empty row.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = withoutTrailingBreak(text).split(lineBreak);
    QVector<QStringList> rows;
    int columns = 0;
    for (const QString &line : lines) {
        rows.append(line.split(QLatin1Char('\t')));
        columns = qMax(columns, int(rows.last().size()));
    }
    // The width is known only after all lines are split: "a", tab, "b", LF, "c" gives 2 rows by 2
    // columns, with cell (1, 1) left unset.
    TextBlock block(rows.size(), columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            block.setText(r, c, unquoted(rows.at(r).at(c)));
    }
    return block;
}

bool blockFromClipboard(const QString &text, const TextBlock &ownBlock, TextBlock *block)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return false;
    if (withoutTrailingBreak(text) == withoutTrailingBreak(ownBlock.toTabSeparated()))
        return false;
    *block = parse(text);
    return true;
}

} // namespace ClipboardBlock
