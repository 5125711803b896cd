/*
 * Turns boards into the text lines of a library file, working from the outside in: the board
 * count, then each board's header lines, then three or four lines per connector. Nothing marks
 * where a board or connector ends, so a reader depends on the counts and on this exact order. The
 * text is built in memory first, and writing it to disk is a separate last step.
 */
#include "core/board/boardlibrarywriter.h"

#include "core/text/linefile.h"

namespace BoardLibraryWriter {

namespace {

// Any code above 500 that is no fixed pin code leaves the pin as it was
// created: an information-only pin without a signal.
const int kUnusedCode = 999;

QString pinEntry(const Pin &pin)
{
    // Fixed pins are written by code, not by address, because the code also carries the signal
    // label. The result is used unchecked, so fixedPinForCode must know every code from 555 to
    // 561.
    for (int code = 555; code <= 561; ++code) {
        const FixedPinCode *fixed = fixedPinForCode(code);
        if (pin.byteNo == fixed->byteNo && pin.bitNo == Pin::kInfoOnlyByte
            && pin.signal == QString::fromUtf8(fixed->label))
            return QStringLiteral("%1~0;").arg(code);
    }
    if (pin.byteNo == Pin::kInfoOnlyByte && pin.bitNo == Pin::kInfoOnlyByte && pin.signal.isEmpty())
        return QStringLiteral("%1~0;").arg(kUnusedCode);
    return QStringLiteral("%1~%2;").arg(pin.byteNo).arg(pin.bitNo);
}

// A connector that is not Paint needs its label line only when a label
// differs from the pin number.
bool hasOwnLabels(const Connector &connector)
{
    // Labels are compared as text: "1", "2" need no line, while "1", "A" or "01" do.
    for (int l = 0; l < connector.pinCount(); ++l) {
        if (connector.pins.at(l).pinLabel != QString::number(l + 1))
            return true;
    }
    return false;
}

void appendConnector(const Connector &connector, QStringList *lines)
{
    const bool labelLine = connector.isPaint || hasOwnLabels(connector);
    QString direction = connector.isInput ? QStringLiteral("input") : QStringLiteral("output");
    if (labelLine)
        direction += connector.isPaint ? QStringLiteral(" Paint") : QStringLiteral(" labels");
    QString pins, labels;
    for (const Pin &pin : connector.pins) {
        pins += pinEntry(pin);
        if (connector.isPaint)
            labels += pin.pinLabel + QLatin1Char('~') + QString::number(pin.drawShape) + QLatin1Char('~')
                    + QString::number(pin.drawNumber) + QLatin1Char(';');
        else
            labels += pin.pinLabel + QLatin1Char('@');
    }
    *lines << QString::number(connector.pinCount()) + QLatin1Char(' ') + connector.name << direction << pins;
    // The second word in direction announces this line. Both depend on labelLine, since one
    // without the other would shift every line that follows.
    if (labelLine)
        *lines << labels;
}

} // namespace

QStringList compose(const QVector<Board> &boards)
{
    QStringList lines;
    lines << QString::number(boards.size());
    for (const Board &board : boards) {
        lines << board.name << QStringLiteral("%1;%2").arg(board.inputCount).arg(board.inputExtra)
              << QStringLiteral("%1;%2").arg(board.outputCount).arg(board.outputExtra)
              << QString::number(board.connectorCount());
        for (const Connector &connector : board.connectors)
            appendConnector(connector, &lines);
    }
    return lines;
}

bool write(const QString &path, const QVector<Board> &boards, QString *error)
{
    return LineFile::writeLines(path, compose(boards), error);
}

} // namespace BoardLibraryWriter
