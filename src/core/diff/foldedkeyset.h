#pragma once

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

// A set of keys compared as IniFile compares them (letter case folded, code
// point by code point), each with a few marks. Made for a whole project's
// bit names at once: every key is stored once, folded, in one byte string,
// and the table holds only its place there, so a key costs little more than
// its characters.
class FoldedKeySet
{
public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    // The key's id, or kNone.
    quint32 find(QStringView key) const;
    // Adds a key that is not in the set; ids stay valid as the set grows.
    quint32 insert(QStringView key, quint8 marks);

    quint8 marks(quint32 id) const;
    void addMarks(quint32 id, quint8 marks);

private:
    using Folded = QVarLengthArray<char, 128>;

    static Folded fold(QStringView key);
    static quint32 hashOf(const char *bytes, quint32 length);
    quint32 lengthAt(quint32 id) const;
    const char *bytesAt(quint32 id) const;
    bool sameAt(quint32 id, const Folded &folded) const;
    // The slot holding the key, or the empty one where it would go.
    size_t slotOf(const Folded &folded) const;
    void grow();

    // Per key: its marks, its length in bytes (four), its folded UTF-8.
    QByteArray m_store;
    std::vector<quint32> m_slots; // id + 1; 0 for an empty slot
    size_t m_count = 0;
};
