/*
 * Pairs the bit entries of two versions while both are being written. One key set serves both
 * sides: a key carries one mark bit per side, and its id leads to the value that still waits for a
 * counterpart. add() parks an entry or settles it against the parked one, keeping the pair only
 * when the values differ; differences() then adds what still waits as gone or new.
 */
#include "core/diff/bitentrymatch.h"

#include "core/btb/btbsections.h"
#include "core/btb/inifile.h"

#include <algorithm>

namespace {

quint8 markOf(BitEntryMatch::Side side)
{
    // Before gives 1 and After gives 2, so a key written by both carries 3.
    return quint8(1u << side);
}

} // namespace

bool BitEntryMatch::taken(Side side, const QString &key) const
{
    const quint32 id = m_keys.find(IniFile::spelt(key));
    return id != FoldedKeySet::kNone && (m_keys.marks(id) & markOf(side)) != 0;
}

bool BitEntryMatch::hasKey(Side side, const QString &key) const
{
    return taken(side, key);
}

bool BitEntryMatch::add(Side side, const QString &key, const QString &value)
{
    if (!IniFile::isWritableKey(key))
        return false;
    const QString spelt = IniFile::spelt(key);
    const quint32 id = m_keys.find(spelt);
    if (id != FoldedKeySet::kNone && (m_keys.marks(id) & markOf(side)) != 0)
        return false;
    // Counted only once the entry is accepted, so no two entries of a side share a number.
    const int order = m_written[side]++;
    if (id == FoldedKeySet::kNone) {
        m_waiting.insert(m_keys.insert(spelt, markOf(side)), Waiting{ spelt, IniFile::readBack(value), order });
        return true;
    }
    m_keys.addMarks(id, markOf(side));
    const Found found = settle(side, spelt, IniFile::readBack(value), order, id);
    if (found.change.before != found.change.after)
        m_changed.append(found);
    return true;
}

// The other version wrote the key first and waits: the pair is done with.
BitEntryMatch::Found BitEntryMatch::settle(Side side, const QString &key, const QString &value, int order, quint32 id)
{
    const Waiting other = m_waiting.take(id);
    const bool older = side == Before;
    Found found;
    found.order = older ? order : other.order;
    // The older version's spelling names the entry.
    found.change = BtbEntryChange{ BtbSection::bits(),          older ? key : other.key,    true, true,
                                   older ? value : other.value, older ? other.value : value };
    return found;
}

QString BitEntryMatch::firstFreeKey(Side side, const QString &base, bool tryBase) const
{
    if (tryBase && !taken(side, base))
        return base;
    // Suffixes below the hint are known to be taken. With IN1 and IN1_1 taken the search stops at
    // IN1_2 and stores 2; nothing is reserved, so a repeated call tests IN1_2 again.
    int &hint = m_freeHint[side][IniFile::fold(base + QLatin1Char('_'))];
    int k = qMax(1, hint);
    QString candidate = base + QLatin1Char('_') + QString::number(k);
    while (taken(side, candidate))
        candidate = base + QLatin1Char('_') + QString::number(++k);
    hint = k;
    return candidate;
}

QVector<BtbEntryChange> BitEntryMatch::differences() const
{
    QVector<Found> found = m_changed;
    for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
        const Waiting &entry = it.value();
        const QString section = BtbSection::bits();
        // A waiting key was written by one side alone, so its marks equal that side's bit.
        found.append(Found{ entry.order,
                            m_keys.marks(it.key()) == markOf(Before)
                                    ? BtbEntryChange{ section, entry.key, true, false, entry.value, {} }
                                    : BtbEntryChange{ section, entry.key, false, true, {}, entry.value } });
    }
    // Hash order is arbitrary. Changed and gone entries share the older version's numbering and
    // new ones use the newer's, so the flag is compared before the number.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.change.hadBefore != b.change.hadBefore)
            return a.change.hadBefore;
        return a.order < b.order;
    });
    QVector<BtbEntryChange> changes;
    changes.reserve(found.size());
    for (const Found &f : std::as_const(found))
        changes.append(f.change);
    return changes;
}
