// The workbook's own XML reader against Qt's: whatever part the plain reader
// reads to its end without giving up, QXmlStreamReader must read without an
// error and see the same elements, "r" attributes and texts of <t> and <v>.
// A part it gives up on is read by the parser anyway, so only what it takes
// on has to be right.

#include "fuzzsupport.h"

#include "core/xlsx/plainxml.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

QString attributeOf(PlainXml &xml)
{
    return xml.attribute(QLatin1String("r"));
}

QString attributeOf(QXmlStreamReader &xml)
{
    return xml.attributes().value(QLatin1String("r")).toString();
}

template <class Xml>
QStringList trace(Xml &xml)
{
    QStringList seen;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            seen.append(QStringLiteral("<") + name + QStringLiteral(" r=") + attributeOf(xml));
            if (name == QLatin1String("t") || name == QLatin1String("v"))
                seen.append(QStringLiteral("text ") + xml.readElementText());
        } else if (xml.isEndElement()) {
            seen.append(QStringLiteral("</") + xml.name().toString());
        }
    }
    return seen;
}

// The depth the workbook reader allows is far more than an input here
// reaches; a small one lets the fuzzer meet the limit too.
constexpr int kDepth = 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    PlainXml plain(bytes, kDepth);
    const QStringList plainTrace = trace(plain);
    if (plain.unsure())
        return 0;
    QXmlStreamReader parser(bytes);
    const QStringList parserTrace = trace(parser);
    FUZZ_CHECK(!parser.hasError(), parser.errorString());
    FUZZ_CHECK(plainTrace == parserTrace,
               plainTrace.join(QLatin1Char('|')) + QStringLiteral(" / ") + parserTrace.join(QLatin1Char('|')));
    return 0;
}
