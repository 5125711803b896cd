/*
 * Checks that PlainXml either reads a document just as Qt's QXmlStreamReader does or declares
 * itself unsure. One template walks a document with either reader and turns it into a list of
 * strings, and the two lists must be equal. The attributeOf() overloads cover the one call that
 * differs between the readers, so the same walk serves both. For a case PlainXml is expected to
 * give up, the parser is not run, so such a row checks the giving up alone.
 */
#include "common/qtprint.h"
#include "core/xlsx/plainxml.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QString attributeOf(PlainXml &xml, const char *name)
{
    return xml.attribute(QLatin1String(name));
}

QString attributeOf(QXmlStreamReader &xml, const char *name)
{
    // A missing attribute yields an empty string here, so the trace does not tell it from r="".
    return xml.attributes().value(QLatin1String(name)).toString();
}

// What the workbook's reading sees of a part: elements with their "r"
// attribute, and the texts of <t> and <v>.
template <class Xml>
QStringList trace(Xml &xml)
{
    QStringList seen;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            seen.append(u("<") + name + u(" r=") + attributeOf(xml, "r"));
            // readElementText() leaves the reader on the closing tag, and the next readNext()
            // steps past it, so no "</t" is recorded. For <s><t>x</t></s> the trace is "<s r=",
            // "<t r=", "text x", "</s".
            if (name == u("t") || name == u("v"))
                seen.append(u("text ") + xml.readElementText());
        } else if (xml.isEndElement()) {
            seen.append(u("</") + xml.name().toString());
        }
    }
    return seen;
}

// The last case nests nine elements, one more than this. If the limit is raised, that case has to
// be deepened too.
const int kDepth = 8;

struct PlainCase
{
    const char *name;
    const char *xml;
    bool sure; // the plain reader reads it; else it leaves it to the parser
};

class PlainXmlCases : public ::testing::TestWithParam<PlainCase>
{ };

// Whatever the plain reader takes on, it reads as the parser does; what it
// gives up is what the parser reads otherwise or refuses.
TEST_P(PlainXmlCases, ReadsAsTheParserOrGivesUp)
{
    const PlainCase &c = GetParam();
    const QByteArray bytes(c.xml);
    PlainXml plain(bytes, kDepth);
    // The walk has to finish before unsure() is asked: a second root or a missing end tag shows up
    // only late in the text.
    const QStringList plainTrace = trace(plain);
    EXPECT_EQ(plain.unsure(), !c.sure);
    if (plain.unsure())
        return;
    QXmlStreamReader parser(bytes);
    const QStringList parserTrace = trace(parser);
    // QXmlStreamReader also reports atEnd() after an error, so without this check a trace cut
    // short could pass for the parser's full reading.
    ASSERT_FALSE(parser.hasError()) << parser.errorString().toStdString();
    EXPECT_EQ(plainTrace, parserTrace);
}

// References in attributes matter when the attribute is read: f="a&amp;b" leaves the reader sure,
// because trace() asks for "r" alone, while r="A&#49;" makes it unsure. In the texts, &#1055; must
// come out as П and &#x1F600; as a surrogate pair.
const PlainCase kPlainCases[] = {
    { "a sheet as spreadsheets write it",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>"
      "<row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> Разъём </t></is></c>"
      "<c r=\"B1\"><v>12</v></c></row><row r=\"2\"/></sheetData><hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\"/>"
      "</hyperlinks></worksheet>",
      true },
    { "a sheet as Excel saves it",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac xr\" "
      "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
      "xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\" xr:uid=\"{00000000-0001}\">"
      "<sheetData><row r=\"1\" spans=\"1:6\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c>"
      "</row></sheetData></worksheet>",
      true },
    { "references and empty elements",
      "<s><t>a&amp;b&lt;&gt;&quot;&apos;&#1055;&#x41;&#x1F600;</t><t/><v></v><c r='C3' f=\"a&amp;b\"/></s>", true },
    { "blanks around names and inside tags", "<s >\n\t<c\n r = \"A1\" ></c ><t >x</t\n></s>", true },
    { "a comment", "<s><!-- x --><t>a</t></s>", false },
    { "CDATA", "<s><t><![CDATA[a<b]]></t></s>", false },
    { "a processing instruction", "<s><?pi x?></s>", false },
    { "a document type declaration", "<!DOCTYPE s [<!ENTITY x \"y\">]><s><t>&x;</t></s>", false },
    { "an entity of its own", "<s><t>a&nbsp;b</t></s>", false },
    { "a character reference to no XML character", "<s><t>a&#0;b</t></s>", false },
    { "a carriage return", "<s>\r\n<t>a</t></s>", false },
    { "a control character", "<s><t>a\x01</t></s>", false },
    { "bytes that are no UTF-8", "<s><t>a\xff</t></s>", false },
    { "a byte order mark", "\xef\xbb\xbf<s/>", false },
    { "another encoding", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><s/>", false },
    { "a prefixed element", "<x:s xmlns:x=\"u\"><x:t>a</x:t></x:s>", false },
    { "a namespace declared below the root", "<s><c xmlns:p=\"u\" p:r=\"1\"/></s>", false },
    { "an undeclared prefix", "<s><c p:r=\"1\"/></s>", false },
    { "an attribute twice", "<s><c r=\"A1\" r=\"A2\"/></s>", false },
    { "an attribute twice by two prefixes", "<s xmlns:a=\"u\" xmlns:b=\"u\"><c a:x=\"1\" b:x=\"2\"/></s>", false },
    { "attributes not set apart", "<s><c r=\"A1\"t=\"s\"/></s>", false },
    { "a reference in a value read", "<s><c r=\"A&#49;\"/></s>", false },
    { "an element inside a text", "<s><t>a<b/>c</t></s>", false },
    { "the end of a section in a text", "<s><t>a]]>b</t></s>", false },
    { "tags that do not match", "<s><t>a</v></s>", false },
    { "a second root", "<s/><s/>", false },
    { "text outside the root", "<s/>x", false },
    { "a part that ends too soon", "<s><t>a</t>", false },
    { "an empty part", "", false },
    { "elements deeper than the limit", "<a><a><a><a><a><a><a><a><a/></a></a></a></a></a></a></a></a>", false },
};

INSTANTIATE_TEST_SUITE_P(Cases, PlainXmlCases, ::testing::ValuesIn(kPlainCases),
                         [](const ::testing::TestParamInfo<PlainCase> &info) {
                             // GoogleTest accepts ASCII letters, digits and underscores in these
                             // names and needs them unique, so case names must differ in more than
                             // punctuation.
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
