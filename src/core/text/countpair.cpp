/*
 * Splits a line at its first ";" and parses the integers around it; a failed step stops the rest,
 * so source keeps that step's message.
 */
#include "core/text/countpair.h"

#include "core/text/fields.h"

bool readCountPair(LineSource &source, int index, const QString &lineExpected, const QString &pairNote,
                   const QString &what, int *count, int *extra)
{
    QStringView text, head, tail;
    if (!source.line(index, lineExpected, &text))
        return false;
    if (!Fields::splitAt(text, QLatin1Char(';'), &head, &tail))
        return source.fail(index, QStringLiteral("ожидалось \"число;число\"%1, а стоит \"%2\"").arg(pairNote, text));
    // For "16;x", *count is already 16 when the second field fails.
    return source.fieldNumber(index, head, QStringLiteral("число ") + what, count)
            && (!extra || source.fieldNumber(index, tail, QStringLiteral("второе число ") + what, extra));
}
