/*
 * Pulls tokens out of simple XML held in memory and gives up on whatever it cannot settle itself.
 * The constructor checks the encoding of the whole buffer and reads the declaration; readNext()
 * then moves m_at from tag to tag, with the names of the open elements kept in m_open. Names and
 * attribute values are views into the buffer, with references left unresolved. A refusal goes
 * through giveUp(), which sets m_unsure and ends the token stream, so EndDocument alone does not
 * mean that the document was read to its end.
 */
#include "core/xlsx/plainxml.h"

#include <algorithm>
#include <cstring>

namespace {

// What a byte can be in a name, looked up rather than compared: names
// are most of what the reader reads.
enum ByteKind : unsigned char { NameStart = 1, NameChar = 2, NameEnd = 4 };

// Filled at compile time, one set of flags per byte value. The colon and the bytes above ASCII
// carry no flag: readName() treats the colon itself, and a letter beyond ASCII makes it refuse the
// name.
struct ByteKinds
{
    unsigned char kinds[256] = {};

    constexpr ByteKinds()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
            const bool end = c == ' ' || c == '\t' || c == '\n' || c == '>' || c == '/' || c == '=' || c == '?';
            kinds[c] = (start ? NameStart | NameChar : 0) | (other ? NameChar : 0) | (end ? NameEnd : 0);
        }
    }
};

constexpr ByteKinds kByteKinds;

bool isA(char c, ByteKind kind)
{
    // A char may be signed: without the cast a byte such as 0xC3 would index the table at -61.
    return (kByteKinds.kinds[static_cast<unsigned char>(c)] & kind) != 0;
}

// Names are a few letters: compared in place, quicker than through memcmp.
bool same(QLatin1String a, QLatin1String b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.data()[i] != b.data()[i])
            return false;
    }
    return true;
}

bool isXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
            || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Strict UTF-8 of XML characters only, without carriage returns (which
// the parser would have to turn into line feeds) and other control
// characters.
bool isPlainUtf8(const QByteArray &bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = at + bytes.size();
    while (at < end) {
        // Eight bytes at a time while none is a control character or above ASCII.
        while (end - at >= 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            const quint64 high = 0x8080808080808080ULL;
            // Subtracting 0x20 sets the top bit of a smaller byte: 0x0A gives 0xEA, while 0x41
            // gives 0x21. A borrow can spoil the bytes above a small one, but then the word is
            // flagged already. Tabs and line feeds are flagged too, so leaving the loop means a
            // closer look at one character, not a refusal.
            const quint64 belowBlank = (word - 0x2020202020202020ULL) & ~word & high;
            if ((word & high) != 0 || belowBlank != 0)
                break;
            at += 8;
        }
        if (at == end)
            break;
        const unsigned char c = *at;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n')
                return false;
            ++at;
            continue;
        }
        // The lead byte gives the number of continuation bytes, the first bits of the code and the
        // least code that needs this length. The last rules out overlong forms: C0 80 decodes to
        // 0, below 0x80, and is refused.
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - at <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((at[i] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (at[i] & 0x3F);
        }
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || !isXmlCharacter(code))
            return false;
        at += extra + 1;
    }
    return true;
}

// At "&": the character a predefined or character reference stands for,
// and *next past its ";". False for anything else.
bool readReference(const char *at, const char *end, char32_t *code, const char **next)
{
    // The search covers 16 bytes, semicolon included, so a stray & in a long text costs little and
    // a number padded with many zeros is refused.
    const char *semicolon = static_cast<const char *>(std::memchr(at, ';', std::min<qsizetype>(end - at, 16)));
    if (!semicolon)
        return false;
    const QLatin1String name(at + 1, semicolon);
    *next = semicolon + 1;
    if (name == QLatin1String("lt"))
        *code = '<';
    else if (name == QLatin1String("gt"))
        *code = '>';
    else if (name == QLatin1String("amp"))
        *code = '&';
    else if (name == QLatin1String("quot"))
        *code = '"';
    else if (name == QLatin1String("apos"))
        *code = '\'';
    else if (name.size() < 2 || name.front() != QLatin1Char('#'))
        return false;
    else {
        // Both bases share the loop: &#x41; gives 4, then 4 * 16 + 1 = 65, the letter A.
        const bool hex = name.at(1) == QLatin1Char('x');
        const QLatin1String digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return false;
        char32_t value = 0;
        for (const char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(d);
            // Tested after each digit, so value is at most 0x10FFFF before the next multiplication
            // and cannot overflow.
            if (value > 0x10FFFF)
                return false;
        }
        // 0 and surrogates such as 0xD800 are within the range but are not XML characters.
        if (!isXmlCharacter(value))
            return false;
        *code = value;
    }
    return true;
}

// Looks for ]]>, which XML does not allow in plain text; a lone ] is passed over.
bool hasSectionEnd(const char *begin, const char *end)
{
    for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, ']', end - at))) != nullptr; ++at) {
        if (end - at >= 3 && at[1] == ']' && at[2] == '>')
            return true;
    }
    return false;
}

} // namespace

// m_at and m_end point into the buffer of bytes, as do the names and values taken later, so that
// buffer must stay unchanged while the reader is in use. The encoding is checked first because no
// later step looks for broken UTF-8.
PlainXml::PlainXml(const QByteArray &bytes, int maxDepth)
    : m_at(bytes.constData()),
      m_end(bytes.constData() + bytes.size()),
      m_maxDepth(maxDepth)
{
    if (!isPlainUtf8(bytes) || (m_end - m_at >= 6 && std::memcmp(m_at, "<?xml", 5) == 0 && !readDeclaration()))
        giveUp();
}

// Ends the reading for good, since readNext() does nothing more once the token is EndDocument. It
// stands for undecided, not for malformed.
PlainXml::TokenType PlainXml::giveUp()
{
    m_unsure = true;
    m_name = QLatin1String();
    m_emptyElement = false;
    return m_token = EndDocument;
}

// Reports start and end tags; text between them is checked and passed over, and readElementText()
// fetches it when wanted. Comments, CDATA and processing instructions begin with <! or <?, which
// readName() refuses, so they end in giveUp().
PlainXml::TokenType PlainXml::readNext()
{
    if (m_token == EndDocument)
        return m_token;
    // An empty element such as <a/> has had its start reported by the call before; this one
    // reports the end without moving m_at.
    if (m_emptyElement) {
        m_emptyElement = false;
        m_name = m_open.last();
        m_open.removeLast();
        return m_token = EndElement;
    }
    const char *tag = static_cast<const char *>(std::memchr(m_at, '<', m_end - m_at));
    const char *textEnd = tag ? tag : m_end;
    if (textEnd == m_at) {
        // most elements follow each other without a blank
    } else if (m_open.isEmpty()) {
        for (const char *at = m_at; at < textEnd; ++at) {
            if (!isSpace(*at))
                return giveUp();
        }
    } else if (!checkText(m_at, textEnd)) {
        return giveUp();
    }
    m_at = textEnd;
    // Running out of tags is a proper end only when the root was seen and every element is closed.
    if (!tag)
        return m_open.isEmpty() && m_rootSeen ? m_token = EndDocument : giveUp();
    if (++m_at == m_end)
        return giveUp();
    if (*m_at != '/')
        return readStartTag() ? m_token = StartElement : giveUp();
    ++m_at;
    // The end tag can only name the open element.
    if (m_open.isEmpty())
        return giveUp();
    const QLatin1String name = m_open.last();
    // At least one byte must follow the name. A longer name fails further down: with a open, </ab>
    // matches the a and then finds b instead of >.
    if (m_end - m_at <= name.size() || std::memcmp(m_at, name.data(), name.size()) != 0)
        return giveUp();
    m_at += name.size();
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
    if (m_at == m_end || *m_at != '>')
        return giveUp();
    ++m_at;
    m_open.removeLast();
    m_name = name;
    return m_token = EndElement;
}

bool PlainXml::readStartTag()
{
    const bool root = !m_rootSeen;
    if (m_open.isEmpty() && !root)
        return false; // a second root element
    QLatin1String name;
    bool prefixed = false;
    if (!readName(&name, &prefixed) || prefixed || !readAttributes(m_end, false))
        return false;
    // Namespaces change no local name here as long as every prefix is
    // declared by the root; a pair of prefixed attributes might be one
    // name twice, which only the namespaces' values would tell.
    if (m_prefixedAttribute && !checkPrefixes(root))
        return false;
    // With a limit of 1 the root alone is allowed.
    if (m_open.size() >= m_maxDepth)
        return false;
    // Pushed even when the element is empty, because readNext() pops it with the end it reports.
    m_open.append(name);
    m_name = name;
    m_rootSeen = true;
    return true;
}

// Works in two passes, since an attribute such as r:id may stand before the xmlns:r that declares
// its prefix.
bool PlainXml::checkPrefixes(bool root)
{
    const auto declares = [](const Attribute &attribute) { return attribute.name.startsWith(QLatin1String("xmlns:")); };
    for (int i = 0; i < m_attributeCount; ++i) {
        if (!m_attributes[i].prefixed || !declares(m_attributes[i]))
            continue;
        const QLatin1String prefix = m_attributes[i].name.mid(6);
        // m_prefixes knows no scopes: a prefix collected at the root holds for the whole document,
        // so a declaration further down is refused.
        if (!root || m_attributes[i].size == 0 || prefix == QLatin1String("xml") || prefix == QLatin1String("xmlns"))
            return false;
        m_prefixes.append(prefix);
    }
    const auto localName = [](QLatin1String name) { return name.mid(name.indexOf(QLatin1Char(':')) + 1); };
    for (int i = 0; i < m_attributeCount; ++i) {
        if (!m_attributes[i].prefixed || declares(m_attributes[i]))
            continue;
        const QLatin1String name = m_attributes[i].name;
        const QLatin1String prefix = name.left(name.indexOf(QLatin1Char(':')));
        // The prefix xml is bound by the standard and needs no declaration.
        if (prefix != QLatin1String("xml") && !m_prefixes.contains(prefix))
            return false;
        // Two prefixes may stand for one namespace, which would make two
        // attributes of one local name one attribute twice.
        for (int j = 0; j < i; ++j) {
            // The namespaces are not compared, so r:id next to x:id is refused even where they
            // differ.
            if (m_attributes[j].prefixed && !declares(m_attributes[j])
                && localName(m_attributes[j].name) == localName(name))
                return false;
        }
    }
    return true;
}

// Accepts version, then optionally encoding, then optionally standalone. i moves past each one
// found in its place, so a wrong order or an unknown name leaves it short of count and the last
// test fails.
bool PlainXml::readDeclaration()
{
    m_at += 5; // "<?xml"
    if (!readAttributes(m_end, true))
        return false;
    const int count = m_attributeCount;
    int i = 0;
    const auto value = [&](int index) { return QLatin1String(m_attributes[index].value, m_attributes[index].size); };
    if (i == count || m_attributes[i].name != QLatin1String("version") || value(i) != QLatin1String("1.0"))
        return false;
    ++i;
    if (i < count && m_attributes[i].name == QLatin1String("encoding")) {
        if (value(i).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
            return false;
        ++i;
    }
    if (i < count && m_attributes[i].name == QLatin1String("standalone")) {
        if (value(i) != QLatin1String("yes") && value(i) != QLatin1String("no"))
            return false;
        ++i;
    }
    // Otherwise attribute() would find the declaration's values before the first element is read.
    m_attributeCount = 0;
    return i == count;
}

// Reads a name with at most one colon and leaves m_at on the byte after it. For a:b:c the loop
// stops at the second colon, which is no NameEnd, so the name is refused.
bool PlainXml::readName(QLatin1String *name, bool *prefixed)
{
    const char *start = m_at;
    if (m_at == m_end || !isA(*m_at, NameStart))
        return false;
    bool colon = false;
    for (++m_at; m_at < m_end; ++m_at) {
        if (isA(*m_at, NameChar))
            continue;
        if (*m_at != ':' || colon || m_at + 1 == m_end || !isA(m_at[1], NameStart))
            break;
        colon = true;
    }
    // A name of other letters is the parser's to judge.
    if (m_at == m_end || !isA(*m_at, NameEnd))
        return false;
    *name = QLatin1String(start, m_at);
    *prefixed = colon;
    return true;
}

// Reads through the closing > or />, or ?> for a declaration, and fills m_attributes from scratch.
// The entries last until the next start tag is read.
bool PlainXml::readAttributes(const char *end, bool declaration)
{
    m_attributeCount = 0;
    m_prefixedAttribute = false;
    for (;;) {
        const char *before = m_at;
        while (m_at < end && isSpace(*m_at))
            ++m_at;
        // The two-byte endings are read below without another check, so two bytes must be left; a
        // lone > is the one ending that may be the last byte.
        if (end - m_at < 2 && !(m_at < end && *m_at == '>' && !declaration))
            return false;
        if (declaration && m_at[0] == '?') {
            m_at += 2;
            return m_at[-1] == '>';
        }
        if (!declaration && m_at[0] == '>') {
            ++m_at;
            m_emptyElement = false;
            return true;
        }
        if (!declaration && m_at[0] == '/') {
            m_at += 2;
            m_emptyElement = true;
            return m_at[-1] == '>';
        }
        if (m_at == before) // attributes are set apart by blanks
            return false;
        QLatin1String name;
        bool prefixed = false;
        if (!readName(&name, &prefixed))
            return false;
        m_prefixedAttribute = m_prefixedAttribute || prefixed;
        while (m_at < end && isSpace(*m_at))
            ++m_at;
        if (m_at == end || *m_at != '=')
            return false;
        ++m_at;
        while (m_at < end && isSpace(*m_at))
            ++m_at;
        if (m_at == end || (*m_at != '"' && *m_at != '\''))
            return false;
        const char quote = *m_at++;
        const char *valueEnd = m_at;
        bool reference = false;
        for (; valueEnd < end && *valueEnd != quote; ++valueEnd) {
            if (*valueEnd == '<')
                return false;
            reference = reference || *valueEnd == '&';
        }
        if (valueEnd == end)
            return false;
        // References are checked here but not resolved; attribute() gives up if it is asked for a
        // value that holds one.
        for (const char *at = m_at;
             reference && (at = static_cast<const char *>(std::memchr(at, '&', valueEnd - at))) != nullptr;) {
            char32_t code = 0;
            if (!readReference(at, valueEnd, &code, &at))
                return false;
        }
        for (int i = 0; i < m_attributeCount; ++i) {
            if (same(m_attributes[i].name, name))
                return false;
        }
        // The limit also bounds the search for duplicates above, which compares each new name with
        // those before it.
        if (m_attributeCount == kMaxAttributes)
            return false;
        m_attributes[m_attributeCount++] = { name, m_at, int(valueEnd - m_at), prefixed };
        m_at = valueEnd + 1;
    }
}

// Covers text that is not asked for, so a bad reference or ]]> is caught in skipped elements as
// well.
bool PlainXml::checkText(const char *begin, const char *end)
{
    for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, '&', end - at))) != nullptr;) {
        char32_t code = 0;
        if (!readReference(at, end, &code, &at))
            return false;
    }
    return !hasSectionEnd(begin, end);
}

// Converts the stretches between references and puts each reference's character in its place:
// a&lt;b gives a, then <, then b. *text is set on success only.
bool PlainXml::decode(const char *begin, const char *end, QString *text)
{
    const char *amp = static_cast<const char *>(std::memchr(begin, '&', end - begin));
    if (!amp) {
        *text = QString::fromUtf8(begin, end - begin);
        return true;
    }
    QString result;
    // Enough without growing: neither a UTF-8 sequence nor a reference has fewer bytes than the
    // UTF-16 units it turns into.
    result.reserve(end - begin);
    const char *run = begin;
    for (const char *at = amp; at; at = static_cast<const char *>(std::memchr(run, '&', end - run))) {
        result += QString::fromUtf8(run, at - run);
        char32_t code = 0;
        if (!readReference(at, end, &code, &run))
            return false;
        // Codes from 0x10000 on take two units: &#x1F600; becomes D83D DE00.
        if (QChar::requiresSurrogates(code)) {
            result += QChar(QChar::highSurrogate(code));
            result += QChar(QChar::lowSurrogate(code));
        } else {
            result += QChar(char16_t(code));
        }
    }
    result += QString::fromUtf8(run, end - run);
    *text = result;
    return true;
}

// Finds an attribute by its name as written, prefix included. A null result means that it is
// absent or that the reader gave up. Bytes above ASCII are refused because the returned view would
// show UTF-8 as Latin-1. A value that is not asked for does not stop the reader.
QLatin1String PlainXml::attribute(QLatin1String name)
{
    for (int i = 0; i < m_attributeCount; ++i) {
        const Attribute &attribute = m_attributes[i];
        if (!same(attribute.name, name))
            continue;
        for (int i = 0; i < attribute.size; ++i) {
            const char c = attribute.value[i];
            // The parser would resolve a reference and turn a blank into a space.
            if (c == '&' || c == '\t' || c == '\n' || (c & 0x80) != 0) {
                giveUp();
                return QLatin1String();
            }
        }
        return QLatin1String(attribute.value, attribute.size);
    }
    return QLatin1String();
}

// Has to be called on a StartElement; on success the token is then the matching EndElement. An
// empty string can also mean giving up, which m_unsure tells apart.
QString PlainXml::readElementText()
{
    if (m_token != StartElement) {
        giveUp();
        return QString();
    }
    if (m_emptyElement) {
        readNext();
        return QString();
    }
    // One pass over the text for its end and what needs a closer look.
    const char *tag = m_at;
    bool special = false;
    bool ascii = true;
    for (; tag < m_end && *tag != '<'; ++tag) {
        // A ] may begin ]]>, so it takes the slower path too.
        special = special || *tag == '&' || *tag == ']';
        ascii = ascii && (*tag & 0x80) == 0;
    }
    QString text;
    // An element, a comment or CDATA inside is the parser's to judge.
    if (tag == m_end || tag + 1 == m_end || tag[1] != '/') {
        giveUp();
        return QString();
    }
    if (!special) {
        text = ascii ? QString::fromLatin1(m_at, tag - m_at) : QString::fromUtf8(m_at, tag - m_at);
    } else if (hasSectionEnd(m_at, tag) || !decode(m_at, tag, &text)) {
        giveUp();
        return QString();
    }
    // With the text behind it, readNext() goes straight to the end tag and does not check the text
    // a second time.
    m_at = tag;
    return readNext() == EndElement ? text : QString();
}

void PlainXml::skipCurrentElement()
{
    // Starts at 1 for the element whose start was just read. An empty element yields both tokens
    // and so balances itself. Without atEnd() the loop would not end after giveUp(), as readNext()
    // then keeps returning EndDocument.
    for (int open = 1; open > 0 && !atEnd();) {
        readNext();
        if (isStartElement())
            ++open;
        else if (isEndElement())
            --open;
    }
}
