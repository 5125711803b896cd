#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QVarLengthArray>

// A reader of the plain XML that spreadsheet programs write, straight over a
// part's UTF-8 bytes: elements, attributes, texts and the predefined and
// character references, several times faster than QXmlStreamReader, which
// decodes the whole part to UTF-16 and builds every token's attributes.
//
// It takes on nothing it is not sure of: a comment, CDATA, a processing
// instruction, a document type declaration, another entity, a prefixed
// element, a namespace declared below the root, a carriage return or a
// control character, bytes that are no UTF-8, an element inside a text
// element, anything malformed, or elements nested deeper than maxDepth make
// it stop (unsure() is then true and atEnd() too). Its caller then reads the
// part again with QXmlStreamReader, which reads such a part the same way or
// says what is wrong with it, so this reader never has to.
//
// The members are those of QXmlStreamReader that the workbook's reading
// uses, with the same meaning; texts between elements are skipped, not
// reported.
class PlainXml
{
public:
    enum TokenType { NoToken, StartElement, EndElement, EndDocument };

    // bytes must outlive the reader.
    PlainXml(const QByteArray &bytes, int maxDepth);

    bool atEnd() const { return m_token == EndDocument; }
    bool unsure() const { return m_unsure; }
    TokenType readNext();
    bool isStartElement() const { return m_token == StartElement; }
    bool isEndElement() const { return m_token == EndElement; }
    // The local name of the current element (names are ASCII here).
    QLatin1String name() const { return m_name; }
    // The value of the current start element's attribute with this
    // qualified name ("r", "xml:space"), empty when it has none. Values
    // are read as they stand, so one of other than ASCII characters, with a
    // reference or a blank other than a space makes the reader give up.
    QLatin1String attribute(QLatin1String name);
    // At a start element: its text, up to its end, which becomes current.
    QString readElementText();
    void skipCurrentElement();

private:
    struct Attribute
    {
        QLatin1String name;
        const char *value;
        int size;
        bool prefixed; // its name has a prefix ("xml:space")
    };

    TokenType giveUp();
    bool readStartTag();
    bool readDeclaration();
    bool checkPrefixes(bool root);
    bool readName(QLatin1String *name, bool *prefixed);
    bool readAttributes(const char *end, bool declaration);
    bool checkText(const char *begin, const char *end);
    bool decode(const char *begin, const char *end, QString *text);
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    const char *m_at;
    const char *m_end;
    int m_maxDepth;
    TokenType m_token = NoToken;
    bool m_unsure = false;
    bool m_rootSeen = false;
    bool m_emptyElement = false;      // "<x/>": its end comes next
    bool m_prefixedAttribute = false; // of the current start element
    QLatin1String m_name;
    QVarLengthArray<QLatin1String, 16> m_open; // the elements not yet ended
    // Of the current start element; one with more is the parser's to read.
    static const int kMaxAttributes = 32;
    Attribute m_attributes[kMaxAttributes];
    int m_attributeCount = 0;
    QVarLengthArray<QLatin1String, 16> m_prefixes; // declared by the root
};
