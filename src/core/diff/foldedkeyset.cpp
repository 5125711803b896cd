#include "foldedkeyset.h"

#include <string>

namespace {

const size_t kFirstSlots = 1024;

} // namespace

// As IniDetail::KeyRef folds for its hash, and as QStringView::compare
// folds without regard to case: each code point on its own.
FoldedKeySet::Folded FoldedKeySet::fold(QStringView key)
{
    Folded folded;
    folded.reserve(key.size());
    const qsizetype size = key.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = key[i].unicode();
        if (code < 0x80) {
            folded.push_back(char16_t(code >= 'A' && code <= 'Z' ? code + 32 : code));
            continue;
        }
        if (QChar::isHighSurrogate(code) && i + 1 < size && key[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), key[++i].unicode());
        code = QChar::toCaseFolded(code);
        if (QChar::requiresSurrogates(code)) {
            folded.push_back(QChar::highSurrogate(code));
            folded.push_back(QChar::lowSurrogate(code));
        } else {
            folded.push_back(char16_t(code));
        }
    }
    return folded;
}

quint32 FoldedKeySet::hashOf(const char16_t *units, qsizetype length)
{
    quint32 hash = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        hash = (hash ^ units[i]) * 16777619u;
    return hash;
}

quint32 FoldedKeySet::lengthAt(quint32 id) const
{
    const QChar *data = m_store.constData();
    return quint32(data[id + 1].unicode()) | quint32(data[id + 2].unicode()) << 16;
}

const char16_t *FoldedKeySet::unitsAt(quint32 id) const
{
    return reinterpret_cast<const char16_t *>(m_store.constData()) + id + 3;
}

bool FoldedKeySet::sameAt(quint32 id, const Folded &folded) const
{
    return lengthAt(id) == quint32(folded.size())
            && std::char_traits<char16_t>::compare(unitsAt(id), folded.data(), size_t(folded.size())) == 0;
}

size_t FoldedKeySet::slotOf(const Folded &folded, quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = hash & mask;
    while (m_slots[slot] != 0 && !sameAt(m_slots[slot] - 1, folded))
        slot = (slot + 1) & mask;
    return slot;
}

quint32 FoldedKeySet::find(QStringView key) const
{
    if (m_slots.empty())
        return kNone;
    const Folded folded = fold(key);
    const quint32 held = m_slots[slotOf(folded, hashOf(folded.data(), folded.size()))];
    return held == 0 ? kNone : held - 1;
}

quint32 FoldedKeySet::insert(QStringView key, quint8 marks)
{
    // At most half full: probes stay short.
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const Folded folded = fold(key);
    const quint32 id = quint32(m_store.size());
    m_store.append(QChar(char16_t(marks)));
    m_store.append(QChar(char16_t(quint32(folded.size()) & 0xFFFF)));
    m_store.append(QChar(char16_t(quint32(folded.size()) >> 16)));
    m_store.append(QStringView(folded.data(), folded.size()));
    m_slots[slotOf(folded, hashOf(folded.data(), folded.size()))] = id + 1;
    ++m_count;
    return id;
}

void FoldedKeySet::addMarks(quint32 id, quint8 marks)
{
    m_store[id] = QChar(char16_t(this->marks(id) | marks));
}

void FoldedKeySet::grow()
{
    std::vector<quint32> table(m_slots.empty() ? kFirstSlots : 2 * m_slots.size(), 0);
    const size_t mask = table.size() - 1;
    for (const quint32 held : m_slots) {
        if (held == 0)
            continue;
        size_t slot = hashOf(unitsAt(held - 1), lengthAt(held - 1)) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = held;
    }
    m_slots.swap(table);
}
