#pragma once

#include "core/project/projectkinds.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One contact of a sensor's DB15F connector. A label that begins with "@"
// gets the sensor's designation appended to its signal; a signal that
// begins with "@" is inverted (printed with a line over it).
struct SensorContact
{
    QString label;
    QString signal;
};

struct SensorTemplate
{
    QString kindName;
    QVector<SensorContact> contacts;
};

// The built-in contact lists of the feedback sensor kinds, kept as one list
// of lines in sensor-kind order: kind name, number of contacts P, P pairs
// of lines (contact label, signal text), an empty separator.
namespace SensorTemplates {

const QStringList &lines();

// The template of a sensor kind; a kind of 0 or less takes the first one.
// Returns false when the kind lies past the last template.
bool find(SensorKind kind, SensorTemplate *result);

} // namespace SensorTemplates
