/*
 * Supplies the captions of the panel and sensor kinds; each list is ordered so that a caption's
 * index is its kind's number minus 1, and reordering one would mislabel stored projects.
 */
#include "core/project/projectkinds.h"

namespace ProjectKinds {

const QStringList &panelKindNames()
{
    static const QStringList names = { QStringLiteral("Токарный"), QStringLiteral("Бош"), QStringLiteral("ГФ"),
                                       QStringLiteral("Книжка") };
    return names;
}

const QStringList &sensorKindNames()
{
    static const QStringList names = { QStringLiteral("оптика"), QStringLiteral("ВТМ"), QStringLiteral("сельсин") };
    return names;
}

QString sensorKindText(SensorKind kind)
{
    const int number = int(kind);
    if (kind == SensorKind::None)
        return QStringLiteral("нет");
    // Kind 2 takes entry 1, "ВТМ"; -1 or 7 falls through to its digits.
    if (number > 0 && number <= kLastSensorKind)
        return sensorKindNames().at(number - 1);
    return QString::number(number);
}

} // namespace ProjectKinds
