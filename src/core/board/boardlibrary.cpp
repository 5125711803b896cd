/*
 * Reads the board library, a text file whose meaning depends on line position, and answers lookups
 * by board name. A parser walks the lines with one shared index: a board reads its four opening
 * lines, then each connector reads three or four more and moves the index past itself. The first
 * error stops the parse, and its text comes from the line source. Loading fills a separate list
 * and hands it to the library only on success, so a failed load leaves the earlier boards in
 * place.
 */
#include "core/board/boardlibrary.h"

#include "core/board/directionline.h"
#include "core/text/countpair.h"
#include "core/text/fields.h"
#include "core/text/linefile.h"

#include <QHash>

#include <array>
#include <utility>

namespace {

// "1" to "40", made once and shared: a library has hundreds of thousands of
// pins, and building each label anew was a large part of a load.
const QString &defaultPinLabel(int index)
{
    // The index counts from 0 and has to stay below kMaxPins: index 0 gives "1", index 39 gives
    // "40". There is no check here; parseConnector() refuses larger pin counts before asking for a
    // label.
    static const std::array<QString, Connector::kMaxPins> labels = [] {
        std::array<QString, Connector::kMaxPins> made;
        for (int l = 0; l < Connector::kMaxPins; ++l)
            made[size_t(l)] = QString::number(l + 1);
        return made;
    }();
    return labels[size_t(index)];
}

// The labels of the fixed pin codes 555 to 561, made once and shared for
// the same reason.
const QString &fixedPinLabel(const FixedPinCode &fixed)
{
    // The codes run without a gap, so code minus 555 is the index: 560 gives 5, "~110V". A code
    // added to or dropped from the table in board.cpp needs the array size, the loop bounds and
    // this offset changed too, as the lookup result is used without a null check.
    static const std::array<QString, 7> labels = [] {
        std::array<QString, 7> made;
        for (int code = 555; code <= 561; ++code)
            made[size_t(code - 555)] = QString::fromUtf8(fixedPinForCode(code)->label);
        return made;
    }();
    return labels[size_t(fixed.code - 555)];
}

// Parses the library file strictly by position, line by line.
class LibraryParser
{
public:
    explicit LibraryParser(LineSource source)
        : m_source(std::move(source))
    {
    }

    bool parse(QVector<Board> *boards);
    QString error() const { return m_source.error(); }

private:
    bool parseBoard(Board *board);
    bool parseCountPair(int index, const QString &what, int *count, int *extra);
    bool parseConnector(Connector *connector);
    bool parsePinEntry(int lineIndex, FieldCursor &entries, Pin *pin);
    bool parseLabelEntry(int lineIndex, bool isPaint, FieldCursor &entries, Pin *pin);
    const QString &sharedLabel(QStringView label);

    LineSource m_source;
    // Index of the next line to read, counted from 0. It moves on only after a block's lines have
    // been read, so the methods address lines relative to the block's start.
    int m_index = 0;
    // Every distinct pin label read so far, keyed by a view of its own
    // text: labels repeat from board to board, and the pins share one copy.
    QHash<QStringView, QString> m_labels;
};

bool LibraryParser::parse(QVector<Board> *boards)
{
    int boardCount = 0;
    if (!m_source.number(0, QStringLiteral("число плат"), &boardCount))
        return false;
    // Zero boards is a valid library; the loop then does nothing.
    if (boardCount < 0)
        return m_source.fail(0, QStringLiteral("число плат не может быть отрицательным"));
    m_index = 1;
    // Boards are added as they are read: the count is only a claim of the
    // file, and reserving it up front lets one bad line exhaust the memory.
    for (int i = 0; i < boardCount; ++i) {
        Board board;
        if (!parseBoard(&board))
            return false;
        boards->append(std::move(board));
    }
    return true;
}

bool LibraryParser::parseBoard(Board *board)
{
    const int start = m_index;
    int connectorCount = 0;
    if (!m_source.line(start, QStringLiteral("имя платы"), &board->name)
        || !parseCountPair(start + 1, QStringLiteral("входов"), &board->inputCount, &board->inputExtra)
        || !parseCountPair(start + 2, QStringLiteral("выходов"), &board->outputCount, &board->outputExtra)
        || !m_source.number(start + 3, QStringLiteral("число разъёмов платы ") + board->name, &connectorCount))
        return false;
    // Checked before the resize below, so a wrong number in the file cannot ask for a huge block
    // of memory.
    if (connectorCount < 0 || connectorCount > Board::kMaxConnectors)
        return m_source.fail(
                start + 3,
                QStringLiteral("плата %1: число разъёмов %2, допустимо от 0 до %3")
                        .arg(board->name, QString::number(connectorCount), QString::number(Board::kMaxConnectors)));
    m_index = start + 4;
    board->connectors.reserve(connectorCount);
    board->connectors.resize(connectorCount);
    for (Connector &connector : board->connectors) {
        if (!parseConnector(&connector))
            return false;
    }
    return true;
}

// Builds the wording for error messages from one word, so inputs and outputs share the same
// reading code.
bool LibraryParser::parseCountPair(int index, const QString &what, int *count, int *extra)
{
    return readCountPair(m_source, index, QStringLiteral("строка числа ") + what, QStringLiteral(" (%1)").arg(what),
                         what, count, extra);
}

bool LibraryParser::parseConnector(Connector *connector)
{
    const int headerIndex = m_index;
    QStringView header, direction, pinLine, countText, name;
    if (!m_source.line(headerIndex, QStringLiteral("заголовок разъёма"), &header))
        return false;
    if (!Fields::splitAt(header, QLatin1Char(' '), &countText, &name))
        return m_source.fail(headerIndex,
                             QStringLiteral("ожидалось \"число_контактов имя_разъёма\", а стоит \"%1\"").arg(header));
    connector->name = name.toString();
    int pinCount = 0;
    if (!m_source.fieldNumber(headerIndex, countText, QStringLiteral("число контактов"), &pinCount))
        return false;
    // The limit also protects defaultPinLabel(), whose array holds kMaxPins entries.
    if (pinCount < 0 || pinCount > Connector::kMaxPins)
        return m_source.fail(
                headerIndex,
                QStringLiteral("разъём %1: число контактов %2, допустимо от 0 до %3")
                        .arg(connector->name, QString::number(pinCount), QString::number(Connector::kMaxPins)));

    if (!m_source.line(headerIndex + 1, QStringLiteral("направление разъёма"), &direction)
        || !m_source.line(headerIndex + 2, QStringLiteral("строка кодов контактов"), &pinLine))
        return false;

    // The direction line decides the length of the block: with a second word a line of labels
    // follows the pin codes, without one the pins are numbered.
    const DirectionLine read = DirectionLine::parse(direction);
    const bool hasLabelLine = read.hasSecondWord;
    connector->isInput = read.isInput;
    connector->isPaint = read.isPaint;
    QStringView labelLine;
    if (hasLabelLine && !m_source.line(headerIndex + 3, QStringLiteral("строка меток контактов"), &labelLine))
        return false;

    // resize() alone would round the block up to a power of two.
    connector->pins.reserve(pinCount);
    connector->pins.resize(pinCount);
    // One pointer for the loop below; it stays valid because the vector is not resized again.
    Pin *pins = connector->pins.data();
    // Both cursors advance one entry per pin, which keeps code and label of the same pin together.
    // With no label line the second cursor stays unused.
    FieldCursor pinEntries(pinLine);
    FieldCursor labelEntries(labelLine);
    for (int l = 0; l < pinCount; ++l) {
        if (!parsePinEntry(headerIndex + 2, pinEntries, &pins[l]))
            return false;
        if (!hasLabelLine)
            pins[l].pinLabel = defaultPinLabel(l);
        else if (!parseLabelEntry(headerIndex + 3, connector->isPaint, labelEntries, &pins[l]))
            return false;
    }
    m_index = headerIndex + (hasLabelLine ? 4 : 3);
    return true;
}

bool LibraryParser::parsePinEntry(int lineIndex, FieldCursor &entries, Pin *pin)
{
    // Taken before the cursor moves, so an error message quotes the entry from its beginning.
    const QStringView rest = entries.rest();
    QStringView codeText, bitText;
    if (!entries.take(QLatin1Char('~'), &codeText))
        return m_source.fail(lineIndex, QStringLiteral("ожидалось \"код~бит;\", но нет \"~\" в \"%1\"").arg(rest));
    if (!entries.take(QLatin1Char(';'), &bitText))
        return m_source.fail(lineIndex, QStringLiteral("ожидалось \"код~бит;\", но нет \";\" в \"%1\"").arg(rest));
    int code = 0;
    if (!m_source.fieldNumber(lineIndex, codeText, QStringLiteral("код контакта"), &code))
        return false;
    // Up to 500 the code is the byte number itself: "12~3;" gives byte 12, bit 3, which is bit
    // number 12 * 8 + 3 = 99.
    if (code <= Pin::kMaxNormalByte) {
        pin->byteNo = code;
        return m_source.fieldNumber(lineIndex, bitText, QStringLiteral("номер бита"), &pin->bitNo);
    }
    // The bit text of a code above 500 is skipped without being parsed. Code 556 gives the signal
    // "+24V", byte -2 and the information-only value as its bit.
    if (const FixedPinCode *fixed = fixedPinForCode(code)) {
        pin->signal = fixedPinLabel(*fixed);
        pin->byteNo = fixed->byteNo;
        pin->bitNo = Pin::kInfoOnlyByte;
    }
    // Unknown codes above 500 keep the pin's initial values: an
    // information-only pin, which never becomes a bit.
    return true;
}

bool LibraryParser::parseLabelEntry(int lineIndex, bool isPaint, FieldCursor &entries, Pin *pin)
{
    const QStringView rest = entries.rest();
    QStringView label;
    // Labels of an ordinary connector are just "label@"; those of a Paint connector also carry the
    // drawing data, as in "A1~2~7;" for label A1, shape 2 and number 7.
    if (!isPaint) {
        if (!entries.take(QLatin1Char('@'), &label))
            return m_source.fail(lineIndex, QStringLiteral("ожидалось \"метка@\", но нет \"@\" в \"%1\"").arg(rest));
        pin->pinLabel = sharedLabel(label);
        return true;
    }
    QStringView shapeText, numberText;
    if (!entries.take(QLatin1Char('~'), &label) || !entries.take(QLatin1Char('~'), &shapeText))
        return m_source.fail(
                lineIndex, QStringLiteral("ожидалось \"метка~фигура~номер;\", но не хватает \"~\" в \"%1\"").arg(rest));
    if (!entries.take(QLatin1Char(';'), &numberText))
        return m_source.fail(lineIndex,
                             QStringLiteral("ожидалось \"метка~фигура~номер;\", но нет \";\" в \"%1\"").arg(rest));
    pin->pinLabel = sharedLabel(label);
    return m_source.fieldNumber(lineIndex, shapeText, QStringLiteral("фигура"), &pin->drawShape)
            && m_source.fieldNumber(lineIndex, numberText, QStringLiteral("номер на схеме"), &pin->drawNumber);
}

const QString &LibraryParser::sharedLabel(QStringView label)
{
    // The lookup works on the view, so a label seen before costs no new string.
    auto it = m_labels.constFind(label);
    if (it == m_labels.constEnd()) {
        QString stored = label.toString();
        const QStringView key = stored; // stays valid: the value keeps the text
        // The key points into the text of the string stored beside it. Moving the string into the
        // table hands over that text without copying it, so the stored value must not be modified
        // afterwards.
        it = m_labels.insert(key, std::move(stored));
    }
    // The reference is good only until the next insertion may rearrange the table; the callers
    // copy it into the pin at once.
    return it.value();
}

bool parseBoards(LineSource source, QVector<Board> *boards, QString *error)
{
    LibraryParser parser(std::move(source));
    if (parser.parse(boards))
        return true;
    *error = parser.error();
    return false;
}

} // namespace

bool BoardLibrary::load(const QString &path, BoardLibrary *library, QString *error)
{
    // The lines are views into the decoded file: the parser copies only the
    // names and labels it keeps.
    QString text;
    // The text is declared outside the parse call because the line views point into it. By the
    // time it goes away the boards hold strings of their own.
    QVector<Board> boards;
    if (!LineFile::readText(path, &text, error)
        || !parseBoards(LineSource(LineFile::lineViews(text), path), &boards, error))
        return false;
    // The file name changes together with the boards, so the two always describe the same load.
    library->m_boards = std::move(boards);
    library->m_fileName = path;
    return true;
}

// Does the same for lines already in memory; the file name is passed to the line source and kept,
// but nothing is opened here.
bool BoardLibrary::parse(const QStringList &lines, const QString &fileName, BoardLibrary *library, QString *error)
{
    QVector<Board> boards;
    if (!parseBoards(LineSource(lines, fileName), &boards, error))
        return false;
    library->m_boards = std::move(boards);
    library->m_fileName = fileName;
    return true;
}

const Board *BoardLibrary::findBoard(const QString &name) const
{
    // The name has to match exactly, letter case included, and the first of several equal names
    // wins. The pointer leads into the library's own list, so it must not be used after another
    // load or parse replaces that list.
    for (const Board &board : m_boards) {
        if (board.name == name)
            return &board;
    }
    return nullptr;
}

QStringList BoardLibrary::boardNames() const
{
    // The names keep the order of the file, and repeated ones stay in the list.
    QStringList names;
    names.reserve(m_boards.size());
    for (const Board &board : m_boards)
        names.append(board.name);
    return names;
}
