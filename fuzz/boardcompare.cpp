/*
 * Compares from the outside in: boards calls connectors, which calls pins, and the first
 * difference ends the search. Each outer level puts its position, counted from one, before the
 * inner text, as in "connector 2: pin 5: signal: ...".
 */
#include "boardcompare.h"

namespace BoardCompare {

namespace {

QString text(const QString &value)
{
    return value;
}
QString text(int value)
{
    return QString::number(value);
}
// Without this overload a bool would be promoted to int and show as 1 or 0.
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One arg() call: the texts may hold "%1" themselves.
template <typename T>
QString differs(const char *field, const T &a, const T &b)
{
    return QStringLiteral("%1: \"%2\" != \"%3\"").arg(QLatin1String(field), text(a), text(b));
}

} // namespace

// Returns from the function that uses it; byteNo 3 against 4 gives byteNo: "3" != "4".
#define COMPARE_FIELD(a, b, field)                                                                                     \
    if ((a).field != (b).field)                                                                                        \
    return differs(#field, (a).field, (b).field)

QString pins(const Pin &a, const Pin &b, PinTexts texts)
{
    COMPARE_FIELD(a, b, signal);
    COMPARE_FIELD(a, b, pinLabel);
    COMPARE_FIELD(a, b, byteNo);
    COMPARE_FIELD(a, b, bitNo);
    COMPARE_FIELD(a, b, drawShape);
    COMPARE_FIELD(a, b, drawNumber);
    // With AsStoredInSt, a alone decides whether these two texts count.
    if (texts == PinTexts::All || !a.isFixed()) {
        COMPARE_FIELD(a, b, auxText);
        COMPARE_FIELD(a, b, comment);
    }
    return QString();
}

QString connectors(const Connector &a, const Connector &b, PinTexts texts)
{
    COMPARE_FIELD(a, b, name);
    COMPARE_FIELD(a, b, isInput);
    COMPARE_FIELD(a, b, isPaint);
    // Must come before the loop, which indexes the pins of both by a's count.
    COMPARE_FIELD(a, b, pinCount());
    for (int l = 0; l < a.pinCount(); ++l) {
        const QString difference = pins(a.pins.at(l), b.pins.at(l), texts);
        if (!difference.isEmpty())
            return QStringLiteral("pin %1: ").arg(l + 1) + difference;
    }
    return QString();
}

QString boards(const Board &a, const Board &b)
{
    COMPARE_FIELD(a, b, name);
    COMPARE_FIELD(a, b, inputCount);
    COMPARE_FIELD(a, b, inputExtra);
    COMPARE_FIELD(a, b, outputCount);
    COMPARE_FIELD(a, b, outputExtra);
    COMPARE_FIELD(a, b, connectorCount());
    for (int k = 0; k < a.connectorCount(); ++k) {
        // No PinTexts is passed, so the default All applies and the texts of fixed pins count too.
        const QString difference = connectors(a.connectors.at(k), b.connectors.at(k));
        if (!difference.isEmpty())
            return QStringLiteral("board %1, connector %2: ").arg(a.name, QString::number(k + 1)) + difference;
    }
    return QString();
}

#undef COMPARE_FIELD

} // namespace BoardCompare
