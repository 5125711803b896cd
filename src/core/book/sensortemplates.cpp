/*
 * Keeps the sensor templates as one flat list of strings and cuts a single template out of it on
 * request. find() has no table of offsets: it starts at the first count line and uses each count
 * to jump to the next, so a wrong count shifts every template after it. The contacts are copied
 * into the caller's structure with their "@" marks, which the table writer interprets.
 */
#include "core/book/sensortemplates.h"

#include "core/text/fields.h"

namespace SensorTemplates {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. When a contact is added or removed, the count under the kind name must change with it,
// and the order of the templates must follow the numeric values of SensorKind.
const QStringList &lines()
{
    // The trailing blanks of "Привод координаты " and "Привод подачи "
    // separate them from the designation appended to them.
    static const QStringList list = {
        QStringLiteral("оптика"),
        QStringLiteral("11"),
        QStringLiteral("@1"),
        QStringLiteral("0-МЕТКА"),
        QStringLiteral("@2"),
        QStringLiteral("@0-МЕТКА"),
        QStringLiteral("@3"),
        QStringLiteral("COS"),
        QStringLiteral("@4"),
        QStringLiteral("@COS"),
        QStringLiteral("@5"),
        QStringLiteral("SIN"),
        QStringLiteral("@6"),
        QStringLiteral("@SIN"),
        QStringLiteral("7"),
        QStringLiteral("+5V"),
        QStringLiteral("8"),
        QStringLiteral("+5V"),
        QStringLiteral("9"),
        QStringLiteral("GND"),
        QStringLiteral("@10"),
        QStringLiteral("Привод координаты "),
        QStringLiteral("11"),
        QStringLiteral("Общ. аналоговый"),
        QString(),
        QStringLiteral("ВТМ"),
        QStringLiteral("11"),
        QStringLiteral("@1"),
        QStringLiteral("IC-1"),
        QStringLiteral("@2"),
        QStringLiteral("GND_"),
        QStringLiteral("@3"),
        QStringLiteral("SIN_"),
        QStringLiteral("@4"),
        QStringLiteral("GND_"),
        QStringLiteral("@5"),
        QStringLiteral("COS_"),
        QStringLiteral("@6"),
        QStringLiteral("GND_"),
        QStringLiteral("@11"),
        QStringLiteral("Привод подачи "),
        QStringLiteral("12"),
        QStringLiteral("Общ. аналоговый"),
        QStringLiteral("13"),
        QStringLiteral("GND"),
        QStringLiteral("14"),
        QStringLiteral("+12V"),
        QStringLiteral("15"),
        QStringLiteral("-12V"),
        QString(),
        QStringLiteral("сельсин"),
        QStringLiteral("13"),
        QStringLiteral("@1"),
        QStringLiteral("IC-1"),
        QStringLiteral("@2"),
        QStringLiteral("GND_"),
        QStringLiteral("@3"),
        QStringLiteral("SIN_"),
        QStringLiteral("@4"),
        QStringLiteral("GND_"),
        QStringLiteral("7"),
        QStringLiteral("SIN_120"),
        QStringLiteral("@6"),
        QStringLiteral("GND_"),
        QStringLiteral("8"),
        QStringLiteral("SIN_240"),
        QStringLiteral("9"),
        QStringLiteral("GND"),
        QStringLiteral("@11"),
        QStringLiteral("Привод координаты "),
        QStringLiteral("12"),
        QStringLiteral("Общ. аналоговый"),
        QStringLiteral("13"),
        QStringLiteral("GND"),
        QStringLiteral("14"),
        QStringLiteral("+12V"),
        QStringLiteral("15"),
        QStringLiteral("-12V"),
    };
    return list;
}

bool find(SensorKind sensorKind, SensorTemplate *result)
{
    const int kind = int(sensorKind);
    const QStringList &list = lines();
    // Each template takes 2P + 3 lines with its separator; walk from the
    // count line of one template to that of the next.
    int index = 1;
    int count = 0;
    for (int step = 0;; ++step) {
        // This stops the walk at the end of the list or at a line that is not a count. A negative
        // count is refused too, as it could send the index backwards.
        if (index >= list.size() || !Fields::toInt(list.at(index), &count) || count < 0)
            return false;
        // Kinds count from 1: kind 1 stops at step 0, kind 3 at step 2.
        if (step + 1 >= kind)
            break;
        // Skips the pairs, the separator, the next name and lands on the next count. With two
        // templates of 11 contacts the index goes 1, 26, 51.
        index += 2 * count + 3;
    }
    // The last pair line must exist. The third template has its count 13 at index 51 and ends at
    // 77, the last of 78 lines. *result is untouched on every false return.
    if (index + 2 * count >= list.size())
        return false;
    result->kindName = list.at(index - 1);
    result->contacts.clear();
    for (int m = 0; m < count; ++m)
        result->contacts.append({ list.at(index + 1 + 2 * m), list.at(index + 2 + 2 * m) });
    return true;
}

} // namespace SensorTemplates
