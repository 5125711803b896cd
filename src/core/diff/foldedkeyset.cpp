/*
 * Keeps a set of case-folded keys in one byte store, with an open-addressing hash table over it. A
 * record is the marks byte, the length and the folded text, and a key's id is the offset of its
 * record. Slots hold id + 1, so 0 means free. find() and insert() share fold() and slotOf(), and
 * since records keep their offsets, an id stays valid as the set grows.
 */
#include "core/diff/foldedkeyset.h"

#include <cstring>

namespace {

const size_t kFirstSlots = 1024;
const quint32 kHeader = 5; // the marks, then the length in four bytes

// A code point in UTF-8; a lone surrogate as if it were one.
void appendUtf8(char32_t code, QVarLengthArray<char, 128> *out)
{
    if (code < 0x80) {
        // fold() can get here with a non-ASCII key: the Kelvin sign U+212A folds to a plain k.
        out->append(char(code));
    } else if (code < 0x800) {
        out->append(char(0xC0 | code >> 6));
        out->append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->append(char(0xE0 | code >> 12));
        out->append(char(0x80 | (code >> 6 & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    } else {
        out->append(char(0xF0 | code >> 18));
        out->append(char(0x80 | (code >> 12 & 0x3F)));
        out->append(char(0x80 | (code >> 6 & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

// As IniDetail::KeyRef folds for its hash, and as QStringView::compare
// folds without regard to case: each code point on its own. Kept in UTF-8,
// which for the usual Latin names is half the size.
FoldedKeySet::Folded FoldedKeySet::fold(QStringView key)
{
    Folded folded;
    const qsizetype size = key.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = key[i].unicode();
        if (code < 0x80) {
            folded.append(char(code >= 'A' && code <= 'Z' ? code + 32 : code));
            continue;
        }
        if (QChar::isHighSurrogate(code) && i + 1 < size && key[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), key[++i].unicode());
        appendUtf8(QChar::toCaseFolded(code), &folded);
    }
    return folded;
}

quint32 FoldedKeySet::hashOf(const char *bytes, quint32 length)
{
    // FNV-1a in 32 bits; the cast keeps a signed char from spreading its sign into the high bits.
    quint32 hash = 2166136261u;
    for (quint32 i = 0; i < length; ++i)
        hash = (hash ^ quint8(bytes[i])) * 16777619u;
    return hash;
}

quint32 FoldedKeySet::lengthAt(quint32 id) const
{
    quint32 length;
    // Copied rather than read in place, as id + 1 need not be aligned for a quint32.
    std::memcpy(&length, m_store.constData() + id + 1, sizeof length);
    return length;
}

const char *FoldedKeySet::bytesAt(quint32 id) const
{
    return m_store.constData() + id + kHeader;
}

bool FoldedKeySet::sameAt(quint32 id, const Folded &folded) const
{
    return lengthAt(id) == quint32(folded.size())
            && std::memcmp(bytesAt(id), folded.data(), size_t(folded.size())) == 0;
}

// Linear probing that ends at the key's slot or at the free one where it belongs. The slot count
// must be a power of two for the mask to work, and a slot must be free or the loop would not end.
size_t FoldedKeySet::slotOf(const Folded &folded) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = hashOf(folded.data(), quint32(folded.size())) & mask;
    while (m_slots[slot] != 0 && !sameAt(m_slots[slot] - 1, folded))
        slot = (slot + 1) & mask;
    return slot;
}

quint32 FoldedKeySet::find(QStringView key) const
{
    if (m_slots.empty())
        return kNone;
    const quint32 held = m_slots[slotOf(fold(key))];
    return held == 0 ? kNone : held - 1;
}

// The key must not be in the set yet, which is not checked here; BitEntryMatch calls find() first.
quint32 FoldedKeySet::insert(QStringView key, quint8 marks)
{
    // At most half full: probes stay short.
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const Folded folded = fold(key);
    // The first key "IN1" gets id 0 and fills bytes 0 to 7 (1 + 4 + 3), so the next key gets id 8.
    const quint32 id = quint32(m_store.size());
    const quint32 length = quint32(folded.size());
    m_store.append(char(marks));
    m_store.append(reinterpret_cast<const char *>(&length), sizeof length);
    m_store.append(folded.data(), folded.size());
    m_slots[slotOf(folded)] = id + 1;
    ++m_count;
    return id;
}

quint8 FoldedKeySet::marks(quint32 id) const
{
    return quint8(m_store.at(id));
}

void FoldedKeySet::addMarks(quint32 id, quint8 marks)
{
    m_store[id] = char(this->marks(id) | marks);
}

// Starts at 1024 slots and doubles, so inserting key 513 makes 2048. Each key is placed anew from
// its stored bytes because the mask has changed.
void FoldedKeySet::grow()
{
    std::vector<quint32> table(m_slots.empty() ? kFirstSlots : 2 * m_slots.size(), 0);
    const size_t mask = table.size() - 1;
    for (const quint32 held : m_slots) {
        if (held == 0)
            continue;
        size_t slot = hashOf(bytesAt(held - 1), lengthAt(held - 1)) & mask;
        // The stored keys all differ, so the first free slot will do and no keys are compared.
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = held;
    }
    m_slots.swap(table);
}
