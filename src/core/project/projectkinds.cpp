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

QString sensorKindText(int kind)
{
    if (kind == int(SensorKind::None))
        return QStringLiteral("нет");
    if (kind > 0 && kind <= kLastSensorKind)
        return sensorKindNames().at(kind - 1);
    return QString::number(kind);
}

} // namespace ProjectKinds
