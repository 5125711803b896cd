/*
 * Runs the whole export of a project into a driver and bit table on real files in a temporary
 * folder and compares the table, questions and messages it leaves. The fixture writes the panel
 * and system files, useProject() fills the project, board documents come from memory, and run()
 * hands it all to a BtbExportRun; table() reads the result back from disk. Project, documents,
 * prompt and settings live through a whole test, so a test with several runs resets what the next
 * run must not inherit, such as recorded messages.
 */
#include "btbtestdata.h"
#include "common/memorydocuments.h"
#include "common/qtprint.h"
#include "core/book/exportsteps.h"
#include "core/btb/btbexportrun.h"
#include "core/btb/inifile.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "scriptedprompt.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using BtbTestData::cp1251Lines;
using BtbTestData::document;

namespace {

// Besides one good entry there is an empty line, a line without "=" and the name A twice. The two
// odd lines are skipped without a message. The second A makes a run ask about an existing signal
// even when the table is new, which is why A turns up in the question lists below.
const QStringList kTokarPanel = { "Start=PULT_in,3,button", "", "no equals sign", "A=x", "A=y" };
// Its one key differs from those of the lathe file, so the table shows which panel file was read.
const QStringList kBoschPanel = { "Bosch=PULT_in,1," };
const QStringList kSystem = { u("Emergency=SYS_in,0,стоп") };

class BtbCommand : public ::testing::Test
{
protected:
    // The three signal files exist and can be read when a test starts, but the table is merely
    // named. A test that needs an earlier table writes it itself.
    void SetUp() override
    {
        m_settings.lathePanelFileName = m_dir.filePath("tokar.txt");
        m_settings.boschPanelFileName = m_dir.filePath("bosch.txt");
        m_settings.sysFileName = m_dir.filePath("sys.txt");
        TestFiles::writeLines(m_settings.lathePanelFileName, kTokarPanel);
        TestFiles::writeLines(m_settings.boschPanelFileName, kBoschPanel);
        TestFiles::writeLines(m_settings.sysFileName, kSystem);
        m_btb = m_dir.filePath("machine.btb");
    }

    // Starts a new project and then sets both grids, so nothing of an earlier call's rows remains;
    // leaving out can empties the CAN grid. A row holds the board, its document file and an
    // address text.
    void useProject(Project::Kind kind, const QVector<BoardRow> &rack, const QVector<BoardRow> &can = {},
                    PanelKind panelKind = PanelKind::Lathe)
    {
        m_project.newProject(kind, SensorGroups{}, panelKind);
        m_project.setRows(Project::RackGrid, rack);
        m_project.setRows(Project::CanGrid, can);
    }

    // A new command is built per call, so changes to the settings, the project or m_btb between
    // two calls take effect. The export is skipped when start() fails, and false does not tell
    // which of the two refused; the recorded messages do.
    bool run(BtbExportRun::Mode mode)
    {
        BtbExportRun command(m_project, m_documents, m_prompt, m_settings);
        return command.start(mode) && command.run(m_btb);
    }

    // A missing table loads as an empty one and does not fail the check here, so the success of
    // the run has to be asserted before absent keys mean anything.
    IniFile table() const
    {
        IniFile ini;
        QString error;
        EXPECT_TRUE(ini.load(m_btb, &error));
        return ini;
    }

    QTemporaryDir m_dir;
    AppSettings m_settings;
    QString m_btb;
    Project m_project;
    MemoryDocuments m_documents;
    // Answers No to every question until a test puts another prompt in its place, and gathers
    // questions and messages over all runs up to then.
    ScriptedPrompt m_prompt;
};

// The questions about the six fixed entries in the order they are asked: a driver type comes
// before the two drivers that use it.
QStringList fixedQuestions()
{
    return { u("Тип драйвера SYS существует! Изменить параметры?"),
             u("Драйвер SYS_in существует! Изменить параметры?"),
             u("Драйвер SYS_out существует! Изменить параметры?"),
             u("Тип драйвера RS_PULT существует! Изменить параметры?"),
             u("Драйвер PULT_in существует! Изменить параметры?"),
             u("Драйвер PULT_out существует! Изменить параметры?") };
}

// The question about a signal from a panel or system file. The name stands without quotes here,
// while the question about a board's signal puts it in quotes, so this helper does not fit board
// signals.
QString signalQuestion(const char *name)
{
    return u("Выход ") + QString::fromLatin1(name) + u(" существует! Изменить параметры?");
}

} // namespace

TEST_F(BtbCommand, AProjectWithoutFileNamesEndsWithTheMessageOfEachCommand)
{
    const struct
    {
        BtbExportRun::Mode mode;
        const char *message;
    } cases[] = {
        { BtbExportRun::Save, "Для экспорта неоходимы имена файлов для всех плат в проекте!" },
        { BtbExportRun::Add, "Для экспорта необходимы имена файлов для всех плат в проекте!" },
    };
    for (const auto &c : cases) {
        // Exactly two messages are expected per mode, one for the row without a file and the
        // closing text of that mode, so those of the round before must go.
        m_prompt.messages.clear();
        useProject(Project::RackOnly, { { "DI16", "", "300" } });
        EXPECT_FALSE(run(c.mode));
        EXPECT_EQ(m_prompt.messages, QStringList({ u("Нет имени файла для платы DI16"), u(c.message) }));
    }
    // The refusal comes before a table file is created and before any document is asked for.
    EXPECT_FALSE(QFile::exists(m_btb));
    EXPECT_TRUE(m_documents.requested.isEmpty());
}

// The board sections are emptied before the first board; "Tavrimore" keeps
// its other keys, and every other section keeps its bytes, line ends and
// odd lines included.
TEST_F(BtbCommand, SaveReplacesTheBoardSectionsAndLeavesEverythingElseByteForByte)
{
    // Bare LF line ends, blanks around "=" and a line without "=" would all change if this section
    // were written anew. It is placed between [Drivers] and [Bits], so both neighbours have to go
    // without taking it along.
    const QByteArray untouched = TestFiles::cp1251(u("[Оси]\nX = 1 ; ось\nстрока без знака\n\n"));
    QFile file(m_btb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp1251Lines({ u("; таблица станка"), "[Tavrimore]", u("Ident=Таблица драйверов и битов"), "Version=3",
                             u("Author=Иванов"), "[Type driver]", "OLD=7,0", "[Drivers]", "In_OLD=OLD,0,1,16,0" }));
    file.write(untouched);
    // The second header differs in letter case alone; it counts as the same section and is emptied
    // too.
    file.write(cp1251Lines({ "[Bits]", "Stale=In_OLD,0,", "[bits]", "Stale2=In_OLD,1," }));
    file.close();

    // "300" in the row and 768 in the document are the same address, 3 * 256; the driver entry
    // shows it in decimal.
    useProject(Project::RackOnly, { { "DI16", "/prj/di16.st", "300" } });
    m_documents.add("/prj/di16.st", document("DI16", 768, { " X ref", "Door" }, { "switch" }));
    ASSERT_TRUE(run(BtbExportRun::Save));

    // [Tavrimore] is edited in place: Version goes from 3 to 4 and the key it lacks is added after
    // Author. The emptied sections come back at the end of the file. Door sits on byte 1, bit 2,
    // hence 1 * 8 + 2 = 10. The bits follow the order board, panel file, system file.
    const QByteArray expected =
            cp1251Lines({ u("; таблица станка"), "[Tavrimore]", u("Ident=Таблица драйверов и битов"), "Version=4",
                          u("Author=Иванов"), "Read Driver Type=1" })
            + untouched
            + cp1251Lines({ "[Type driver]", "STOJK=1,0", "SYS=0,1", "RS_PULT=4,0", "[Drivers]",
                            "In_DI16=STOJK,0,768,16,0", "SYS_in=SYS,0,0,256,0", "SYS_out=SYS,1,0,592,0",
                            "PULT_in=RS_PULT,0,4,320,4", "PULT_out=RS_PULT,1,5,64,5", "[Bits]",
                            "X_ref=In_DI16,0,switch", "Door=In_DI16,10,", "Start=PULT_in,3,button", "A=x",
                            u("Emergency=SYS_in,0,стоп") });
    // The second A is answered No, which keeps A=x and adds no A_1. A board signal answered No
    // would be stored under a suffixed name instead.
    EXPECT_EQ(TestFiles::readBytes(m_btb), expected);
    // Only the panel file's second line named A asks.
    EXPECT_EQ(m_prompt.questions, QStringList{ signalQuestion("A") });
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.messages.join('\n').toStdString();
}

TEST_F(BtbCommand, CanNumbersCountOnlyExportedCanBoardsAndAMissingFirstBoardErasesNothing)
{
    // Emptying is tied to the first row. Its document is missing here, so this old bit has to
    // survive although DO8 is exported by the same run.
    TestFiles::writeLines(m_btb, { "[Bits]", "Stale=In_OLD,0," });
    useProject(Project::RackAndCan, { { "DI16", "missing.st", "300" }, { "DO8", "do8.st", "320" } },
               { { "CAN-IO", "gone.st", "" }, { "CAN-IO", "c1.st", "" }, { "CAN-IO", "c2.st", "10" } });
    m_documents.add("do8.st", document("DO8", 0x320, { "Lamp" }));
    m_documents.add("c1.st", document("CAN-IO", 0, { "In1" }));
    m_documents.add("c2.st", document("CAN-IO", 0x10, { "In2" }));
    ASSERT_TRUE(run(BtbExportRun::Save));

    // Documents are asked for in row order, the rack before the CAN grid. A missing one is passed
    // over and does not stop the run.
    EXPECT_EQ(m_documents.requested, QStringList({ "missing.st", "do8.st", "gone.st", "c1.st", "c2.st" }));
    const IniFile ini = table();
    // The rack board is placed in the rack and keeps its address; the CAN
    // boards are numbered 1 and 2 and placed on the bus.
    EXPECT_EQ(ini.value("Type driver", "STOJK"), "1,0");
    // gone.st takes no number, so c1.st becomes CAN1 and c2.st CAN2. The number also stands as the
    // address in the driver entries below, 1 and 2, in place of the documents' 0 and 0x10.
    EXPECT_EQ(ini.value("Type driver", "CAN1"), "7,0");
    EXPECT_EQ(ini.value("Bits", "Stale"), "In_OLD,0,");
    EXPECT_EQ(ini.keys("Type driver"), QStringList({ "STOJK", "CAN1", "CAN2", "SYS", "RS_PULT" }));
    EXPECT_EQ(ini.value("Type driver", "CAN2"), "7,0");
    // 0x320 is 800 in decimal. The 1 before it goes with an output driver, where input drivers
    // have 0.
    EXPECT_EQ(ini.value("Drivers", "Out_DO8"), "STOJK,1,800,8,0");
    EXPECT_EQ(ini.value("Drivers", "In_CAN-IO"), "CAN1,0,1,8,0");
    EXPECT_EQ(ini.value("Drivers", "Out_CAN-IO"), "CAN1,1,1,8,0");
    EXPECT_EQ(ini.value("Drivers", "In_CAN-IO_1"), "CAN2,0,2,8,0");
    // Both CAN boards have the same type, so the drivers of the second one get the suffix _1 and
    // its bit has to refer to that name.
    EXPECT_EQ(ini.value("Bits", "In2"), "In_CAN-IO_1,0,");
}

TEST_F(BtbCommand, TwoRowsWithTheSameFileExportThatDocumentTwice)
{
    useProject(Project::RackOnly, { { "DI16", "di16.st", "300" }, { "DI16", "di16.st", "300" } });
    m_documents.add("di16.st", document("DI16", 768, { "A" }));
    ASSERT_TRUE(run(BtbExportRun::Save));
    const IniFile ini = table();
    // The fixed drivers follow those of the boards, so just the first two keys are compared.
    EXPECT_EQ(ini.keys("Drivers").mid(0, 2), QStringList({ "In_DI16", "In_DI16_1" }));
    // The No of the prompt leaves A on the first driver and stores the bit of the second export
    // under the next free name.
    EXPECT_EQ(ini.value("Bits", "A_1"), "In_DI16_1,0,");
    // More questions follow from the panel file, whose two A lines find the name taken by the
    // board.
    EXPECT_EQ(m_prompt.questions.first(), u("Выход \"A\" существует! Изменить параметры?"));
}

// The second run asks about both board signals, the six fixed entries and
// every panel and system signal; the answer decides every one of them.
TEST_F(BtbCommand, AddingTwiceAsksAboutEverythingAndFollowsTheAnswers)
{
    for (const bool yes : { true, false }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each answer starts without a table, so the first run of the round creates the entries
        // and the second one meets them.
        QFile::remove(m_btb);
        useProject(Project::RackOnly, { { "DI16", "di16.st", "300" } });
        m_documents.add("di16.st", document("DI16", 768, { "X ref", "Door" }, { "switch" }));
        ASSERT_TRUE(run(BtbExportRun::Add));
        IniFile changed = table();
        // The second run would write the same text for these two keys again. With other values in
        // place, an overwritten entry can be told from a kept one.
        changed.setValue("Type driver", "SYS", "9,9");
        changed.setValue("Bits", "Start", "old");
        QString error;
        ASSERT_TRUE(changed.save(m_btb, &error));

        // Sets the answer for the whole second run and drops the questions recorded in the first.
        m_prompt = ScriptedPrompt(yes);
        ASSERT_TRUE(run(BtbExportRun::Add));
        // Nothing is asked about STOJK or the board's driver: the type is used again and the
        // driver takes a free name. A is asked about twice because both panel lines find it in the
        // table.
        EXPECT_EQ(m_prompt.questions,
                  QStringList({ u("Выход \"X_ref\" существует! Изменить параметры?"),
                                u("Выход \"Door\" существует! Изменить параметры?") })
                          + fixedQuestions()
                          + QStringList({ signalQuestion("Start"), signalQuestion("A"), signalQuestion("A"),
                                          signalQuestion("Emergency") }));
        const IniFile ini = table();
        // The new driver is added with either answer, under a suffix since In_DI16 is taken.
        EXPECT_EQ(ini.value("Drivers", "In_DI16_1"), "STOJK,0,768,16,0");
        EXPECT_EQ(ini.value("Type driver", "SYS"), yes ? "0,1" : "9,9");
        EXPECT_EQ(ini.value("Bits", "Start"), yes ? "PULT_in,3,button" : "old");
        // Yes moves X_ref to the new driver and creates no suffixed name; No keeps it on In_DI16
        // and stores the new bit as X_ref_1. Door behaves alike, and a Door_1 that does not exist
        // reads as an empty value.
        EXPECT_EQ(ini.value("Bits", "X_ref"), yes ? "In_DI16_1,0,switch" : "In_DI16,0,switch");
        EXPECT_EQ(ini.hasKey("Bits", "X_ref_1"), !yes);
        EXPECT_EQ(ini.value("Bits", "Door_1"), yes ? "" : "In_DI16_1,10,");
    }
}

TEST_F(BtbCommand, ThePanelFileFollowsThePanelKind)
{
    // Kind 2 takes the Bosch file and the other four the lathe file, while the system file is read
    // with all five.
    for (const int panelKind : { 0, 1, 2, 3, 4 }) {
        SCOPED_TRACE(panelKind);
        QFile::remove(m_btb);
        useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } }, {}, PanelKind(panelKind));
        // A board without named signals is enough here: it counts as exported, so the run does not
        // fail for want of a board.
        m_documents.add("do8.st", document("DO8", 0));
        ASSERT_TRUE(run(BtbExportRun::Save));
        const IniFile ini = table();
        EXPECT_EQ(ini.hasKey("Bits", "Bosch"), panelKind == 2);
        EXPECT_EQ(ini.hasKey("Bits", "Start"), panelKind != 2);
        EXPECT_TRUE(ini.hasKey("Bits", "Emergency"));
    }
}

// Both signal files are read before anything is written: when one cannot
// be read the command fails and the table keeps every byte, its system
// bits included.
TEST_F(BtbCommand, AnUnreadableSignalFileStopsTheCommandAndLeavesTheTableAlone)
{
    // Save empties [Bits] before the first board, so these two lines would be lost if a bad signal
    // file were noticed too late.
    TestFiles::writeLines(m_btb, { "[Bits]", "SReset=SYS_in,1,", "SReady=SYS_out,2," });
    const QByteArray before = TestFiles::readBytes(m_btb);
    const QString missing = m_dir.filePath("nowhere.txt");
    const struct
    {
        // A pointer to the member that the case spoils lets one loop change different settings.
        QString AppSettings::*setting;
        QString value;
        QString named; // what the message starts with or contains
    } cases[] = {
        { &AppSettings::lathePanelFileName, missing, missing },
        { &AppSettings::sysFileName, missing, missing },
        { &AppSettings::sysFileName, "0", "SysFileName" },
        { &AppSettings::lathePanelFileName, "", "PultTokarFileName" },
        { &AppSettings::sysFileName, m_dir.path(), m_dir.path() },
    };
    // A path that cannot be read is named in the message. For "" and "0" there is no path to name,
    // so the message gives the name of the setting. The last case passes a folder where a file is
    // needed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        m_prompt = ScriptedPrompt();
        const AppSettings saved = m_settings;
        m_settings.*c.setting = c.value;
        useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } });
        m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
        EXPECT_FALSE(run(BtbExportRun::Save));
        // The next case must differ from the good settings in one member alone, so the saved copy
        // goes back right after the run.
        m_settings = saved;

        ASSERT_EQ(m_prompt.messages.size(), 1);
        EXPECT_TRUE(m_prompt.messages.first().contains(c.named)) << m_prompt.messages.first().toStdString();
        EXPECT_EQ(TestFiles::readBytes(m_btb), before);
        // A lock file left behind by a failed run could hold up the next one.
        EXPECT_FALSE(QFile::exists(m_btb + ".lock"));
    }
}

// A run in which no board of the project has a signal table would leave a
// table of fixed entries only: nothing is written and the run fails.
TEST_F(BtbCommand, ARunThatExportsNoBoardWritesNothing)
{
    // Without a table the run must not create one, and with one it must not change it. Both
    // documents are missing, which would be passed over if at least one other board were exported.
    for (const bool existing : { false, true }) {
        SCOPED_TRACE(existing);
        QFile::remove(m_btb);
        if (existing)
            TestFiles::writeLines(m_btb, { "[Bits]", "Keep=1" });
        const QByteArray before = TestFiles::readBytes(m_btb);
        m_prompt = ScriptedPrompt();
        useProject(Project::RackOnly, { { "DO8", "gone1.st", "0" }, { "DI16", "gone2.st", "0" } });
        EXPECT_FALSE(run(BtbExportRun::Add));
        EXPECT_EQ(QFile::exists(m_btb), existing);
        EXPECT_EQ(TestFiles::readBytes(m_btb), before);
        ASSERT_EQ(m_prompt.messages.size(), 1);
        EXPECT_TRUE(m_prompt.messages.first().startsWith(m_btb));
    }
}

// Control characters are refused in keys like "=" (TAB included) and in
// values (TAB allowed); a board whose name cannot make a driver takes none
// of its bits into the table.
TEST_F(BtbCommand, ControlCharactersAndUnwritableDriversAreRefusedWithTheirBits)
{
    TestFiles::writeLines(m_settings.lathePanelFileName,
                          { u("Esc\x1b=PULT_in,1,"), u("Tabbed=PULT_in,2,a\tb"), u("Bell=PULT_in,3,\x07") });
    TestFiles::writeLines(m_settings.sysFileName, { u("Nul\x01x=SYS_in,1,") });
    useProject(Project::RackOnly, { { "DI16", "di16.st", "0" }, { "B=1", "b.st", "0" } });
    // Rows 3 and 4 of X1 are fixed pins; trailing control characters are
    // trimmed like blanks.
    m_documents.add("di16.st",
                    document("DI16", 0, { u("Tab\tIn"), u("V\x0bt"), "Comment", "", "", u("Fine\x0b") },
                             { "", "", u("bad\x0c"), "", "", u("tab\tok") }));
    // Built from DI16 and renamed afterwards, so pins and bit counts stay those of a real board.
    // The new name leads to the driver key "In_B=1", which would be cut at its "=" when read back.
    auto odd = document("DI16", 0x10, { "OddBoardBit" });
    odd->setHeader("B=1", odd->inputCount(), 0, odd->outputCount(), 0, 0x10);
    // Ownership passes to the documents here, so odd must not be used after this line.
    m_documents.add("b.st", std::move(odd));
    ASSERT_TRUE(run(BtbExportRun::Save));

    ASSERT_EQ(m_prompt.messages.size(), 1);
    // Below a heading the lines follow the order of the run: boards, panel file, system file. A
    // bad key is quoted alone, a bad value from a signal file with its whole line, and control
    // characters appear as escapes. OddBoardBit has no line of its own, because the line of its
    // driver stands for the bits as well.
    const QStringList lines = m_prompt.messages.first().split('\n');
    EXPECT_EQ(lines.mid(1),
              QStringList({ u("di16.st (DI16), разъём X1, контакт 1: \"Tab\\tIn\""),
                            u("di16.st (DI16), разъём X1, контакт 2: \"V\\x0bt\""),
                            u("di16.st (DI16), разъём X1, контакт 3: \"Comment\", комментарий \"bad\\x0c\""),
                            u("b.st (B=1): драйвер \"In_B=1\" и его биты"),
                            m_settings.lathePanelFileName + ":1: \"Esc\\x1b\"",
                            m_settings.lathePanelFileName + ":3: \"Bell=PULT_in,3,\\x07\"",
                            m_settings.sysFileName + ":1: \"Nul\\x01x\"" }));
    const IniFile ini = table();
    EXPECT_EQ(ini.keys("Bits"), QStringList({ "Fine", "Tabbed" }));
    // Fine is on pin 6, byte 0 bit 3, hence the 3; the TAB in its comment is kept.
    EXPECT_EQ(ini.value("Bits", "Fine"), u("In_DI16,3,tab\tok"));
    EXPECT_FALSE(ini.keys("Drivers").join(' ').contains("B=1"));
}

// The table's lock is held from its read to its write: a run finding it
// held waits, then fails naming the lock file and its holder.
TEST_F(BtbCommand, ALockedTableFailsAfterTheWaitAndStaysAsItWas)
{
    TestFiles::writeLines(m_btb, { "[Bits]", "Keep=1" });
    const QByteArray before = TestFiles::readBytes(m_btb);
    // Takes the lock under the name the export uses, the table name plus ".lock". The holder is
    // then this very process, whose id the message has to show.
    QLockFile other(m_btb + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } });
    m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
    // Built by hand because the fixture's run() offers no place to set the wait; a wait of 50
    // keeps the test short.
    BtbExportRun command(m_project, m_documents, m_prompt, m_settings);
    command.setLockWait(50);
    ASSERT_TRUE(command.start(BtbExportRun::Save));
    EXPECT_FALSE(command.run(m_btb));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_TRUE(m_prompt.messages.first().contains(m_btb + ".lock"));
    EXPECT_TRUE(m_prompt.messages.first().contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_EQ(TestFiles::readBytes(m_btb), before);
    // The lock is obtained before the first document is asked for, so a run that fails on it has
    // read none.
    EXPECT_TRUE(m_documents.requested.isEmpty());

    // With the lock released the same export succeeds, which shows that nothing else stood in its
    // way. That run has to remove its own lock file.
    other.unlock();
    m_prompt = ScriptedPrompt();
    EXPECT_TRUE(run(BtbExportRun::Save));
    EXPECT_FALSE(QFile::exists(m_btb + ".lock"));
}

// The table may not be one of the files the run reads, however it is spelt.
TEST_F(BtbCommand, AnOutputThatIsAnInputIsRefused)
{
    const QString prk = m_dir.filePath("machine.prk");
    TestFiles::writeLines(prk, { "x" });
    m_project.setProjectFile(prk);
    const QString system = m_settings.sysFileName;
    // The second spelling leads to the same file as the first, so comparing the path texts would
    // not find it. The third output is the project file itself.
    for (const QString &output : { system, m_dir.path() + "/./sys.txt", prk }) {
        SCOPED_TRACE(output.toStdString());
        const QByteArray before = TestFiles::readBytes(output);
        m_prompt = ScriptedPrompt();
        useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } });
        // Set after useProject(), which starts a new project, so that the name is in place when
        // the run compares its files.
        m_project.setProjectFile(prk);
        m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
        m_btb = output;
        EXPECT_FALSE(run(BtbExportRun::Save));
        EXPECT_EQ(TestFiles::readBytes(output), before);
        ASSERT_EQ(m_prompt.messages.size(), 1);
        // The message repeats the path as it was passed in, "/./" included.
        EXPECT_TRUE(m_prompt.messages.first().startsWith(output));
        EXPECT_TRUE(m_documents.requested.isEmpty());
    }
}

// One message lists every name that was not written: board signals with
// board, connector and pin, signal file lines with file and line.
TEST_F(BtbCommand, NamesTheControllerWouldMisreadAreListedInOneMessage)
{
    // The line "=empty name" is neither written nor listed, since it has no name to report.
    // Refused names do not fail the run; the good ones beside them are still written.
    TestFiles::writeLines(m_settings.lathePanelFileName, { "[P]=PULT_in,1,", "=empty name", "Ok=PULT_in,2," });
    TestFiles::writeLines(m_settings.sysFileName, { "x;y=SYS_in,1," });
    useProject(Project::RackOnly, { { "DI16", "di16.st", "0" } });
    m_documents.add("di16.st", document("DI16", 0, { "A=1", "Fine" }));
    ASSERT_TRUE(run(BtbExportRun::Save));

    ASSERT_EQ(m_prompt.messages.size(), 1);
    const QStringList lines = m_prompt.messages.first().split('\n');
    EXPECT_TRUE(lines.first().contains(m_btb));
    // Pins and file lines are both counted from 1.
    EXPECT_EQ(lines.mid(1),
              QStringList({ u("di16.st (DI16), разъём X1, контакт 1: \"A=1\""),
                            m_settings.lathePanelFileName + ":1: \"[P]\"", m_settings.sysFileName + ":1: \"x;y\"" }));
    const IniFile ini = table();
    EXPECT_EQ(ini.keys("Bits"), QStringList({ "Fine", "Ok" }));
}

TEST_F(BtbCommand, AnUnreadableDocumentStopsTheCommandBeforeAnythingIsWritten)
{
    TestFiles::writeLines(m_btb, { "[Bits]", "Keep=1" });
    const QByteArray before = TestFiles::readBytes(m_btb);
    // The readable board comes first, so the run has already taken it in when bad.st fails. Unlike
    // a missing document, an unreadable one ends the run, and nothing of the first board may reach
    // the disk.
    useProject(Project::RackOnly, { { "DO8", "do8.st", "0" }, { "DI16", "bad.st", "0" } });
    m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
    m_documents.makeUnreadable("bad.st");
    EXPECT_FALSE(run(BtbExportRun::Save));
    EXPECT_EQ(TestFiles::readBytes(m_btb), before);
}

TEST_F(BtbCommand, ATableThatCannotBeWrittenIsReportedWithItsName)
{
    // The parent folder does not exist, so no file can be created at this path.
    m_btb = m_dir.filePath("no-such-folder/machine.btb");
    useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } });
    m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
    EXPECT_FALSE(run(BtbExportRun::Save));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_TRUE(m_prompt.messages.first().startsWith(m_btb)) << m_prompt.messages.first().toStdString();

    m_btb = m_dir.path(); // a folder cannot be read as a table
    // Drops the message of the first run, so that the count below is that of the second alone.
    m_prompt = ScriptedPrompt();
    EXPECT_FALSE(run(BtbExportRun::Save));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_TRUE(m_prompt.messages.first().startsWith(m_btb));
}

// Replacing a table keeps the one before it as machine.btb.bak, unless the
// backups are turned off.
TEST_F(BtbCommand, ReplacingATableKeepsThePreviousOneAsBackup)
{
    useProject(Project::RackOnly, { { "DO8", "do8.st", "0" } });
    m_documents.add("do8.st", document("DO8", 0, { "Lamp" }));
    const QString backup = m_btb + ".bak";
    ASSERT_TRUE(run(BtbExportRun::Save));
    EXPECT_FALSE(QFile::exists(backup)); // nothing was replaced

    const QByteArray first = TestFiles::readBytes(m_btb);
    // Adding under the same name replaces the document, so the next run writes another bit and
    // thereby another table.
    m_documents.add("do8.st", document("DO8", 0, { "Horn" }));
    ASSERT_TRUE(run(BtbExportRun::Save));
    EXPECT_EQ(TestFiles::readBytes(backup), first);
    const QByteArray second = TestFiles::readBytes(m_btb);
    // If the two tables were equal, the backup could not show which of them it holds.
    EXPECT_NE(second, first);

    m_settings.keepBackups = false;
    m_documents.add("do8.st", document("DO8", 0, { "Siren" }));
    ASSERT_TRUE(run(BtbExportRun::Save));
    // Still the first table: had the third run made a backup, it would hold the second.
    EXPECT_EQ(TestFiles::readBytes(backup), first);
}

// A cancel is honoured after any board and leaves the table as it was; a
// run never cancelled makes exactly stepCount() steps.
TEST_F(BtbCommand, CancelledRunLeavesTheTableAsItWas)
{
    useProject(Project::RackOnly, { { "DI16", "/prj/a.st", "300" }, { "DI16", "/prj/b.st", "310" } });
    m_documents.add("/prj/a.st", document("DI16", 768, { "A" }, {}));
    m_documents.add("/prj/b.st", document("DI16", 784, { "B" }, {}));
    TestFiles::writeLines(m_btb, { "[Bits]", "Old=In_X,0," });
    const QByteArray before = TestFiles::readBytes(m_btb);
    // Two boards give three steps, one after each board and a last one. A cancel at 1 or 2 leaves
    // the file alone and at 3 it comes too late. That case has to be tried last, as it changes the
    // file that the others compare with before.
    for (int cancelAt = 1; cancelAt <= 3; ++cancelAt) {
        // A new command per round, so that the cancel of one round cannot carry over into the
        // next.
        BtbExportRun command(m_project, m_documents, m_prompt, m_settings);
        ASSERT_TRUE(command.start(BtbExportRun::Save));
        int step = 0;
        ExportSteps steps(
                [&] {
                    // Cancels from inside the report of a step. The steps object learns of it
                    // through the flag it was given by the command.
                    if (++step == cancelAt)
                        command.cancel();
                },
                command.cancelFlag());
        DirectCalls calls;
        const ProjectRun::Result::Status status = command.run(m_btb, steps, calls).status;
        if (cancelAt < command.stepCount()) {
            EXPECT_EQ(status, ProjectRun::Result::Status::Cancelled) << cancelAt;
            EXPECT_EQ(TestFiles::readBytes(m_btb), before) << cancelAt;
        } else {
            // The last step comes after the table is written.
            EXPECT_EQ(cancelAt, command.stepCount());
            // Once the table is replaced the run counts as done; reporting a cancel would suggest
            // that the old table is still there.
            EXPECT_EQ(status, ProjectRun::Result::Status::Done);
            EXPECT_NE(TestFiles::readBytes(m_btb), before);
        }
    }
}
