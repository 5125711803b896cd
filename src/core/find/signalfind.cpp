/*
 * Walks tables, connectors, pins and the three texts of a pin in nested loops and records a hit
 * for each text that contains the searched one. findInTables() drops blank searches and null
 * tables before findInTable() does the walk.
 */
#include "core/find/signalfind.h"

#include "core/doc/signaltable.h"

namespace {

void findInTable(const SignalTable &table, int tableIndex, const QString &text, Qt::CaseSensitivity cs, FindHits *hits)
{
    for (int c = 0; c < table.connectorCount(); ++c) {
        const Connector &connector = table.connector(c);
        for (int p = 0; p < connector.pinCount(); ++p) {
            const Pin &pin = connector.pins.at(p);
            // The order here is the order of a pin's hits. A text gives one hit however often it
            // matches: "A1 A1" searched for "A1" is one hit, while a match in both signal and
            // comment gives two.
            const std::pair<FindHit::Field, const QString *> fields[] = {
                { FindHit::Signal, &pin.signal },
                { FindHit::AuxText, &pin.auxText },
                { FindHit::Comment, &pin.comment },
            };
            for (const auto &[field, value] : fields) {
                if (!value->contains(text, cs))
                    continue;
                FindHit hit;
                hit.table = tableIndex;
                hit.connector = c;
                hit.connectorName = connector.name;
                hit.pin = p;
                hit.pinLabel = pin.pinLabel;
                hit.field = field;
                hit.text = *value;
                hits->append(hit);
            }
        }
    }
}

} // namespace

QString findFieldName(FindHit::Field field)
{
    switch (field) {
    case FindHit::Signal:
        return QStringLiteral("сигнал");
    case FindHit::AuxText:
        return QStringLiteral("доп. текст");
    case FindHit::Comment:
        return QStringLiteral("комментарий");
    }
    return QString();
}

FindHits findInTables(const QVector<const SignalTable *> &tables, const QString &text,
                      Qt::CaseSensitivity caseSensitivity)
{
    FindHits hits;
    // Only this test trims. The search itself keeps its blanks, so "A " does not find "A1".
    if (text.trimmed().isEmpty())
        return hits;
    for (int i = 0; i < tables.size(); ++i) {
        if (tables.at(i))
            findInTable(*tables.at(i), i, text, caseSensitivity, &hits);
    }
    return hits;
}
