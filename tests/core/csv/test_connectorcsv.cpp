/*
 * Takes one connector of a signal table out to a CSV file and back, and checks both directions.
 * Import runs in two steps: a preview compares the text with the table and lists cell changes and
 * problems, then apply writes the changes into the table and returns how many it made. Because
 * time can pass between the steps, a change whose pin was edited meanwhile is left out. The tests
 * share one small board, filled with a few texts before each of them.
 */
#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/csv/csvexport.h"
#include "core/csv/csvimport.h"
#include "core/doc/signaltable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Pin pin(const char *label, int byteNo, int bitNo, const char *signal = "")
{
    Pin p;
    p.pinLabel = u(label);
    p.byteNo = byteNo;
    p.bitNo = bitNo;
    p.signal = u(signal);
    return p;
}

// X1: two normal pins, "+24V", an information pin, the three-blank fixed
// pin and a normal pin labelled A1; X2: two outputs.
Board csvBoard()
{
    Board board;
    board.name = QStringLiteral("CSVB");
    board.inputCount = 8;
    board.outputCount = 8;
    Connector x1;
    x1.name = QStringLiteral("X1");
    x1.isInput = true;
    // The tests address pins by their index from 0, while files and messages use the label: label
    // "3" is pin 2, and "A1" is pin 5.
    x1.pins = { pin("1", 0, 0),
                pin("2", 0, 1),
                pin("3", -2, 1024, "+24V"),
                pin("4", 1024, 1024, "*"),
                pin("5", -6, 1024, "   "),
                pin("A1", 0, 2) };
    Connector x2;
    x2.name = QStringLiteral("X2");
    x2.pins = { pin("1", 0, 0), pin("2", 0, 1) };
    board.connectors = { x1, x2 };
    return board;
}

class ConnectorCsvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_board = csvBoard();
        // The table is built from the address of m_board, so the board must be filled first. Being
        // declared before m_table, it is also destroyed after it.
        m_table.buildFromBoard(&m_board);
        m_table.setSignal(0, 0, u("KN1"));
        m_table.setAuxText(0, 0, u("A1"));
        m_table.setComment(0, 0, u("кнопка"));
        m_table.setSignal(0, 1, u("KN2"));
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    CsvImportPreview previewOf(const QString &file, int connector = 0)
    {
        CsvImportPreview preview;
        QString error;
        // An ASSERT cannot be used in a function that returns a value, so after a failure the test
        // goes on with whatever the preview holds.
        EXPECT_TRUE(CsvImport::preview(file, m_table, connector, &preview, &error)) << error.toStdString();
        return preview;
    }

    QTemporaryDir m_dir;
    Board m_board;
    SignalTable m_table;
};

// Texts that need quoting and texts at the edge of what the file can hold
// survive the trip through every separator and both encodings.
TEST_F(ConnectorCsvTest, ExportedFileImportsWithoutChanges)
{
    // Holds both a separator and quotes, so the field must be quoted and its inner quotes doubled.
    m_table.setSignal(0, 1, u("Дверь; \"Д1\""));
    m_table.setAuxText(0, 2, u(" с пробелом"));
    // "@" is allowed in a comment, while the spreadsheet test below shows it refused in a signal.
    m_table.setComment(0, 5, u("коммент, с @ и ;"));
    const struct
    {
        const char *separator;
        CsvText::Encoding encoding;
    } cases[] = {
        { ";", CsvText::Encoding::Cp1251 },
        { ";", CsvText::Encoding::Utf8Bom },
        { ",", CsvText::Encoding::Cp1251 },
        { "\t", CsvText::Encoding::Utf8Bom },
    };
    // The preview is told neither separator nor encoding and must find both in the file. No case
    // changes the table, so the next one starts from the same texts.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.separator);
        CsvExport::Options options;
        options.separator = QLatin1Char(c.separator[0]);
        options.encoding = c.encoding;
        QString error;
        ASSERT_TRUE(CsvExport::write(path("out.csv"), m_table, 0, options, &error)) << error.toStdString();
        const CsvImportPreview preview = previewOf(path("out.csv"));
        EXPECT_EQ(preview.encoding, c.encoding);
        EXPECT_EQ(preview.separator, options.separator);
        EXPECT_TRUE(preview.changes.isEmpty());
        EXPECT_EQ(preview.problems, QStringList());
        EXPECT_EQ(CsvImport::apply(&m_table, preview), 0);
    }
}

TEST_F(ConnectorCsvTest, WritesHeaderAndPinsAsASpreadsheetExpects)
{
    QString error;
    ASSERT_TRUE(CsvExport::write(path("out.csv"), m_table, 1, CsvExport::Options(), &error));
    // X2 has no texts, so each pin is its label and three empty fields. The default options give
    // ";", code page 1251 and CRLF, also after the last row.
    EXPECT_EQ(TestFiles::readBytes(path("out.csv")),
              TestFiles::cp1251(u("Контакт;Сигнал;Доп. текст;Комментарий\r\n1;;;\r\n2;;;\r\n")));
}

TEST_F(ConnectorCsvTest, TextOutsideTheCodePageFailsTheWriteAndNamesTheRow)
{
    m_table.setAuxText(0, 1, u("✓"));
    QString error;
    EXPECT_FALSE(CsvExport::write(path("out.csv"), m_table, 0, CsvExport::Options(), &error));
    EXPECT_TRUE(error.startsWith(path("out.csv") + u(":3: "))) << error.toStdString();
    // A failed write must not leave a partial file behind.
    EXPECT_FALSE(QFile::exists(path("out.csv")));
}

// spreadsheet.csv is what a spreadsheet program writes after editing an
// export of X1: code page 1251, ";", quoted fields, a line break inside a
// cell, a blank row at the end.
TEST_F(ConnectorCsvTest, SpreadsheetFileImportsAsItsPreviewSays)
{
    // A refused row leaves its pin alone: its empty comment must not wipe this one.
    m_table.setComment(0, 5, u("старый"));
    const QString file = TestFiles::dataPath("csv/spreadsheet.csv");
    const CsvImportPreview preview = previewOf(file);
    EXPECT_EQ(preview.encoding, CsvText::Encoding::Cp1251);

    QStringList changes;
    for (const CsvCellChange &change : preview.changes)
        changes << QStringLiteral("%1 %2 %3 [%4] -> [%5]")
                           .arg(change.line)
                           .arg(change.pinLabel)
                           .arg(change.column)
                           .arg(change.oldText, change.newText);
    EXPECT_EQ(changes, QStringList({ u("2 1 3 [кнопка] -> [кнопка; пуск]"), u("5 3 2 [] -> [Х]") }));

    const QString at = file + QLatin1Char(':');
    EXPECT_EQ(preview.problems,
              QStringList({ at
                                    + u("3: контакт 2, столбец \"Комментарий\": Перевод строки не может стоять в "
                                        "комментарии. "
                                        "Строка не применена."),
                            at
                                    + u("7: контакт 5, столбец \"Сигнал\": сигнал постоянной цепи не меняется. "
                                        "Строка не применена."),
                            at
                                    + u("8: контакт A1, столбец \"Сигнал\": Символ \"@\" разделяет поля файла сигналов "
                                        "и не может стоять в сигнале или тексте. Строка не применена."),
                            at + u("9: контакт \"3\" встречается чаще, чем в разъёме X1"),
                            at + u("10: контакта \"9\" нет в разъёме X1") }));

    EXPECT_EQ(CsvImport::apply(&m_table, preview), 2);
    EXPECT_EQ(m_table.pin(0, 0).comment, u("кнопка; пуск"));
    // One bad cell refuses its whole row, so pin 2 keeps both its signal and its empty comment.
    EXPECT_EQ(m_table.pin(0, 1).signal, u("KN2"));
    EXPECT_EQ(m_table.pin(0, 1).comment, QString());
    EXPECT_EQ(m_table.pin(0, 5).comment, u("старый"));
    EXPECT_EQ(m_table.pin(0, 2).signal, u("+24V"));
    // On a fixed circuit only the signal is locked; its additional text can still be changed by an
    // import.
    EXPECT_EQ(m_table.pin(0, 2).auxText, u("Х"));
    EXPECT_EQ(m_table.pin(0, 4).signal, u("   "));
    EXPECT_EQ(m_table.pin(0, 5).signal, QString());
}

TEST_F(ConnectorCsvTest, ColumnsAreFoundByNameAndMissingOnesChangeNothing)
{
    QFile file(path("in.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header is matched without regard to case or surrounding blanks, and the unknown first
    // column is ignored. The second row ends before the signal column, which must not wipe KN1
    // from pin 1.
    file.write(QByteArray("\xEF\xBB\xBF") + u("Лишний, КОНТАКТ ,сигнал\r\nx,2,NEW2\r\ny,1\r\n").toUtf8());
    file.close();
    const CsvImportPreview preview = previewOf(path("in.csv"));
    EXPECT_EQ(preview.separator, QLatin1Char(','));
    ASSERT_EQ(preview.changes.size(), 1);
    // An index, not a label: the file's pin "2" is pin 1 of the connector.
    EXPECT_EQ(preview.changes.first().pin, 1);
    EXPECT_EQ(preview.changes.first().newText, u("NEW2"));
    EXPECT_TRUE(preview.problems.isEmpty());
}

TEST_F(ConnectorCsvTest, ChangeMadeStaleByAnEditIsNotApplied)
{
    CsvImportPreview preview;
    QString error;
    ASSERT_TRUE(
            CsvImport::previewText(u("Контакт;Сигнал\n1;NEW1\n2;NEW2\n"), u("t.csv"), m_table, 0, &preview, &error));
    ASSERT_EQ(preview.changes.size(), 2);
    // The preview was made while this pin held KN2. Now that the text differs, apply must keep the
    // edit, and it counts only the change of pin "1".
    m_table.setSignal(0, 1, u("edited meanwhile"));
    EXPECT_EQ(CsvImport::apply(&m_table, preview), 1);
    EXPECT_EQ(m_table.pin(0, 0).signal, u("NEW1"));
    EXPECT_EQ(m_table.pin(0, 1).signal, u("edited meanwhile"));
}

TEST_F(ConnectorCsvTest, UnusableFilesAreRefusedWithTheirName)
{
    const struct
    {
        const char *text;
        const char *errorStart;
    } cases[] = {
        { "Сигнал;Комментарий\n1;X\n", "t.csv:1: " },
        { "", "t.csv:1: " },
        { "Контакт;Сигнал\n1;\"X\n", "t.csv:2: " },
    };
    for (const auto &c : cases) {
        CsvImportPreview preview;
        // A marker value: the call is for connector 0, so 7 survives only if a refused file leaves
        // the caller's preview untouched.
        preview.connector = 7;
        QString error;
        EXPECT_FALSE(CsvImport::previewText(u(c.text), u("t.csv"), m_table, 0, &preview, &error)) << c.text;
        EXPECT_TRUE(error.startsWith(u(c.errorStart))) << error.toStdString();
        EXPECT_EQ(preview.connector, 7); // left alone
    }
    CsvImportPreview preview;
    QString error;
    EXPECT_FALSE(CsvImport::preview(path("none.csv"), m_table, 0, &preview, &error));
    // With no text to point into, the error is only required to contain the path, not a line
    // number.
    EXPECT_TRUE(error.contains(path("none.csv")));
}

} // namespace
