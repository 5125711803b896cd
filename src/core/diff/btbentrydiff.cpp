#include "btbentrydiff.h"

#include "btb/btbsections.h"
#include "btb/exportboard.h"
#include "btb/inifile.h"
#include "common/userprompt.h"
#include "project/boardplacement.h"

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

struct BtbEntryDiff::Side
{
    IniFile ini;
    int canCount = 0;
    bool first = true;

    void add(const SignalTable &table, const BoardPlacement &placement)
    {
        KeepBothPrompt prompt;
        QStringList unwritable;
        const int canNumber = placement.isOnCanBus() ? ++canCount : 0;
        ExportBoardToBtb(table, placement, canNumber, first, ini, prompt, &unwritable);
        first = false;
    }
};

BtbEntryDiff::BtbEntryDiff()
    : m_before(std::make_unique<Side>()),
      m_after(std::make_unique<Side>())
{
}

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
    const QString sections[] = { BtbSection::tavrimore(), BtbSection::typeDriver(), BtbSection::drivers(),
                                 BtbSection::bits() };
    for (const QString &section : sections) {
        const IniFile &old = m_before->ini;
        const IniFile &now = m_after->ini;
        for (const QString &key : old.keys(section)) {
            const bool kept = now.hasKey(section, key);
            const QString before = old.value(section, key);
            const QString after = kept ? now.value(section, key) : QString();
            if (!kept || before != after)
                changes.append(BtbEntryChange{ section, key, true, kept, before, after });
        }
        for (const QString &key : now.keys(section)) {
            if (!old.hasKey(section, key))
                changes.append(BtbEntryChange{ section, key, false, true, QString(), now.value(section, key) });
        }
    }
    return changes;
}
