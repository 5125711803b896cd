#pragma once

#include <QString>
#include <QStringList>

// The operator panel of a project, numbered as the project file and the
// driver export number it; None when none is chosen.
enum class PanelKind : int { None = 0, Lathe = 1, Bosch = 2, Gf = 3, Book = 4 };

// A group of feedback sensors' kind, numbered as the project file numbers
// it; None for a group not used.
enum class SensorKind : int { None = 0, Optical = 1, Vtm = 2, Selsyn = 3 };

// The captions of the kinds, the one place that names them.
namespace ProjectKinds {

constexpr int kLastPanelKind = int(PanelKind::Book);
constexpr int kLastSensorKind = int(SensorKind::Selsyn);

// "Токарный", "Бош", "ГФ", "Книжка": the panel kinds from Lathe on.
const QStringList &panelKindNames();
// "оптика", "ВТМ", "сельсин": the sensor kinds from Optical on.
const QStringList &sensorKindNames();
// The caption of a stored sensor kind: "нет" for None, the number itself
// for one no kind has (a file may hold any).
QString sensorKindText(SensorKind kind);

} // namespace ProjectKinds
