/*
 * Turns a Comparison into one JSON object and writes it to a stream. writeJson() walks the
 * changes, the sheets and the .btb entries; enum values become fixed words through the key
 * functions, and putPlace() adds the location for changes and sheets alike. Parts that a place
 * does not have are left out rather than written as empty.
 */
#include "cli/diffreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace DiffReport {

namespace {

QString kindKey(Change::Kind kind)
{
    // Indexed by the enumerator's value, so the words must follow the order of Change::Kind and
    // grow with it; an index past the end is not checked.
    static const char *const keys[] = { "added",   "removed",    "changed",         "moved",
                                        "renamed", "unreadable", "other-board-type" };
    return QString::fromLatin1(keys[int(kind)]);
}

QString subjectKey(Change::Subject subject)
{
    // The same rule holds for Change::Subject: a word out of order would mislabel changes without
    // any error.
    static const char *const keys[] = { "machine-name", "project-kind", "sensor-group", "board",        "board-type",
                                        "file",         "address",      "location",     "base-address", "connector",
                                        "signal",       "aux-text",     "comment" };
    return QString::fromLatin1(keys[int(subject)]);
}

// Adds to an object that already has other keys. An empty board name or a negative index means
// that the place has no such part.
void putPlace(const ChangePlace &place, QJsonObject *object)
{
    if (!place.board.isEmpty())
        object->insert(QStringLiteral("board"), place.board);
    if (place.grid >= 0) {
        // Grid 0 is the rack, any higher one is "can". Rows are counted from zero but written from
        // one, so gridRow 0 gives "row": 1.
        object->insert(QStringLiteral("grid"), place.grid == 0 ? QStringLiteral("rack") : QStringLiteral("can"));
        object->insert(QStringLiteral("row"), place.gridRow + 1);
    }
    // The index only tells whether there is a connector; its name is what gets written. The pin
    // below works the same way with its label.
    if (place.connector >= 0)
        object->insert(QStringLiteral("connector"), place.connectorName);
    if (place.pin >= 0)
        object->insert(QStringLiteral("pin"), place.pinLabel);
}

QJsonObject changeObject(const Change &change)
{
    QJsonObject object{ { QStringLiteral("kind"), kindKey(change.kind) },
                        { QStringLiteral("subject"), subjectKey(change.subject) } };
    // A sensor group keeps its index in place.pin, which putPlace() would print as a contact.
    // Index 2 is written as "group": 3.
    if (change.subject == Change::Subject::SensorGroup) {
        object.insert(QStringLiteral("group"), change.place.pin + 1);
    } else {
        putPlace(change.place, &object);
    }
    // A move has two places: change.place goes into the object itself, change.to into a nested
    // one. The signal's name is taken from before, and no old and new values are written.
    if (change.kind == Change::Kind::Moved) {
        QJsonObject to;
        putPlace(change.to, &to);
        object.insert(QStringLiteral("to"), to);
        object.insert(QStringLiteral("signal"), change.before);
    } else if (change.kind == Change::Kind::Unreadable) {
        object.insert(QStringLiteral("message"), change.message);
    } else {
        object.insert(QStringLiteral("old"), change.before);
        object.insert(QStringLiteral("new"), change.after);
    }
    return object;
}

QString sheetKey(SheetChange::Kind kind)
{
    switch (kind) {
    case SheetChange::Kind::Added:
        return QStringLiteral("added");
    case SheetChange::Kind::Removed:
        return QStringLiteral("removed");
    // Leaves the switch for the return below. With no default label a compiler can warn when a new
    // kind is not handled.
    case SheetChange::Kind::Changed:
        break;
    }
    return QStringLiteral("changed");
}

} // namespace

void writeJson(const Comparison &comparison, const QString &oldFile, const QString &newFile, QTextStream &out)
{
    QJsonArray changes;
    for (const Change &change : comparison.changes)
        changes.append(changeObject(change));
    QJsonArray sheets;
    for (const SheetChange &sheet : comparison.sheets) {
        QJsonObject object{ { QStringLiteral("kind"), sheetKey(sheet.kind) } };
        putPlace(sheet.place, &object);
        // Pages count from 1; zero or less means no page number, and the key is left out.
        if (sheet.page > 0)
            object.insert(QStringLiteral("page"), sheet.page);
        sheets.append(object);
    }
    QJsonArray btb;
    for (const BtbEntryChange &entry : comparison.btbEntries) {
        // A missing side becomes null, which differs from an entry with an empty value: without
        // hadBefore "old" is null, with an empty before it is "".
        btb.append(QJsonObject{ { QStringLiteral("section"), entry.section },
                                { QStringLiteral("key"), entry.key },
                                { QStringLiteral("old"), entry.hadBefore ? QJsonValue(entry.before) : QJsonValue() },
                                { QStringLiteral("new"), entry.hasAfter ? QJsonValue(entry.after) : QJsonValue() } });
    }
    // QJsonObject keeps its keys sorted, so the printed order is alphabetical and not the one
    // written here.
    const QJsonObject root{ { QStringLiteral("old"), oldFile },
                            { QStringLiteral("new"), newFile },
                            { QStringLiteral("same"), comparison.isSame() },
                            { QStringLiteral("changes"), changes },
                            { QStringLiteral("sheets"), sheets },
                            { QStringLiteral("btb"), btb },
                            { QStringLiteral("notes"), QJsonArray::fromStringList(comparison.notes) } };
    // toJson() gives UTF-8 bytes; they are decoded so that the stream applies its own encoding to
    // the text.
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace DiffReport
