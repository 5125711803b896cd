/*
 * Builds the rows of one connector in memory, turns them into bytes and hands these to LineFile in
 * a single call, so a text that cannot be encoded is found before anything is written.
 */
#include "core/csv/csvexport.h"

#include "core/doc/signaltable.h"
#include "core/text/linefile.h"

namespace CsvExport {

QString columnName(Column column)
{
    switch (column) {
    case LabelColumn:
        return QStringLiteral("Контакт");
    case SignalColumn:
        return QStringLiteral("Сигнал");
    case AuxTextColumn:
        return QStringLiteral("Доп. текст");
    case CommentColumn:
        return QStringLiteral("Комментарий");
    case ColumnCount:
        break;
    }
    return QString();
}

QVector<QStringList> records(const SignalTable &table, int connector)
{
    QVector<QStringList> rows;
    QStringList header;
    for (int column = 0; column < ColumnCount; ++column)
        header << columnName(Column(column));
    rows.append(header);
    // The fields stand in the order of the Column enum, as the header does; a new column must be
    // added in both places.
    for (const Pin &pin : table.connector(connector).pins)
        rows.append({ pin.pinLabel, pin.signal, pin.auxText, pin.comment });
    return rows;
}

bool write(const QString &path, const SignalTable &table, int connector, const Options &options, QString *error)
{
    const QVector<QStringList> rows = records(table, connector);
    QByteArray bytes;
    // Encoded as one text because each encode call puts a byte order mark in front. UTF-8 encoding
    // always succeeds here, so no problem text is needed.
    if (options.encoding == CsvText::Encoding::Utf8Bom) {
        CsvText::encode(CsvText::compose(rows, options.separator), options.encoding, &bytes, nullptr);
        return LineFile::writeBytes(path, bytes, error);
    }
    // Row by row, so that a text the code page cannot hold is named by its row.
    int line = 1;
    for (const QStringList &fields : rows) {
        const QString text = CsvText::compose({ fields }, options.separator);
        QByteArray row;
        QString problem;
        if (!CsvText::encode(text, options.encoding, &row, &problem)) {
            *error = QStringLiteral("%1:%2: %3").arg(path, QString::number(line), problem);
            return false;
        }
        bytes += row;
        line += text.count(QLatin1Char('\n'));
    }
    return LineFile::writeBytes(path, bytes, error);
}

} // namespace CsvExport
