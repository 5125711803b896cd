/*
 * Holds a section/key/value text file in memory so that untouched lines come out byte for byte as
 * they were read. parse() cuts the loaded bytes into lines that are only offsets into shared text;
 * new and changed lines are appended to one growing string and refer to that instead. Lookups go
 * section first, then through a key index built on first use, both ignoring case. save() turns the
 * lines back into bytes in section order and hands them over in one piece. The const lookups fill
 * caches too, so reads from several threads need locking outside.
 */
#include "core/btb/inifile.h"

#include "core/text/inputfile.h"
#include "core/text/linefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The profile functions ignore blanks and tabs around names and values, and
// nothing else (a no-break space, 0xA0 in code page 1251, is a character).
QStringView trimBlanks(QStringView text)
{
    // Returns a view into the given text, even when all of it is blank. Callers rely on that: they
    // subtract data pointers to find where a key starts in its line.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isLineBreak(char16_t c)
{
    // Most characters are above CR: one comparison passes them.
    return c <= u'\r' && (c == u'\r' || c == u'\n');
}

bool hasLineBreak(QStringView text)
{
    // One pass over short keys and values: QStringView::contains(QChar)
    // runs a general substring search, a tenth of a whole export.
    return std::any_of(text.utf16(), text.utf16() + text.size(), isLineBreak);
}

// Whether a name or key holds a line break or the character c, in one pass.
bool hasLineBreakOr(QStringView text, QChar c)
{
    return std::any_of(text.utf16(), text.utf16() + text.size(),
                       [c](char16_t x) { return x == c.unicode() || isLineBreak(x); });
}

// Takes a header line already trimmed. Text after the first "]" is ignored, and without one the
// rest of the line is the name: "[ Bits ] x" has close = 7, so mid(1, 6) gives " Bits " and the
// name is "Bits".
QStringView sectionNameOf(QStringView trimmed)
{
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimBlanks(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
}

QString flattenLineBreaks(QString text)
{
    if (!hasLineBreak(text))
        return text;
    // The pair goes first, so that "a\r\nb" becomes "a b" with one space; the single replacements
    // alone would leave two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

const int kNewLine = -1; // start of a line that was not read from the file

// A key given by a caller, for a lookup while that call lasts.
IniDetail::KeyRef keyRef(const QString &key)
{
    // Holds the address of the caller's string, so it must never be stored in an index;
    // writeEntry() builds a new KeyRef over the table's own text for that.
    return IniDetail::KeyRef(&key, trimBlanks(key));
}

} // namespace

namespace IniDetail {

// key must be a view into text, or the subtraction has no meaning. An empty view may carry no data
// pointer at all, hence the fixed 0.
static int offsetIn(const QString &text, QStringView key)
{
    return key.isEmpty() ? 0 : int(key.data() - text.constData());
}

// Hashes the case-folded code points, as operator== compares them.
KeyRef::KeyRef(const QString *text, QStringView key)
    : text(text),
      offset(offsetIn(*text, key)),
      length(int(key.size()))
{
    // Keys that compare equal without regard to case must get equal hashes, or a lookup would miss
    // them: "Bit_A" and "BIT_a" feed the same code points into the loop.
    size_t folding = 0xcbf29ce484222325u;
    const qsizetype size = key.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = key[i].unicode();
        if (code < 0x80) {
            code = code >= 'A' && code <= 'Z' ? code + 32 : code;
        } else {
            // A surrogate pair is folded as one code point, and ++i skips its second half. A lone
            // surrogate goes through as it is.
            if (QChar::isHighSurrogate(code) && i + 1 < size && key[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(char16_t(code), key[++i].unicode());
            code = QChar::toCaseFolded(code);
        }
        folding = (folding ^ code) * 0x100000001b3u;
    }
    hash = folding;
}

// Takes over the hash of same instead of folding the key again. key must equal the key of same
// apart from case; with any other key the entry could not be found again.
KeyRef::KeyRef(const QString *text, QStringView key, const KeyRef &same)
    : text(text),
      offset(offsetIn(*text, key)),
      length(int(key.size())),
      hash(same.hash)
{
}

bool sameKeyText(const KeyRef &a, const KeyRef &b) noexcept
{
    // The two keys may lie in different strings (read text, written text, a caller's argument), so
    // the characters are compared and not the offsets.
    return a.view().compare(b.view(), Qt::CaseInsensitive) == 0;
}

} // namespace IniDetail

// The form in which section names are looked up: " Bits " and "BITS" both become "bits".
QString IniFile::fold(const QString &text)
{
    return trimBlanks(text).toString().toCaseFolded();
}

// Both keep the string they are given when there is nothing to remove:
// the comparison of two exports calls them once per bit.
QString IniFile::spelt(const QString &key)
{
    const QStringView trimmed = trimBlanks(key);
    return trimmed.size() == key.size() ? key : trimmed.toString();
}

QString IniFile::readBack(const QString &value)
{
    // Mirrors what writing a value and then calling value() gives: writeEntry() flattens the line
    // breaks, value() trims the blanks. A change to either must be made here too.
    return spelt(flattenLineBreaks(value));
}

bool IniFile::isWritableKey(const QString &key)
{
    // Each refused form would be read back as something else: key "a=b" with value 1 gives the
    // line "a=b=1", which is key "a" with value "b=1"; a leading "[" makes a header and a leading
    // ";" a comment.
    const QStringView trimmed = trimBlanks(key);
    return !trimmed.isEmpty() && !hasLineBreakOr(trimmed, QLatin1Char('=')) && !trimmed.startsWith(QLatin1Char('['))
            && !trimmed.startsWith(QLatin1Char(';'));
}

bool IniFile::load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // A file that does not exist yet counts as an empty table, not as an error. When reading
    // fails, parse() is not reached and the table keeps its former contents.
    if (!info.exists()) {
        parse(QByteArray());
        return true;
    }
    // Bytes the code page does not define are kept as they are, like every
    // line that no command writes: another tool may have put them there.
    QByteArray bytes;
    if (!InputFile::read(path, &bytes, error))
        return false;
    parse(bytes);
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    // The KeyRefs in the section indexes hold the addresses of these strings. Replacing the object
    // leaves the old ones pointing nowhere, so no lookup may come before the sections are cleared
    // below.
    m_texts = std::make_unique<Texts>();
    m_texts->bytes = bytes;
    // Code page 1251 maps every byte to one character, so each line's text
    // sits at its byte offset.
    m_texts->decoded = LineFile::decode(bytes);
    Q_ASSERT(m_texts->decoded.size() == bytes.size());
    m_sections.clear();
    m_sectionIndex.clear();
    m_freeHint.clear();
    m_lastSection = -1;
    // Section 0 has no header, so m_sections.back() exists for the first line whatever the file
    // starts with. It is not entered in the index and cannot be found by name.
    m_sections.emplace_back(); // the lines before the first header

    const int size = int(bytes.size());
    const char *data = bytes.constData();
    int start = 0;
    while (start < size) {
        int end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        int next = end;
        // CR LF counts as one line end of 2, a lone CR or LF as 1. At the end of the data next
        // equals end, and eolLength 0 marks a last line without a break, which toBytes() must
        // know.
        if (next < size)
            next += (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n') ? 2 : 1;
        Line probe;
        probe.start = start;
        probe.length = end - start;
        probe.eolLength = next - end;
        const QStringView trimmed = trimBlanks(textOf(probe));
        if (trimmed.startsWith(QLatin1Char('['))) {
            Section section;
            section.name = sectionNameOf(trimmed).toString();
            section.hasHeader = true;
            section.header = probe;
            // Of duplicate sections the first one counts.
            const QString folded = fold(section.name);
            // Later sections of the same name stay in m_sections and are saved, but no lookup
            // reaches their entries.
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, int(m_sections.size()));
            m_sections.push_back(std::move(section));
        } else {
            addReadLine(m_sections.back(), probe);
        }
        start = next;
    }
    for (Section &section : m_sections)
        splitTail(section);
}

void IniFile::addReadLine(Section &section, Line line)
{
    const QStringView text = textOf(line);
    const QStringView trimmed = trimBlanks(text);
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // equals > 0 leaves out lines without "=" and lines such as "=5" that have no key. Lines left
    // out here keep keyLength 0, the mark by which the rest of the class knows that a line is no
    // entry.
    if (section.hasHeader && equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
        const QStringView key = trimBlanks(trimmed.left(equals));
        // Counted from the untrimmed line: in "  Key = 1" the key starts at 2 and has length 3.
        line.keyStart = int(key.data() - text.data());
        line.keyLength = int(key.size());
    }
    section.lines.push_back(line);
}

// New entries go after the last entry of a section, before the comments or
// blank lines that follow it; keeping those apart makes appending cheap.
void IniFile::splitTail(Section &section)
{
    if (!section.hasHeader)
        return;
    // Walks back over the closing lines that have no key. Comments between two entries stay in
    // lines, so positions there are not the count of entries.
    size_t entries = section.lines.size();
    while (entries > 0 && section.lines[entries - 1].keyLength == 0)
        --entries;
    section.tail.assign(std::make_move_iterator(section.lines.begin() + long(entries)),
                        std::make_move_iterator(section.lines.end()));
    section.lines.resize(entries);
}

const QString *IniFile::baseOf(const Line &line) const
{
    return line.written() ? &m_texts->written : &m_texts->decoded;
}

// A view of a written line lasts only until the next append to m_texts->written, which may move
// the buffer. That is why lines store offsets.
QStringView IniFile::textOf(const Line &line) const
{
    if (line.written())
        return QStringView(m_texts->written).mid(line.writtenStart, line.writtenLength);
    return QStringView(m_texts->decoded).mid(line.start, line.length);
}

QStringView IniFile::keyOf(const Line &line) const
{
    return textOf(line).mid(line.keyStart, line.keyLength);
}

IniDetail::KeyRef IniFile::keyRefOf(const Line &line) const
{
    return IniDetail::KeyRef(baseOf(line), keyOf(line));
}

// Makes key=value the text of line, its key first.
void IniFile::writeText(Line &line, QStringView key, QStringView value)
{
    // key may itself be a view into written, when a line written before is replaced; after the
    // first append only its size is used. The old text stays behind in the string, and start,
    // length and eolLength stay untouched because toBytes() finds the line end of a read line
    // through them.
    QString &written = m_texts->written;
    line.writtenStart = int(written.size());
    written.append(key);
    written.append(QLatin1Char('='));
    written.append(value);
    line.writtenLength = int(written.size()) - line.writtenStart;
    line.keyStart = 0;
    line.keyLength = int(key.size());
}

const QHash<IniDetail::KeyRef, int> &IniFile::indexOf(const Section &section) const
{
    // Built at the first lookup in a section and then kept up to date by writeEntry(). The
    // positions stay valid because lines are added at the end and go away only with the whole
    // section.
    if (!section.indexed) {
        section.index.reserve(qsizetype(section.lines.size()));
        for (size_t i = 0; i < section.lines.size(); ++i) {
            const Line &line = section.lines[i];
            if (line.keyLength == 0)
                continue;
            // Of duplicate keys the first one counts.
            const IniDetail::KeyRef key = keyRefOf(line);
            if (!section.index.contains(key))
                section.index.insert(key, int(i));
        }
        section.indexed = true;
    }
    return section.index;
}

const IniFile::Section *IniFile::findSection(const QString &section) const
{
    // Repeated calls for one section skip the folding. The name must match exactly here; another
    // spelling takes the way through the index. The section is remembered by position, as
    // m_sections may move when it grows.
    if (m_lastSection >= 0 && section == m_lastName)
        return &m_sections[size_t(m_lastSection)];
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it == m_sectionIndex.constEnd())
        return nullptr;
    m_lastName = section;
    m_lastSection = it.value();
    return &m_sections[size_t(it.value())];
}

IniFile::Section *IniFile::findSection(const QString &section)
{
    return const_cast<Section *>(static_cast<const IniFile *>(this)->findSection(section));
}

IniFile::Section &IniFile::sectionForWriting(const QString &name)
{
    if (Section *found = findSection(name))
        return *found;
    // The new section goes to the end of the file. Adding it can move m_sections, so pointers and
    // references to other sections do not survive this call.
    Section section;
    section.name = name;
    section.hasHeader = true;
    // A section without lines has a complete index already, the empty one.
    section.indexed = true;
    section.header.start = kNewLine;
    section.header.eolLength = 2;
    section.header.writtenStart = int(m_texts->written.size());
    m_texts->written.append(QLatin1Char('[') + name + QLatin1Char(']'));
    section.header.writtenLength = int(m_texts->written.size()) - section.header.writtenStart;
    m_sectionIndex.insert(fold(name), int(m_sections.size()));
    m_sections.push_back(std::move(section));
    m_lastName = name;
    m_lastSection = int(m_sections.size()) - 1;
    return m_sections.back();
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    return found && indexOf(*found).contains(keyRef(key));
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *found = findSection(section);
    if (!found)
        return defaultValue;
    const QHash<IniDetail::KeyRef, int> &index = indexOf(*found);
    const auto it = index.constFind(keyRef(key));
    if (it == index.constEnd())
        return defaultValue;
    const QStringView text = textOf(found->lines[size_t(it.value())]);
    // A key holds no "=", so the first one ends it and later ones belong to the value: "Key = a=b"
    // gives "a=b".
    return trimBlanks(text.mid(text.indexOf(QLatin1Char('=')) + 1)).toString();
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    if (const Section *found = findSection(section)) {
        // In file order and as spelt there, with repeated keys listed each time. The tail needs no
        // look, since splitTail() leaves no entry in it.
        for (const Line &line : found->lines) {
            if (line.keyLength > 0)
                result.append(keyOf(line).toString());
        }
    }
    return result;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    return writeEntry(section, key, value, true) != Write::Refused;
}

bool IniFile::addValue(const QString &section, const QString &key, const QString &value)
{
    // False stands for a refused key as well as for one that exists; a caller that must tell them
    // apart asks hasKey(), as the export of the bits does.
    return writeEntry(section, key, value, false) == Write::Written;
}

IniFile::Write IniFile::writeEntry(const QString &section, const QString &key, const QString &value, bool replace)
{
    const QStringView name = trimBlanks(section);
    // Checked before sectionForWriting(), so that a refused entry does not leave an empty new
    // section behind.
    if (name.isEmpty() || hasLineBreakOr(name, QLatin1Char(']')) || !isWritableKey(key))
        return Write::Refused;
    Section &target = sectionForWriting(name.size() == section.size() ? section : name.toString());
    const QStringView spelt = trimBlanks(key);
    // Called for its effect: target.index is used directly below and must be filled first, or an
    // existing key would be added a second time.
    indexOf(target);
    const IniDetail::KeyRef wanted(&key, spelt);
    const auto it = target.index.constFind(wanted);
    if (it != target.index.constEnd() && !replace)
        return Write::Exists;
    const QString flat = flattenLineBreaks(value);
    if (it != target.index.constEnd()) {
        // The line keeps its key's spelling and its line end as read.
        const int position = it.value();
        Line &line = target.lines[size_t(position)];
        // The entry is taken out and put back so that its key refers to the new text. erase() ends
        // the iterator, which is why position was copied before; the hash of wanted still fits, as
        // the two spellings differ at most in case.
        target.index.erase(it);
        writeText(line, keyOf(line), flat);
        target.index.insert(IniDetail::KeyRef(&m_texts->written, keyOf(line), wanted), position);
        return Write::Written;
    }
    Line line;
    line.start = kNewLine;
    line.eolLength = 2;
    writeText(line, spelt, flat);
    // The size before push_back() is the position the new line will get.
    target.index.insert(IniDetail::KeyRef(&m_texts->written, keyOf(line), wanted), int(target.lines.size()));
    target.lines.push_back(line);
    return Write::Written;
}

void IniFile::eraseSection(const QString &section)
{
    const QString folded = fold(section);
    for (Section &candidate : m_sections) {
        if (!candidate.hasHeader || candidate.erased || fold(candidate.name) != folded)
            continue;
        // The section is only marked, not removed: m_sectionIndex holds positions in m_sections,
        // and removing one would shift those behind it. All sections of the name go, or an erased
        // table would still save its duplicates.
        candidate.erased = true;
        std::vector<Line>().swap(candidate.lines);
        std::vector<Line>().swap(candidate.tail);
        candidate.index = QHash<IniDetail::KeyRef, int>();
    }
    m_sectionIndex.remove(folded);
    // The remembered section may be the erased one, and the keys it held are free again, so both
    // caches start over. A later write to this name opens a new section at the end of the file.
    m_lastSection = -1;
    m_freeHint.clear();
}

QString IniFile::firstFreeKey(const QString &section, const QString &base, bool tryBase) const
{
    const Section *found = findSection(section);
    const auto taken = [this, found](const QString &key) { return found && indexOf(*found).contains(keyRef(key)); };
    if (tryBase && !taken(base))
        return base;
    // Keyed by the candidates' common start: blanks before the base vanish
    // from a key, blanks after it stay inside base_k.
    const QString hintKey = fold(section) + QChar(0) + fold(base + QLatin1Char('_'));
    // A missing hint reads as 0, so counting starts at 1. With NAME_1 and NAME_2 taken the result
    // is NAME_3, and the next call starts at 3 instead of 1. Skipping the lower numbers is right
    // because single keys are never removed. The key is not reserved: until it is written, the
    // same call returns it again.
    int k = qMax(1, m_freeHint.value(hintKey));
    QString candidate = base + QLatin1Char('_') + QString::number(k);
    while (taken(candidate))
        candidate = base + QLatin1Char('_') + QString::number(++k);
    m_freeHint.insert(hintKey, k);
    return candidate;
}

template <typename Visit>
void IniFile::forEachLine(Visit visit) const
{
    for (const Section &section : m_sections) {
        if (section.erased)
            continue;
        if (section.hasHeader)
            visit(section.header);
        for (const Line &line : section.lines)
            visit(line);
        for (const Line &line : section.tail)
            visit(line);
    }
}

bool IniFile::toBytes(QByteArray *bytes, QString *error) const
{
    qsizetype size = 0;
    // Two bytes per line cover the longest line end, so the output is allocated once; a break
    // added after a last line without one may exceed it slightly.
    forEachLine([&size](const Line &line) { size += (line.written() ? line.writtenLength : line.length) + 2; });
    // Written lines are encoded straight into the output, one by one.
    QByteArray out;
    out.reserve(size);
    int number = 0;
    bool ok = true;
    bool missingEol = false;
    forEachLine([&](const Line &line) {
        if (!ok)
            return;
        ++number;
        // A line read without a line end gets one only when another line follows, so a file that
        // ended without a break and had nothing added still does.
        if (missingEol)
            out += "\r\n";
        QString problem;
        if (!line.written()) {
            out.append(m_texts->bytes.constData() + line.start, line.length);
        } else if (!LineFile::appendEncoded(textOf(line), &out, &problem)) {
            *error = QStringLiteral("строка %1: %2").arg(number).arg(problem);
            ok = false;
            return;
        }
        // A replaced line keeps its start in the file, so its line end is copied from the bytes
        // read; a file with plain LF keeps it there, while new lines end in CR LF.
        if (line.start == kNewLine)
            out.append("\r\n", line.eolLength);
        else
            out.append(m_texts->bytes.constData() + line.start + line.length, line.eolLength);
        missingEol = line.eolLength == 0;
    });
    if (ok)
        *bytes = out;
    return ok;
}

bool IniFile::save(const QString &path, QString *error) const
{
    QByteArray bytes;
    QString problem;
    // All bytes are made before the file is touched, so a character that cannot be encoded stops
    // the save with the file as it was.
    if (!toBytes(&bytes, &problem)) {
        *error = QStringLiteral("%1: %2").arg(path, problem);
        return false;
    }
    return LineFile::writeBytes(path, bytes, error);
}
