/*
 * Checks the text layer below the CSV import and export: composing records into separated text,
 * parsing them back, and finding out the separator and encoding from the content. Everything runs
 * on strings and bytes in memory; the file name given to parse serves as the start of its error
 * messages.
 */
#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/csv/csvtext.h"

#include <gtest/gtest.h>

namespace {

// For well-formed text only, as a parse error fails the test. The unclosed quote test calls parse
// itself.
QVector<CsvText::Record> parsed(const QString &text, QChar separator = QLatin1Char(';'))
{
    QVector<CsvText::Record> records;
    QString error;
    EXPECT_TRUE(CsvText::parse(text, separator, QStringLiteral("t.csv"), &records, &error)) << error.toStdString();
    return records;
}

// Fields that need quoting, and fields that must come back exactly as they are.
TEST(CsvText, ComposedFieldsParseBackUnchanged)
{
    // The last record ends in three empty fields, which must come back too, so that its length
    // stays 4.
    const QVector<QStringList> records = {
        { u("Контакт"), u("Сигнал"), QString(), u("Комментарий") },
        { u("a;b"), u("he said \"hi\""), u("two\r\nlines"), u("lf\nonly") },
        { u("   "), u(" lead"), u("trail "), u("\"") },
        { u("plain"), QString(), QString(), QString() },
    };
    for (const QChar separator : { QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t') }) {
        SCOPED_TRACE(separator.toLatin1());
        const QString text = CsvText::compose(records, separator);
        const QVector<CsvText::Record> back = parsed(text, separator);
        ASSERT_EQ(back.size(), records.size());
        for (int i = 0; i < records.size(); ++i)
            EXPECT_EQ(back.at(i).fields, records.at(i)) << i;
    }
}

TEST(CsvText, QuotesOnlyWhereNeeded)
{
    // What needs quotes depends on the separator: with ";" the field "a,b" stays bare. A quote
    // inside a field is doubled and the field enclosed.
    EXPECT_EQ(CsvText::compose({ { u("1"), u("a;b"), u("a,b"), u("x\"y") } }, QLatin1Char(';')),
              u("1;\"a;b\";a,b;\"x\"\"y\"\r\n"));
}

TEST(CsvText, RecordsKnowTheirLinesAndBlankLinesAreSkipped)
{
    const QVector<CsvText::Record> records = parsed(u("h1;h2\r\n\r\n1;\"multi\nline\"\r\n2;x\n;\r3;\"\"\"q\"\"\"tail"));
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records.at(1).line, 3);
    EXPECT_EQ(records.at(1).fields, QStringList({ u("1"), u("multi\nline") }));
    EXPECT_EQ(records.at(2).line, 5);
    // A line with just a separator is not blank: it is a record of two empty fields.
    EXPECT_EQ(records.at(3).fields, QStringList({ QString(), QString() }));
    EXPECT_EQ(records.at(4).line, 7);
    // Text after a closing quote is kept, as spreadsheet programs do.
    EXPECT_EQ(records.at(4).fields, QStringList({ u("3"), u("\"q\"tail") }));
}

TEST(CsvText, QuoteInsideAnUnquotedFieldIsText)
{
    // A quote opens a quoted field only as the field's first character.
    EXPECT_EQ(parsed(u("5\"x;y")).first().fields, QStringList({ u("5\"x"), u("y") }));
}

TEST(CsvText, UnclosedQuoteNamesTheLineItOpensOn)
{
    QVector<CsvText::Record> records;
    QString error;
    EXPECT_FALSE(CsvText::parse(u("a;b\r\n1;\"open\r\nmore"), QLatin1Char(';'), u("t.csv"), &records, &error));
    EXPECT_TRUE(error.startsWith(u("t.csv:2: "))) << error.toStdString();
}

TEST(CsvText, DetectsTheSeparatorOfTheHeaderLine)
{
    // Only the first line is counted: in the first case the four commas below do not outweigh the
    // two ";" of the header.
    const struct
    {
        const char *text;
        char separator;
    } cases[] = {
        { "a;b;c\n1,2,3,4,5", ';' },
        { "a,b,c", ',' },
        { "a\tb\tc", '\t' },
        { "\"a;b\",c", ',' }, // a quoted separator does not count
        { "single", ';' },    // none at all: the default
        { "a;b,c", ';' },     // a tie keeps ";"
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvText::detectSeparator(u(c.text)), QLatin1Char(c.separator)) << c.text;
}

TEST(CsvText, DetectsTheEncoding)
{
    const QString text = u("Контакт;Сигнал");
    const struct
    {
        QByteArray bytes;
        CsvText::Encoding encoding;
    } cases[] = {
        { TestFiles::cp1251(text), CsvText::Encoding::Cp1251 },
        { QByteArray("\xEF\xBB\xBF") + text.toUtf8(), CsvText::Encoding::Utf8Bom },
        { text.toUtf8(), CsvText::Encoding::Utf8Bom },
    };
    // The byte order mark is stripped from the text. UTF-8 without one is recognised as well and
    // reported as Utf8Bom.
    for (const auto &c : cases) {
        CsvText::Encoding detected;
        EXPECT_EQ(CsvText::decode(c.bytes, &detected), text);
        EXPECT_EQ(detected, c.encoding);
    }
    // Plain ASCII reads the same in both encodings, and Cp1251 is the answer then.
    CsvText::Encoding ascii;
    EXPECT_EQ(CsvText::decode("a;b", &ascii), u("a;b"));
    EXPECT_EQ(ascii, CsvText::Encoding::Cp1251);
}

} // namespace
