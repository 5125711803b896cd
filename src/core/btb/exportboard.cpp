#include "core/btb/exportboard.h"

#include "core/btb/btbsections.h"
#include "core/btb/btbtable.h"
#include "core/btb/inifile.h"
#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/boardplacement.h"

#include <QVector>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace BtbNames {

QString bitName(const QString &signal)
{
    int begin = 0;
    int end = signal.size();
    while (begin < end && signal.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && signal.at(end - 1).unicode() <= ' ')
        --end;
    QString name = signal.mid(begin, end - begin);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

} // namespace

bool isSafeBitName(const QString &name)
{
    for (const QChar c : name) {
        switch (c.unicode()) {
        case '=':
        case '[':
        case ']':
        case ';':
            return false;
        default:
            if (isControl(c.unicode()))
                return false;
            break;
        }
    }
    return true;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); });
}

bool isSafeValue(const QString &value)
{
    for (const QChar c : value) {
        if (c != QLatin1Char('\t') && isControl(c.unicode()))
            return false;
    }
    return true;
}

QString shown(const QString &name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            text += QLatin1String("\\t");
        else if (isControl(c.unicode()))
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

} // namespace BtbNames

namespace {

struct Driver
{
    QString name;
    int bitCount = 0;
    bool refused = false; // its name cannot be a key: neither it nor its bits are written
};

// A bit to write: its name (empty for none) and where its value comes from.
struct PendingBit
{
    QString name;
    const QString *driver;
    const Pin *pin;
};

QString boardLabel(const SignalTable &document)
{
    if (document.fileName().isEmpty())
        return document.boardName();
    return QStringLiteral("%1 (%2)").arg(document.fileName(), document.boardName());
}

QString pinLabel(const Pin &pin, int row)
{
    return pin.pinLabel.isEmpty() ? QString::number(row + 1) : pin.pinLabel;
}

template <typename Table>
void writeDrivers(const SignalTable &document, int canNumber, const QString &typeName, Table &ini, Driver (&drivers)[2],
                  QStringList *unwritable)
{
    const int address = canNumber != 0 ? canNumber : document.baseAddress();
    for (int j = 0; j < 2; ++j) {
        if (drivers[j].bitCount <= 0)
            continue;
        if (!IniFile::isWritableKey(drivers[j].name) || BtbNames::hasControlCharacter(drivers[j].name)) {
            // Its bits would name a driver the table does not have.
            unwritable->append(QStringLiteral("%1: драйвер \"%2\" и его биты")
                                       .arg(boardLabel(document), BtbNames::shown(drivers[j].name)));
            drivers[j].refused = true;
            continue;
        }
        drivers[j].name = ini.firstFreeKey(BtbSection::drivers(), drivers[j].name, true);
        const QString value =
                QStringLiteral("%1,%2,%3,%4,0").arg(typeName).arg(j).arg(address).arg(drivers[j].bitCount);
        ini.setValue(BtbSection::drivers(), drivers[j].name, value);
    }
}

// One entry per normal pin, named or not, in connector and pin order. The
// list is sized by the pins themselves: a board's connectors may carry more
// bits than its input and output counts announce.
QVector<PendingBit> collectBits(const SignalTable &document, const Driver (&drivers)[2], QStringList *unwritable)
{
    QVector<PendingBit> bits;
    bits.reserve(document.totalPinRows());
    for (const Connector &connector : document.connectors()) {
        const Driver &driver = drivers[connector.isInput ? 0 : 1];
        for (int row = 0; row < connector.pinCount(); ++row) {
            const Pin &pin = connector.pins.at(row);
            if (!pin.carriesBit())
                continue;
            PendingBit bit{ BtbNames::bitName(pin.signal), &driver.name, &pin };
            if (driver.refused) {
                bit.name.clear();
            } else if (!bit.name.isEmpty() && !BtbNames::isSafeBitName(bit.name)) {
                unwritable->append(QStringLiteral("%1, разъём %2, контакт %3: \"%4\"")
                                           .arg(boardLabel(document), connector.name, pinLabel(pin, row),
                                                BtbNames::shown(bit.name)));
                bit.name.clear();
            } else if (!bit.name.isEmpty() && !BtbNames::isSafeValue(pin.comment)) {
                unwritable->append(QStringLiteral("%1, разъём %2, контакт %3: \"%4\", комментарий \"%5\"")
                                           .arg(boardLabel(document), connector.name, pinLabel(pin, row),
                                                BtbNames::shown(bit.name), BtbNames::shown(pin.comment)));
                bit.name.clear();
            }
            bits.append(bit);
        }
    }
    return bits;
}

// "driver,bit,comment", made in value so that its buffer serves every bit.
void makeBitValue(const PendingBit &bit, QString *value)
{
    char number[24];
    const auto digits = std::to_chars(std::begin(number), std::end(number), bit.pin->bitNumber());
    value->truncate(0);
    value->append(*bit.driver);
    value->append(QLatin1Char(','));
    value->append(QLatin1String(number, digits.ptr));
    value->append(QLatin1Char(','));
    value->append(bit.pin->comment);
}

template <typename Table>
void writeBits(const QVector<PendingBit> &bits, Table &ini, UserPrompt &prompt)
{
    const QString section = BtbSection::bits();
    QString value;
    for (const PendingBit &bit : bits) {
        if (bit.name.isEmpty())
            continue;
        makeBitValue(bit, &value);
        // The usual case, a new name, is written in one go.
        if (ini.addValue(section, bit.name, value))
            continue;
        QString name = bit.name;
        if (ini.hasKey(section, name)) {
            const QString alternative = ini.firstFreeKey(section, name, false);
            const QString question = QStringLiteral("Выход \"%1\" существует! Изменить параметры?").arg(name);
            if (!prompt.askYesNo(question))
                name = alternative;
        }
        ini.setValue(section, name, value);
    }
}

// The board's entries, into a table whose sections are as the caller left
// them. A template rather than a call through BtbTable, so that the export
// of a project writes its IniFile without an indirect call per entry.
template <typename Table>
void writeBoard(const SignalTable &document, const BoardPlacement &placement, int canNumber, Table &ini,
                UserPrompt &prompt, QStringList *unwritable)
{
    const QString typeName = placement.locationName + (canNumber != 0 ? QString::number(canNumber) : QString());
    Driver drivers[2];
    drivers[0] = { QStringLiteral("In_") + document.boardName(), document.inputCount() };
    drivers[1] = { QStringLiteral("Out_") + document.boardName(), document.outputCount() };

    const QString tavrimore = BtbSection::tavrimore();
    ini.setValue(tavrimore, QStringLiteral("Ident"), QStringLiteral("Таблица драйверов и битов"));
    ini.setValue(tavrimore, QStringLiteral("Version"), QStringLiteral("4"));
    ini.setValue(tavrimore, QStringLiteral("Read Driver Type"), QStringLiteral("1"));
    ini.setValue(BtbSection::typeDriver(), typeName, QStringLiteral("%1,0").arg(placement.locationCode));
    writeDrivers(document, canNumber, typeName, ini, drivers, unwritable);
    writeBits(collectBits(document, drivers, unwritable), ini, prompt);
}

} // namespace

void exportBoardToBtb(const SignalTable &document, const BoardPlacement &placement, int canNumber, bool eraseFirst,
                      IniFile &ini, UserPrompt &prompt, QStringList *unwritable)
{
    // Erased sections are not looked at again, and the board's sections are
    // written in this order whether erased here or one by one: the file
    // comes out the same.
    if (eraseFirst) {
        ini.eraseSection(BtbSection::typeDriver());
        ini.eraseSection(BtbSection::drivers());
        ini.eraseSection(BtbSection::bits());
    }
    writeBoard(document, placement, canNumber, ini, prompt, unwritable);
}

void exportBoardToBtb(const SignalTable &document, const BoardPlacement &placement, int canNumber, BtbTable &table,
                      UserPrompt &prompt, QStringList *unwritable)
{
    writeBoard(document, placement, canNumber, table, prompt, unwritable);
}
