#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace IniDetail {

// A key as it stands in a text, compared and hashed without regard to
// letter case. It names the string that holds it and its place there
// instead of pointing into the characters, so it stays valid while that
// string grows; looking keys up and indexing them copies nothing. It
// carries its hash, so growing the index does not hash the keys again.
struct KeyRef
{
    // key must lie within *text.
    KeyRef(const QString *text, QStringView key);
    // The same key standing elsewhere (in a line's new text).
    KeyRef(const QString *text, QStringView key, const KeyRef &same);

    QStringView view() const { return QStringView(*text).mid(offset, length); }

    const QString *text;
    int offset;
    int length;
    size_t hash;
};

bool sameKeyText(const KeyRef &a, const KeyRef &b) noexcept;

// Inline, with the hashes compared first: the index compares a key with
// every entry it probes.
inline bool operator==(const KeyRef &a, const KeyRef &b) noexcept
{
    return a.hash == b.hash && sameKeyText(a, b);
}

inline size_t qHash(const KeyRef &key, size_t seed) noexcept
{
    return key.hash ^ seed;
}

} // namespace IniDetail

// An INI file read and written the way the Windows profile functions do it,
// because the controller reads its driver and bit table with them:
// "[section]" headers, "key=value" entries, section names and keys compared
// without regard to letter case (Cyrillic included) and with the blanks
// around them ignored; of duplicate sections or keys the first one counts.
//
// The whole file is held in memory: a command reads it once, changes it and
// saves it once. Lines that are never written keep their exact bytes and line
// ends, so comments, other sections and unusual lines survive untouched.
// Lookups go through hashes, so a command's work is linear in its size.
class IniFile
{
public:
    IniFile() = default;
    // The index points into the texts it holds: an IniFile moves but is not
    // copied.
    IniFile(IniFile &&) = default;
    IniFile &operator=(IniFile &&) = default;
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // Reads the file at path (code page 1251). A file that does not exist
    // gives an empty INI, which save() creates. When the file exists but
    // cannot be read (no regular file, beyond InputFile::kMaxSize), returns
    // false with *error naming it and keeps what it held. Bytes the code
    // page does not define are no failure: the lines that hold them keep
    // them as long as nothing writes these lines.
    bool load(const QString &path, QString *error);
    // Replaces the content with these bytes.
    void parse(const QByteArray &bytes);

    // The file as it is now. Fails (with *error naming the line) when a
    // written text holds a character that code page 1251 has no place for.
    bool toBytes(QByteArray *bytes, QString *error) const;
    // Writes toBytes() to path atomically: on any failure the file on disk
    // stays as it was and *error names the file.
    bool save(const QString &path, QString *error) const;

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // The value of the key with the blanks around it removed, or
    // defaultValue when the section or the key is missing.
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // The keys of the section in file order, as spelt in the file.
    QStringList keys(const QString &section) const;

    // Writes key=value. An existing key gets the new value in its own line,
    // its spelling kept; a new key goes after the last entry of its
    // section; a new section goes to the end of the file. Line breaks in the
    // value become blanks (they would end the entry). Returns false and
    // writes nothing for a key that would not read back as the same key:
    // empty, containing "=" or a line break, or starting with "[" or ";".
    bool setValue(const QString &section, const QString &key, const QString &value);
    // The same for a key the section does not have yet: returns false, and
    // writes nothing, when it has it (or would refuse it). One lookup where
    // hasKey() and setValue() take two.
    bool addValue(const QString &section, const QString &key, const QString &value);

    // Removes every section of that name: its header and all its lines.
    void eraseSection(const QString &section);

    // The first of base (only when tryBase), base_1, base_2, ... that the
    // section does not have as a key.
    QString firstFreeKey(const QString &section, const QString &base, bool tryBase) const;

    // Whether setValue accepts key.
    static bool isWritableKey(const QString &key);
    // The form in which names and keys are compared: blanks around them
    // removed, letter case folded.
    static QString fold(const QString &text);
    // A key as setValue() spells it in the file: blanks around it removed.
    static QString spelt(const QString &key);
    // What value() gives back after setValue() wrote value.
    static QString readBack(const QString &value);

private:
    // A line as read is its place in the file (the decoded text has every
    // line at its byte offset); a written line's text is in m_texts->written.
    struct Line
    {
        int start = 0;         // offset of a read line in the file, kNewLine for a line added here
        int length = 0;        // its length without the line end
        int eolLength = 0;     // the line end as read: 0 (none), 1 (CR or LF) or 2 (CR LF)
        int keyStart = 0;      // the key within the line's text, blanks removed;
        int keyLength = 0;     // 0 for lines that are no entry
        int writtenStart = -1; // where a written line's text starts in m_texts->written; -1 for a line as read
        int writtenLength = 0;

        bool written() const { return writtenStart >= 0; }
    };

    struct Section
    {
        QString name; // as spelt; empty for the lines before the first header
        bool hasHeader = false;
        bool erased = false;
        Line header;
        std::vector<Line> lines; // up to and including the last entry
        std::vector<Line> tail;  // the lines after the last entry
        // key -> its first line in lines; built on the first lookup, so
        // sections that are only erased or left alone cost no hashing
        mutable QHash<IniDetail::KeyRef, int> index;
        mutable bool indexed = false;
    };

    const QString *baseOf(const Line &line) const;
    QStringView textOf(const Line &line) const;
    QStringView keyOf(const Line &line) const;
    IniDetail::KeyRef keyRefOf(const Line &line) const;
    void writeText(Line &line, QStringView key, QStringView value);
    enum class Write { Written, Exists, Refused };
    Write writeEntry(const QString &section, const QString &key, const QString &value, bool replace);
    const Section *findSection(const QString &section) const;
    Section *findSection(const QString &section);
    Section &sectionForWriting(const QString &section);
    const QHash<IniDetail::KeyRef, int> &indexOf(const Section &section) const;
    void addReadLine(Section &section, Line line);
    static void splitTail(Section &section);
    template <typename Visit>
    void forEachLine(Visit visit) const;

    // The file as read, decoded, and the texts of the written lines one
    // after another (rewriting a line adds its new text; the old one stays
    // unused). Held apart from the object: the keys of the index name these
    // strings, and so stay valid when an IniFile is moved.
    struct Texts
    {
        QByteArray bytes;
        QString decoded;
        QString written;
    };
    std::unique_ptr<Texts> m_texts = std::make_unique<Texts>();
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> first live section
    // The section looked up last: exports write runs of entries into one.
    mutable QString m_lastName;
    mutable int m_lastSection = -1;
    // Next suffix worth trying per section and base: keys are only ever
    // added between erasures, so every smaller suffix stays taken.
    mutable QHash<QString, int> m_freeHint;
};
