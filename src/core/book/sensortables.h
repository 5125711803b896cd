#pragma once

#include "core/project/project.h"

#include <QString>
#include <QStringList>

class BookBuilder;
class ExportSteps;
struct SensorTemplate;

// The feedback sensor section that ends the wiring book: for every
// sensor of the project's sensor groups a title with the sensor's
// designation (1к, 2к, ... over all groups) and the table of the contacts
// of its DB15F connector, built from the template of the sensor's kind.
class SensorTables
{
public:
    static constexpr int kPageLines = 38;

    explicit SensorTables(BookBuilder *document);

    // Writes the section, one step per table and one per group. A group
    // whose kind has no template is skipped with a message in *problems
    // naming the group and the kind. Returns false when the steps say stop.
    bool write(const SensorGroups &groups, ExportSteps *steps, QStringList *problems);

    static QString designation(int sensorNumber);
    static QString title(SensorKind kind, const QString &designation);

private:
    void writeTable(const SensorTemplate &sensor, const QString &designation);

    BookBuilder *m_document;
};
