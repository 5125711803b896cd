#pragma once

#include "core/diff/comparison.h"
#include "core/diff/foldedkeyset.h"

#include <QHash>
#include <QString>
#include <QVector>

// The "Bits" entries that the exports of two versions write, compared while
// they are written. The comparison walks both versions' boards side by side,
// so most entries meet their counterpart soon: an entry's value is held only
// until the other version writes the same key (or the walk ends), and of
// the rest only the key is kept, because a later signal of the same name
// takes the next free name. Memory grows with the names of the project, not
// with two whole tables.
//
// Keys are compared as IniFile compares them. A version writes a key once:
// the comparison's exports keep both signals of a repeated name.
class BitEntryMatch
{
public:
    enum Side { Before = 0, After = 1 };

    bool hasKey(Side side, const QString &key) const;
    // Writes key=value for side: false, and nothing written, when that side
    // has the key already or IniFile would refuse it.
    bool add(Side side, const QString &key, const QString &value);
    // As IniFile::firstFreeKey, over the keys of side.
    QString firstFreeKey(Side side, const QString &base, bool tryBase) const;

    // The entries of the older version that differ or are gone, in the
    // order written, then the new ones in theirs.
    QVector<BtbEntryChange> differences() const;

private:
    // An entry that waits for the other version's entry of the same key.
    struct Waiting
    {
        QString key; // as spelt
        QString value;
        int order = 0; // among its version's entries
    };

    struct Found
    {
        int order = 0; // of the older version's entry, or the newer's when it is new
        BtbEntryChange change;
    };

    bool taken(Side side, const QString &key) const;
    Found settle(Side side, const QString &key, const QString &value, int order, quint32 id);

    FoldedKeySet m_keys;               // marked with the versions that wrote them: 1 << Side
    QHash<quint32, Waiting> m_waiting; // by key id
    QVector<Found> m_changed;
    int m_written[2] = { 0, 0 };
    // Next suffix worth trying per base: keys are only ever added.
    mutable QHash<QString, int> m_freeHint[2];
};
