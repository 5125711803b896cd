/*
 * Writes one contact table per feedback sensor into the book document. write() walks the groups,
 * fetches the template of each group's kind and, for every sensor in the group, types a title and
 * lets writeTable() fill the table. Two counters run across the groups: the sensor number, which
 * becomes the designation, and the lines used on the page, which decide the page breaks. Each step
 * can stop the work, and what has been written by then stays in the document.
 */
#include "core/book/sensortables.h"

#include "core/book/bookbuilder.h"
#include "core/book/exportsteps.h"
#include "core/book/sensortemplates.h"
#include "core/project/projectkinds.h"

namespace {

constexpr QChar kMark = QLatin1Char('@');
constexpr int kRowHeight = 14; // points

// The left part of an inverted signal's cell is about as wide as the name,
// so that the line over it reads as an overline.
int overlineWidth(const QString &signal)
{
    // The name is tested by what it contains, because a designation may already be appended:
    // "SIN1к" still gets 50 points.
    if (signal.contains(QLatin1String("SIN")))
        return 50;
    if (signal.contains(QLatin1String("COS")))
        return 60;
    return 90;
}

} // namespace

SensorTables::SensorTables(BookBuilder *document)
    : m_document(document)
{
}

QString SensorTables::designation(int sensorNumber)
{
    return QString::number(sensorNumber) + QStringLiteral("к");
}

QString SensorTables::title(SensorKind kind, const QString &designation)
{
    return (kind == SensorKind::Optical ? QStringLiteral(" DB15F   Датчик цифровой ")
                                        : QStringLiteral(" DB15F   Датчик положения "))
            + designation;
}

bool SensorTables::write(const SensorGroups &groups, ExportSteps *steps, QStringList *problems)
{
    int lineCount = 0;
    int sensorNumber = 1;
    for (int j = 0; j < int(groups.size()); ++j) {
        const SensorGroup &group = groups[j];
        // An empty group writes nothing, takes no sensor number and makes no step, which matters
        // to a caller that works out the step total.
        if (group.count <= 0)
            continue;
        SensorTemplate sensor;
        if (!SensorTemplates::find(group.kind, &sensor)) {
            problems->append(QStringLiteral("Датчики обратной связи, группа %1: нет шаблона для вида датчика %2; "
                                            "таблицы этой группы не записаны")
                                     .arg(j + 1)
                                     .arg(int(group.kind)));
            // A group without a template still makes its group step, but its sensors take no
            // numbers, so the next group carries on the numbering without a gap.
            if (!steps->step())
                return false;
            continue;
        }
        for (int i = 0; i < group.count; ++i) {
            // The kind heading opens each group and is repeated after a page break, where
            // lineCount is 0 again.
            if (lineCount == 0 || i == 0) {
                ++lineCount;
                m_document->typeParagraph();
                m_document->typeText(QStringLiteral("  Датчики обратной связи: ") + sensor.kindName);
            }
            m_document->typeParagraph();
            const QString name = designation(sensorNumber);
            m_document->typeText(title(group.kind, name));
            m_document->typeParagraph();
            writeTable(sensor, name);
            if (!steps->step())
                return false;
            // Contact rows, the heading row and two lines for the title. A template of 11 contacts
            // adds 14, so with its kind heading a first group counts 15, 29, 43, and the break
            // comes after its third table.
            lineCount += sensor.contacts.size() + 1 + 2;
            // The last table of the third group never asks for a new page;
            // that of an earlier group may.
            const bool lastOfThirdGroup = j == int(groups.size()) - 1 && i == group.count - 1;
            if (!lastOfThirdGroup && lineCount > kPageLines) {
                lineCount = 0;
                m_document->insertPageBreak();
            }
            ++sensorNumber;
        }
        if (!steps->step())
            return false;
    }
    return true;
}

void SensorTables::writeTable(const SensorTemplate &sensor, const QString &designation)
{
    BookTable &table = m_document->addTable(sensor.contacts.size() + 1, 3);
    table.setColumnWidth(0, Twips::fromPoints(60));
    table.setColumnWidth(1, Twips::fromPoints(200));
    table.setColumnWidth(2, Twips::fromPoints(200));
    table.setRowHeight(Twips::fromPoints(kRowHeight));
    table.cell(0, 0).text = QStringLiteral("Контакт");
    table.cell(0, 1).text = QStringLiteral("Сигнал");
    table.cell(0, 2).text = QStringLiteral("Старая распайка");
    for (int m = 0; m < sensor.contacts.size(); ++m) {
        const int r = m + 1;
        QString label = sensor.contacts.at(m).label;
        QString signal = sensor.contacts.at(m).signal;
        // Both marks are taken off before the text is written. With designation 3к, label "@2" and
        // signal "@0-МЕТКА" become "2" and "0-МЕТКА3к", with a line over the name.
        const bool inverted = signal.startsWith(kMark);
        if (inverted)
            signal.remove(0, 1);
        if (label.startsWith(kMark)) {
            label.remove(0, 1);
            signal += designation;
        }
        table.cell(r, 0).text = label;
        if (inverted) {
            // The width is chosen after the designation has been added. After the split, column 1
            // is the left part: its heavy top border is the overline, and without a right border
            // the cell still looks whole. The text set below goes into this part.
            table.splitCell(r, 1, Twips::fromPoints(overlineWidth(signal)));
            TableCell &left = table.cell(r, 1);
            left.right = CellBorder::None;
            left.top = CellBorder::Heavy;
        }
        table.cell(r, 1).text = signal;
    }
}
