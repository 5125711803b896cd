/*
 * Exports single board documents into an IniFile in memory and checks the type, driver and bit
 * entries that result, without a project or a table on disk. Each test passes a document, its
 * placement and a CAN number to exportBoardToBtb(), together with a scripted prompt that answers
 * for existing signals and a list that gathers names which cannot be written. Several calls on one
 * IniFile stand for several boards of a table; the first of them passes true and the later ones
 * false.
 */
#include "btbtestdata.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/project/boardplacement.h"
#include "scriptedprompt.h"

#include <gtest/gtest.h>

using BtbTestData::cp1251Lines;
using BtbTestData::document;

namespace {

// The name becomes the key of the type entry and the number its first value, as in STOJK=1,0.
const BoardPlacement kRack{ "board.st", 1, "STOJK" };

// Encoding can fail, and the error text then goes into the test's output beside the difference in
// bytes.
QByteArray bytesOf(const IniFile &ini)
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(ini.toBytes(&bytes, &error)) << error.toStdString();
    return bytes;
}

// The head of a table begun from nothing, expected ahead of the board's own sections.
const QStringList kTavrimore = { "[Tavrimore]", QString::fromUtf8("Ident=Таблица драйверов и битов"), "Version=4",
                                 "Read Driver Type=1" };

// DI16 of boards.pl: X1 pin 1 is byte 0 bit 0, pin 2 byte 1 bit 2, pin 3
// byte 0 bit 1, pin 4 fixed, pin 5 information-only, pin 6 byte 0 bit 3.
std::unique_ptr<SignalTable> exampleBoard()
{
    // Row 0 is pin 1 and row 1 is pin 2, so the first name gets bit 0 and Door bit 1 * 8 + 2 = 10.
    // The leading blank is there to be trimmed.
    return document("DI16", 768, { " X ref", "Door" }, { "switch" });
}

} // namespace

TEST(exportBoardToBtb, WritesTheRackBoardOfTheExampleExactly)
{
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    exportBoardToBtb(*exampleBoard(), kRack, 0, true, ini, prompt, &unwritable);
    EXPECT_EQ(bytesOf(ini),
              cp1251Lines(kTavrimore
                          + QStringList{ "[Type driver]", "STOJK=1,0", "[Drivers]", "In_DI16=STOJK,0,768,16,0",
                                         "[Bits]", "X_ref=In_DI16,0,switch", "Door=In_DI16,10," }));
    EXPECT_TRUE(prompt.questions.isEmpty());
    EXPECT_TRUE(unwritable.isEmpty());
}

TEST(exportBoardToBtb, ACanBoardIsTypedByItsNumberAndAddressedByIt)
{
    auto board = exampleBoard();
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    // The number 2 is used twice: in the type name CAN2 and as the address, in place of the
    // document's 768. The 7 comes from the placement.
    exportBoardToBtb(*board, BoardPlacement{ "di16.st", 7, "CAN" }, 2, true, ini, prompt, &unwritable);
    EXPECT_EQ(bytesOf(ini),
              cp1251Lines(kTavrimore
                          + QStringList{ "[Type driver]", "CAN2=7,0", "[Drivers]", "In_DI16=CAN2,0,2,16,0", "[Bits]",
                                         "X_ref=In_DI16,0,switch", "Door=In_DI16,10," }));
}

TEST(exportBoardToBtb, TwoBoardsOfOneTypeGetSuffixedDriversAndABoardWithoutInputsNoInputDriver)
{
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    exportBoardToBtb(*document("DI16", 0, { "A" }), kRack, 0, true, ini, prompt, &unwritable);
    // With false the entries of the board before stay, so this DI16 finds In_DI16 taken and gets a
    // suffix. The type STOJK is shared and has a single entry.
    exportBoardToBtb(*document("DI16", 0x310, { "B" }), kRack, 0, false, ini, prompt, &unwritable);
    exportBoardToBtb(*document("DO8", 0x320, { "Lamp" }), kRack, 0, false, ini, prompt, &unwritable);
    EXPECT_EQ(ini.keys("Type driver"), QStringList{ "STOJK" });
    EXPECT_EQ(ini.keys("Drivers"), QStringList({ "In_DI16", "In_DI16_1", "Out_DO8" }));
    EXPECT_EQ(ini.value("Drivers", "In_DI16"), "STOJK,0,0,16,0");
    // 784 is 0x310, and 800 in the next line is 0x320. DO8 has outputs alone, hence the 1 and no
    // In_DO8.
    EXPECT_EQ(ini.value("Drivers", "In_DI16_1"), "STOJK,0,784,16,0");
    EXPECT_EQ(ini.value("Drivers", "Out_DO8"), "STOJK,1,800,8,0");
    EXPECT_EQ(ini.value("Bits", "A"), "In_DI16,0,");
    EXPECT_EQ(ini.value("Bits", "B"), "In_DI16_1,0,");
    EXPECT_EQ(ini.value("Bits", "Lamp"), "Out_DO8,0,");
}

TEST(exportBoardToBtb, NamesAreTrimmedAndOnlyNamedNormalPinsAreWritten)
{
    // Pins 4 and 5 are the fixed and the information-only pin.
    auto board = document("DI16", 0, { "\t X  ref \x01", "   ", "", "+24V", "Info", "Last" });
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    exportBoardToBtb(*board, kRack, 0, true, ini, prompt, &unwritable);
    // Blanks and control characters go at both ends, and each inner blank becomes an underscore,
    // so two of them give X__ref. A name of blanks counts as no name. The texts for pins 4 and 5
    // yield no bit, whatever they say.
    EXPECT_EQ(ini.keys("Bits"), QStringList({ "X__ref", "Last" }));
    EXPECT_EQ(ini.value("Bits", "Last"), "In_DI16,3,");
}

TEST(exportBoardToBtb, AnExistingSignalIsOverwrittenOnYesAndAddedUnderTheNextFreeNameOnNo)
{
    IniFile ini;
    // x_ref_1 is taken, but that must not matter: X_ref is overwritten on Yes, so no suffix is
    // looked for.
    ini.parse("[Bits]\r\nDoor=old\r\nX_ref=old\r\nx_ref_1=taken\r\n");
    ScriptedPrompt prompt;
    // The answers are used up in pin order, Yes for X_ref and No for Door.
    prompt.script({ true, false });
    QStringList unwritable;
    exportBoardToBtb(*exampleBoard(), kRack, 0, false, ini, prompt, &unwritable);
    EXPECT_EQ(prompt.questions,
              QStringList({ QString::fromUtf8("Выход \"X_ref\" существует! Изменить параметры?"),
                            QString::fromUtf8("Выход \"Door\" существует! Изменить параметры?") }));
    EXPECT_EQ(ini.value("Bits", "X_ref"), "In_DI16,0,switch");
    EXPECT_EQ(ini.value("Bits", "Door"), "old");
    EXPECT_EQ(ini.value("Bits", "Door_1"), "In_DI16,10,");
    EXPECT_EQ(ini.value("Bits", "x_ref_1"), "taken");
}

// Such a key would end the entry early, open a section or start a comment
// when the controller reads the table.
TEST(exportBoardToBtb, NamesTheControllerWouldMisreadAreReportedAndTheRestWritten)
{
    auto board = document("DI16", 0, { "A=B", "[X]", "C;D", "", "", "E\nF" });
    // A report starts with the file name, followed by the board type in brackets. The DO8 below
    // has no file name and is reported by its type alone.
    board->setFileName("/prj/di16.st");
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    exportBoardToBtb(*board, kRack, 0, true, ini, prompt, &unwritable);
    // The second call appends to the same list, so the names of both boards are reported in the
    // order of export.
    exportBoardToBtb(*document("DO8", 0, { "G]", "Ok" }), kRack, 0, false, ini, prompt, &unwritable);
    EXPECT_EQ(ini.keys("Bits"), QStringList{ "Ok" });
    EXPECT_EQ(unwritable,
              QStringList({ QString::fromUtf8("/prj/di16.st (DI16), разъём X1, контакт 1: \"A=B\""),
                            QString::fromUtf8("/prj/di16.st (DI16), разъём X1, контакт 2: \"[X]\""),
                            QString::fromUtf8("/prj/di16.st (DI16), разъём X1, контакт 3: \"C;D\""),
                            QString::fromUtf8("/prj/di16.st (DI16), разъём X1, контакт 6: \"E\\nF\""),
                            QString::fromUtf8("DO8, разъём XS1, контакт 1: \"G]\"") }));
}

// The board announces one input bit, its connector carries four.
TEST(exportBoardToBtb, EveryNormalPinIsWrittenWhateverTheBoardsBitCount)
{
    auto board = document("DI16", 0, { "A", "B", "C", "", "", "D" });
    // Lowers the input count after the pins are built. The driver entry takes this 1 as its number
    // of bits, while the bits are written from the pins.
    board->setHeader("DI16", 1, 0, 0, 0, 0);
    IniFile ini;
    ScriptedPrompt prompt;
    QStringList unwritable;
    exportBoardToBtb(*board, kRack, 0, true, ini, prompt, &unwritable);
    EXPECT_EQ(ini.value("Drivers", "In_DI16"), "STOJK,0,0,1,0");
    EXPECT_EQ(ini.keys("Bits"), QStringList({ "A", "B", "C", "D" }));
}
