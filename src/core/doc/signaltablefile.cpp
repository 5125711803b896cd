/*
 * Turns a signal table into its text file and back. The file has five header lines (board name,
 * connector count, inputs, outputs, base address), then a block per connector: a "count name"
 * line, a direction line and a line for each pin. read() takes labels and bit numbers from the
 * board type found by name, and touches the table only once everything has parsed. write() goes
 * the other way through encode() and compose(). The two problem functions tell beforehand whether
 * a text can be stored.
 */
#include "core/doc/signaltablefile.h"

#include "core/board/board.h"
#include "core/board/directionline.h"
#include "core/doc/signaltable.h"
#include "core/text/countpair.h"
#include "core/text/fields.h"
#include "core/text/linefile.h"

namespace SignalTableFile {

namespace {

const QChar kAt = QLatin1Char('@');

QString directionText(const Connector &connector)
{
    QString text = connector.isInput ? QStringLiteral("input") : QStringLiteral("output");
    if (connector.isPaint)
        text += QStringLiteral(" Paint");
    return text;
}

// The file decides both flags, not the board's connector; isPaint then tells readPinLine() whether
// to copy the drawing values.
void readDirection(QStringView line, Connector *connector)
{
    const DirectionLine direction = DirectionLine::parse(line);
    connector->isInput = direction.isInput;
    connector->isPaint = direction.isPaint;
}

void readPinLine(QStringView line, const Pin &boardPin, bool isPaint, Pin *pin)
{
    pin->byteNo = boardPin.byteNo;
    pin->bitNo = boardPin.bitNo;
    pin->pinLabel = boardPin.pinLabel; // shared with the board type, not copied
    if (isPaint) {
        pin->drawShape = boardPin.drawShape;
        pin->drawNumber = boardPin.drawNumber;
    }
    // The first "@" ends the signal. In "A@B@C" it stands at 1, so the signal is "A" and the rest,
    // "B@C", gives the auxiliary text "B" and the comment "C". A line without "@" leaves the
    // signal of an ordinary pin empty.
    const qsizetype at = Fields::indexOf(line, kAt);
    // A fixed pin keeps the board's signal whatever the line says.
    if (boardPin.isFixed())
        pin->signal = boardPin.signal;
    else if (at >= 0)
        pin->signal = line.left(at).toString();
    QStringView auxText, comment;
    if (Fields::splitAt(at < 0 ? line : line.mid(at + 1), kAt, &auxText, &comment)) {
        pin->auxText = auxText.toString();
        pin->comment = comment.toString();
    }
}

// connectorCount must be between 0 and the board's own count, which read() checks first; a larger
// one would index past board.connectors. On failure the source holds the error and *connectors may
// be partly filled.
bool readConnectors(LineSource &source, const Board &board, int connectorCount, QVector<Connector> *connectors)
{
    // Index of the first line after the header. A connector of 3 pins at cursor 5 has its
    // direction on 6 and its pins on 7 to 9, and the next connector starts at 5 + 3 + 2 = 10.
    int cursor = 5;
    connectors->reserve(connectorCount);
    connectors->resize(connectorCount);
    for (int i = 0; i < connectorCount; ++i) {
        Connector &connector = (*connectors)[i];
        const Connector &boardConnector = board.connectors.at(i);
        QStringView header, countText, name, direction;
        // The message is made only for a missing line.
        if (!source.has(cursor))
            return source.line(cursor, QStringLiteral("заголовок разъёма %1").arg(i + 1), &header);
        header = source.at(cursor);
        if (!Fields::splitAt(header, QLatin1Char(' '), &countText, &name))
            return source.fail(cursor,
                               QStringLiteral("ожидалось \"число_контактов имя_разъёма\", а стоит \"%1\"").arg(header));
        connector.name = name.toString();
        int pinCount = 0;
        if (!source.fieldNumber(cursor, countText, QStringLiteral("число контактов"), &pinCount))
            return false;
        // Fewer pins than the board has are accepted and matched to the board's first pins by
        // position; more would read past boardConnector.pins in the loop below.
        if (pinCount < 0 || pinCount > boardConnector.pinCount())
            return source.fail(cursor,
                               QStringLiteral("разъём %1: %2 контактов, а у платы %3 их %4")
                                       .arg(connector.name, QString::number(pinCount), board.name,
                                            QString::number(boardConnector.pinCount())));
        if (!source.line(cursor + 1, QStringLiteral("направление разъёма"), &direction))
            return false;
        readDirection(direction, &connector);
        // resize() alone would round the block up to a power of two.
        connector.pins.reserve(pinCount);
        connector.pins.resize(pinCount);
        // Testing the last pin line covers all of them, so the loop can use at() without further
        // checks. When it is missing, asking for the line just past the end makes the source
        // report the error there.
        if (!source.has(cursor + 1 + pinCount)) {
            QString missing;
            return source.line(source.size(), QStringLiteral("строка контакта разъёма %1").arg(connector.name),
                               &missing);
        }
        for (int j = 0; j < pinCount; ++j)
            readPinLine(source.at(cursor + 2 + j), boardConnector.pins.at(j), connector.isPaint, &connector.pins[j]);
        cursor += pinCount + 2;
    }
    return true;
}

} // namespace

// Returns an empty string when the text can be stored, otherwise a message for the user. The "@"
// is refused because readPinLine() would split the text there.
QString pinTextProblem(const QString &text)
{
    if (text.contains(QLatin1Char('@')))
        return QStringLiteral("Символ \"@\" разделяет поля файла сигналов и не может стоять в сигнале или тексте.");
    QByteArray bytes;
    QString problem;
    if (!LineFile::encode(text, &bytes, &problem))
        return QStringLiteral("Текст не может быть сохранён: %1.").arg(problem);
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("Перевод строки не может стоять в сигнале или тексте.");
    }
    return QString();
}

// Unlike pinTextProblem(), this lets "@" pass: the comment is the last field that compose() writes
// on a line.
QString commentProblem(const QString &text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("Перевод строки не может стоять в комментарии.");
    QByteArray bytes;
    QString problem;
    if (!LineFile::encode(text, &bytes, &problem))
        return QStringLiteral("Текст не может быть сохранён: %1.").arg(problem);
    return QString();
}

// On any status but Ok the table is left as it was and *message tells why; on Ok *message is the
// reader's warning, which may be empty. The text must outlive source, whose lines point into it.
ReadStatus read(const QString &path, const BoardResolver &resolveBoard, SignalTable *table, QString *message)
{
    // The lines are views into the decoded file: only the texts kept are
    // copied.
    QString text;
    QString warning;
    if (!LineFile::readText(path, &text, message, LineFile::Utf8Cyrillic::Refuse, &warning))
        return ReadStatus::Failed;
    LineSource source(LineFile::lineViews(text), path);
    QString boardName;
    if (!source.line(0, QStringLiteral("имя платы"), &boardName)) {
        *message = source.error();
        return ReadStatus::Failed;
    }
    // An unknown board has its own status, so that a caller can tell it from a damaged file.
    const Board *board = resolveBoard(boardName);
    if (!board) {
        *message = QStringLiteral("Не найдена плата с именем ") + boardName;
        return ReadStatus::BoardNotFound;
    }

    int connectorCount = 0, inputCount = 0, outputCount = 0, outputExtra = 0, baseAddress = 0;
    // The chain stops at the first failure, so source.error() describes that one. The range check
    // on the connector count comes last, and readConnectors() relies on it.
    const bool headerOk = source.number(1, QStringLiteral("число разъёмов"), &connectorCount)
            && readCountPair(source, 2, QStringLiteral("число входов"), QString(), QStringLiteral("входов"),
                             &inputCount, nullptr)
            && readCountPair(source, 3, QStringLiteral("число выходов"), QString(), QStringLiteral("выходов"),
                             &outputCount, &outputExtra)
            && source.number(4, QStringLiteral("базовый адрес"), &baseAddress)
            && ((connectorCount >= 0 && connectorCount <= board->connectorCount())
                || source.fail(1,
                               QStringLiteral("%1 разъёмов, а у платы %2 их %3")
                                       .arg(QString::number(connectorCount), board->name,
                                            QString::number(board->connectorCount()))));
    QVector<Connector> connectors;
    if (!headerOk || !readConnectors(source, *board, connectorCount, &connectors)) {
        *message = source.error();
        return ReadStatus::Failed;
    }

    // The number after ";" on line 3 is not used: the board type's own
    // value is kept.
    table->setHeader(boardName, inputCount, board->inputExtra, outputCount, outputExtra, baseAddress);
    table->setConnectors(std::move(connectors));
    table->setFileName(path);
    // The raw setters are silent, so the signals are sent here, after the header, connectors and
    // file name are all set. The address signal goes out even when the value is the same as
    // before.
    emit table->structureChanged();
    emit table->baseAddressChanged(baseAddress);
    *message = warning;
    return ReadStatus::Ok;
}

QStringList compose(const SignalTable &table)
{
    QStringList lines;
    // Five header lines, one per pin and two per connector: 2 connectors of 10 pins each make 5 +
    // 20 + 4 = 29.
    lines.reserve(5 + table.totalPinRows() + 2 * table.connectorCount());
    lines << table.boardName() << QString::number(table.connectorCount())
          << QStringLiteral("%1;%2").arg(table.inputCount()).arg(table.inputExtra())
          << QStringLiteral("%1;%2").arg(table.outputCount()).arg(table.outputExtra())
          << QString::number(table.baseAddress());
    for (const Connector &connector : table.connectors()) {
        lines << QStringLiteral("%1 %2").arg(connector.pinCount()).arg(connector.name) << directionText(connector);
        for (const Pin &pin : connector.pins) {
            // A fixed pin is written without separators or texts, since reading takes its signal
            // from the board.
            if (pin.isFixed())
                lines << pin.signal;
            else
                lines << pin.signal + kAt + pin.auxText + kAt + pin.comment;
        }
    }
    return lines;
}

// Besides characters that cannot be encoded, this refuses bytes that would be taken for UTF-8 when
// read again. The whole file is tested first, and the lines are searched only to name the culprit,
// counted from 1 in the message.
bool encode(const SignalTable &table, QByteArray *bytes, QString *problem)
{
    const QStringList lines = compose(table);
    if (!LineFile::encodeLines(lines, bytes, problem))
        return false;
    if (LineFile::guessUtf8Cyrillic(*bytes) != LineFile::Utf8Guess::Sure)
        return true;
    // A run of letters never spans a line end: the line that makes it.
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line;
        QString ignored;
        if (LineFile::encodeLines({ lines.at(i) }, &line, &ignored)
            && LineFile::guessUtf8Cyrillic(line) == LineFile::Utf8Guess::Sure) {
            *problem = QStringLiteral("строка %1: текст \"%2\" читался бы как текст в кодировке UTF-8; "
                                      "измените его")
                               .arg(QString::number(i + 1), lines.at(i));
            return false;
        }
    }
    *problem = QStringLiteral("таблица читалась бы как файл в кодировке UTF-8");
    // Reached when the file as a whole looks like UTF-8 but no single line does.
    return false;
}

// An empty path means the table's own file. Encoding is finished before the target is touched, so
// a text that cannot be stored leaves the existing file unchanged. The target is put before
// encode()'s message, which names no file.
bool write(const QString &path, const SignalTable &table, QString *error)
{
    const QString target = path.isEmpty() ? table.fileName() : path;
    QByteArray bytes;
    QString problem;
    if (!encode(table, &bytes, &problem)) {
        *error = QStringLiteral("%1: %2").arg(target, problem);
        return false;
    }
    return LineFile::writeBytes(target, bytes, error);
}

} // namespace SignalTableFile
