/*
 * Exports the boards of each version into a table of its own and lists where the two tables
 * differ. Side is the table the exporter writes to: it sends bit entries to the matcher both sides
 * share and the rest to its own IniFile. differences() compares those files key by key and then
 * appends what the matcher found.
 */
#include "core/diff/btbentrydiff.h"

#include "core/diff/bitentrymatch.h"

#include "core/btb/btbsections.h"
#include "core/btb/btbtable.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/common/userprompt.h"
#include "core/project/boardplacement.h"

namespace {

// The export asks before it overwrites a signal of the same name; the
// comparison answers as the command line does by default.
class KeepBothPrompt : public UserPrompt
{
public:
    bool askYesNo(const QString &) override { return false; }
    void showMessage(const QString &) override { }
};

} // namespace

// One version's export: the bits go to the comparison shared by both.
struct BtbEntryDiff::Side : public BtbTable
{
    Side(BitEntryMatch &bits, BitEntryMatch::Side side)
        : bits(bits),
          side(side)
    {
    }

    IniFile ini; // every section but "Bits"
    BitEntryMatch &bits;
    const BitEntryMatch::Side side;
    int canCount = 0;

    void add(const SignalTable &table, const BoardPlacement &placement)
    {
        KeepBothPrompt prompt;
        QStringList unwritable;
        // CAN boards are numbered from 1 within each version and others get 0: rack, CAN, CAN
        // gives 0, 1, 2. The numbers therefore depend on the order in which boards are added.
        const int canNumber = placement.isOnCanBus() ? ++canCount : 0;
        exportBoardToBtb(table, placement, canNumber, *this, prompt, &unwritable);
    }

    static bool isBits(const QString &section)
    {
        return IniFile::spelt(section).compare(BtbSection::bits(), Qt::CaseInsensitive) == 0;
    }

    // The prompt keeps both signals of a name, so a bit is only ever added.
    bool setValue(const QString &section, const QString &key, const QString &value) override
    {
        // For a bit this does not overwrite: add() returns false and the first value stays when
        // the side already has the key.
        return isBits(section) ? bits.add(side, key, value) : ini.setValue(section, key, value);
    }
    bool addValue(const QString &section, const QString &key, const QString &value) override
    {
        return isBits(section) ? bits.add(side, key, value) : ini.addValue(section, key, value);
    }
    bool hasKey(const QString &section, const QString &key) const override
    {
        return isBits(section) ? bits.hasKey(side, key) : ini.hasKey(section, key);
    }
    QString firstFreeKey(const QString &section, const QString &base, bool tryBase) const override
    {
        return isBits(section) ? bits.firstFreeKey(side, base, tryBase) : ini.firstFreeKey(section, base, tryBase);
    }
};

// The matcher comes first because both sides keep a reference to it; members are built in
// declaration order and destroyed in reverse, so it outlives them.
BtbEntryDiff::BtbEntryDiff()
    : m_bits(std::make_unique<BitEntryMatch>()),
      m_before(std::make_unique<Side>(*m_bits, BitEntryMatch::Before)),
      m_after(std::make_unique<Side>(*m_bits, BitEntryMatch::After))
{
}

// Defined here because unique_ptr needs the complete Side and BitEntryMatch to delete them, and
// the header only declares them.
BtbEntryDiff::~BtbEntryDiff() = default;

void BtbEntryDiff::addBefore(const SignalTable &table, const BoardPlacement &placement)
{
    m_before->add(table, placement);
}

void BtbEntryDiff::addAfter(const SignalTable &table, const BoardPlacement &placement)
{
    m_after->add(table, placement);
}

QVector<BtbEntryChange> BtbEntryDiff::differences() const
{
    QVector<BtbEntryChange> changes;
    const QString sections[] = { BtbSection::tavrimore(), BtbSection::typeDriver(), BtbSection::drivers() };
    for (const QString &section : sections) {
        const IniFile &old = m_before->ini;
        const IniFile &now = m_after->ini;
        for (const QString &key : old.keys(section)) {
            const bool kept = now.hasKey(section, key);
            const QString before = old.value(section, key);
            const QString after = kept ? now.value(section, key) : QString();
            // An entry that is gone and one whose value became empty both leave after empty; kept
            // tells them apart, and also catches the loss of an entry that was empty already.
            if (!kept || before != after)
                changes.append(BtbEntryChange{ section, key, true, kept, before, after });
        }
        for (const QString &key : now.keys(section)) {
            if (!old.hasKey(section, key))
                changes.append(BtbEntryChange{ section, key, false, true, QString(), now.value(section, key) });
        }
    }
    changes += m_bits->differences();
    return changes;
}
