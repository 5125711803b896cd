#include "inifile.h"

#include "text/linefile.h"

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
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool hasLineBreak(QStringView text)
{
    // One pass over short keys and values: QStringView::contains(QChar)
    // runs a general substring search, a tenth of a whole export.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
}

QStringView sectionNameOf(QStringView trimmed)
{
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimBlanks(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
}

QString flattenLineBreaks(QString text)
{
    if (!hasLineBreak(text))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

const int kNewLine = -1; // start of a line that was not read from the file

IniDetail::KeyRef keyRef(QStringView key)
{
    return IniDetail::KeyRef(trimBlanks(key));
}

} // namespace

namespace IniDetail {

// Hashes the case-folded code points, as operator== compares them.
KeyRef::KeyRef(QStringView key) : text(key), hash(0xcbf29ce484222325u)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text.at(++i).unicode());
        const char32_t folded = code < 0x80 ? (code >= 'A' && code <= 'Z' ? code + 32 : code)
                                            : QChar::toCaseFolded(code);
        hash = (hash ^ folded) * 0x100000001b3u;
    }
}

bool operator==(const KeyRef &a, const KeyRef &b) noexcept
{
    return a.hash == b.hash && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
}

size_t qHash(const KeyRef &key, size_t seed) noexcept
{
    return key.hash ^ seed;
}

} // namespace IniDetail

QString IniFile::fold(const QString &text)
{
    return trimBlanks(text).toString().toCaseFolded();
}

bool IniFile::isWritableKey(const QString &key)
{
    const QStringView trimmed = trimBlanks(key);
    return !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('=')) && !hasLineBreak(trimmed)
            && !trimmed.startsWith(QLatin1Char('[')) && !trimmed.startsWith(QLatin1Char(';'));
}

bool IniFile::load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        parse(QByteArray());
        return true;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: не удаётся открыть файл: %2")
                         .arg(path, info.isDir() ? QStringLiteral("это папка") : file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: не удаётся прочитать файл: %2").arg(path, file.errorString());
        return false;
    }
    parse(bytes);
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_text = LineFile::decode(bytes);
    // Code page 1251 maps every byte to one character, so each line's text
    // sits at its byte offset; should a decoder ever differ, lines carry
    // their own text.
    m_sameOffsets = m_text.size() == bytes.size();
    m_sections.clear();
    m_sectionIndex.clear();
    m_freeHint.clear();
    m_lastSection = -1;
    m_sections.emplace_back(); // the lines before the first header

    const int size = int(bytes.size());
    const char *data = bytes.constData();
    int start = 0;
    while (start < size) {
        int end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        int next = end;
        if (next < size)
            next += (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n') ? 2 : 1;
        Line probe;
        probe.start = start;
        probe.length = end - start;
        if (!m_sameOffsets)
            probe.text = LineFile::decode(bytes.mid(start, end - start));
        const QStringView trimmed = trimBlanks(textOf(probe));
        if (trimmed.startsWith(QLatin1Char('['))) {
            Section section;
            section.name = sectionNameOf(trimmed).toString();
            section.hasHeader = true;
            section.header = std::move(probe);
            section.header.eolLength = next - end;
            // Of duplicate sections the first one counts.
            const QString folded = fold(section.name);
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, int(m_sections.size()));
            m_sections.push_back(std::move(section));
        } else {
            probe.eolLength = next - end;
            addReadLine(m_sections.back(), std::move(probe));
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
    if (section.hasHeader && equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
        const QStringView key = trimBlanks(trimmed.left(equals));
        line.keyStart = int(key.data() - text.data());
        line.keyLength = int(key.size());
    }
    section.lines.push_back(std::move(line));
}

// New entries go after the last entry of a section, before the comments or
// blank lines that follow it; keeping those apart makes appending cheap.
void IniFile::splitTail(Section &section)
{
    if (!section.hasHeader)
        return;
    size_t entries = section.lines.size();
    while (entries > 0 && section.lines[entries - 1].keyLength == 0)
        --entries;
    section.tail.assign(std::make_move_iterator(section.lines.begin() + long(entries)),
                        std::make_move_iterator(section.lines.end()));
    section.lines.resize(entries);
}

QStringView IniFile::textOf(const Line &line) const
{
    if (line.written || !m_sameOffsets)
        return line.text;
    return QStringView(m_text).mid(line.start, line.length);
}

QStringView IniFile::keyOf(const Line &line) const
{
    return textOf(line).mid(line.keyStart, line.keyLength);
}

const QHash<IniDetail::KeyRef, int> &IniFile::indexOf(const Section &section) const
{
    if (!section.indexed) {
        section.index.reserve(qsizetype(section.lines.size()));
        for (size_t i = 0; i < section.lines.size(); ++i) {
            const Line &line = section.lines[i];
            if (line.keyLength == 0)
                continue;
            // Of duplicate keys the first one counts.
            const IniDetail::KeyRef key{keyOf(line)};
            if (!section.index.contains(key))
                section.index.insert(key, int(i));
        }
        section.indexed = true;
    }
    return section.index;
}

const IniFile::Section *IniFile::findSection(const QString &section) const
{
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
    Section section;
    section.name = name;
    section.hasHeader = true;
    section.indexed = true;
    section.header.start = kNewLine;
    section.header.text = QLatin1Char('[') + name + QLatin1Char(']');
    section.header.eolLength = 2;
    section.header.written = true;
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
    return trimBlanks(text.mid(text.indexOf(QLatin1Char('=')) + 1)).toString();
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    if (const Section *found = findSection(section)) {
        for (const Line &line : found->lines) {
            if (line.keyLength > 0)
                result.append(keyOf(line).toString());
        }
    }
    return result;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QStringView name = trimBlanks(section);
    if (name.isEmpty() || name.contains(QLatin1Char(']')) || hasLineBreak(name) || !isWritableKey(key))
        return false;
    Section &target = sectionForWriting(name.size() == section.size() ? section : name.toString());
    const QStringView spelt = trimBlanks(key);
    const QString flat = flattenLineBreaks(value);
    indexOf(target);
    const IniDetail::KeyRef wanted(spelt);
    const auto it = target.index.constFind(wanted);
    if (it != target.index.constEnd()) {
        // The index points into the old text: the key moves with the line.
        const int position = it.value();
        Line &line = target.lines[size_t(position)];
        QString text = keyOf(line) % QLatin1Char('=') % flat;
        const int keyLength = line.keyLength;
        target.index.erase(it);
        line.text = std::move(text);
        line.keyStart = 0;
        line.keyLength = keyLength;
        line.written = true; // its line end stays as read
        target.index.insert(IniDetail::KeyRef(keyOf(line), wanted), position);
        return true;
    }
    Line line;
    line.start = kNewLine;
    line.eolLength = 2;
    line.text = spelt % QLatin1Char('=') % flat;
    line.keyLength = int(spelt.size());
    line.written = true;
    target.index.insert(IniDetail::KeyRef(keyOf(line), wanted), int(target.lines.size()));
    target.lines.push_back(std::move(line));
    return true;
}

void IniFile::eraseSection(const QString &section)
{
    const QString folded = fold(section);
    for (Section &candidate : m_sections) {
        if (!candidate.hasHeader || candidate.erased || fold(candidate.name) != folded)
            continue;
        candidate.erased = true;
        std::vector<Line>().swap(candidate.lines);
        std::vector<Line>().swap(candidate.tail);
        candidate.index = QHash<IniDetail::KeyRef, int>();
    }
    m_sectionIndex.remove(folded);
    m_lastSection = -1;
    m_freeHint.clear();
}

QString IniFile::firstFreeKey(const QString &section, const QString &base, bool tryBase) const
{
    const Section *found = findSection(section);
    const auto taken = [this, found](const QString &key) {
        return found && indexOf(*found).contains(keyRef(key));
    };
    if (tryBase && !taken(base))
        return base;
    // Keyed by the candidates' common start: blanks before the base vanish
    // from a key, blanks after it stay inside base_k.
    const QString hintKey = fold(section) + QChar(0) + fold(base + QLatin1Char('_'));
    int k = qMax(1, m_freeHint.value(hintKey));
    QString candidate = base + QLatin1Char('_') + QString::number(k);
    while (taken(candidate))
        candidate = base + QLatin1Char('_') + QString::number(++k);
    m_freeHint.insert(hintKey, k);
    return candidate;
}

template<typename Visit>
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
    // The written lines are encoded in one go (none holds a line break);
    // only on a failure is the culprit looked for line by line.
    QString written;
    forEachLine([&written](const Line &line) {
        if (line.written) {
            written += line.text;
            written += QLatin1Char('\n');
        }
    });
    QByteArray encoded;
    if (!LineFile::encode(written, &encoded)) {
        int number = 0;
        bool found = false;
        forEachLine([&](const Line &line) {
            ++number;
            QByteArray unused;
            QString problem;
            if (!found && line.written && !LineFile::encode(line.text, &unused, &problem)) {
                *error = QStringLiteral("строка %1: %2").arg(number).arg(problem);
                found = true;
            }
        });
        return false;
    }
    QByteArray out;
    out.reserve(m_bytes.size() + encoded.size() + 64);
    const char *next = encoded.constData();
    bool missingEol = false;
    forEachLine([&](const Line &line) {
        if (missingEol)
            out += "\r\n";
        if (line.written) {
            const char *end = static_cast<const char *>(memchr(next, '\n', size_t(encoded.constEnd() - next)));
            out.append(next, end - next);
            next = end + 1;
        } else {
            out.append(m_bytes.constData() + line.start, line.length);
        }
        if (line.start == kNewLine)
            out.append("\r\n", line.eolLength);
        else
            out.append(m_bytes.constData() + line.start + line.length, line.eolLength);
        missingEol = line.eolLength == 0;
    });
    *bytes = out;
    return true;
}

bool IniFile::save(const QString &path, QString *error) const
{
    QByteArray bytes;
    QString problem;
    if (!toBytes(&bytes, &problem)) {
        *error = QStringLiteral("%1: %2").arg(path, problem);
        return false;
    }
    return LineFile::writeBytes(path, bytes, error);
}
