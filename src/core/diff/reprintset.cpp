/*
 * Derives from a finished comparison which pages to print again and the text of the page put
 * before them. Single pages come from the sheets, the open-ended range from the project's own
 * changes, and isEmpty() needs both to ask for nothing.
 */
#include "core/diff/reprintset.h"

#include "core/diff/changereport.h"

#include <QDate>
#include <QTextStream>

namespace ReprintSet {

QSet<int> pages(const Comparison &comparison)
{
    QSet<int> pages;
    for (const SheetChange &sheet : comparison.sheets) {
        // Page 0 marks a sheet whose page is unknown, so it cannot be picked.
        if (sheet.kind != SheetChange::Kind::Removed && sheet.page > 0)
            pages.insert(sheet.page);
    }
    return pages;
}

int keepFrom(const Comparison &comparison)
{
    for (const Change &change : comparison.changes) {
        if (change.subject == Change::Subject::SensorGroup || change.subject == Change::Subject::MachineName)
            return comparison.sensorPage;
    }
    return 0;
}

bool isEmpty(const Comparison &comparison)
{
    return pages(comparison).isEmpty() && keepFrom(comparison) == 0;
}

QStringList firstPage(const Comparison &comparison, const QString &oldFile, const QString &newFile)
{
    QString report;
    QTextStream stream(&report);
    ChangeReport::writeText(comparison, stream);
    stream.flush();
    QStringList lines{ QStringLiteral("Лист изменений"),
                       QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                       QStringLiteral("Было: ") + oldFile, QStringLiteral("Стало: ") + newFile, QString() };
    // Blank lines of the report are dropped; the empty string above stays as the gap before the
    // changes.
    lines += report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace ReprintSet
