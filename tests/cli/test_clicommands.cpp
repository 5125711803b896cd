/*
 * Checks the batch tool's command table against the list of document formats and against the help
 * text. Commands are looked up by name together with their arguments, since one name can stand for
 * several entries. The help is then compared with the same entries, so a command and its
 * description cannot drift apart unnoticed.
 */
#include "common/qtprint.h"

#include "cli/clicommands.h"
#include "formats/bookformats.h"

#include <gtest/gtest.h>

namespace {

// Keeps duplicates: a name with two variants appears twice, which the order test relies on.
QStringList namesInHelpOrder()
{
    QStringList names;
    for (const CliCommand &command : cliCommands())
        names.append(command.name);
    return names;
}

} // namespace

// Every document format is a command of the batch tool, with its usage line
// in the help and the application object it needs.
TEST(CliCommands, EveryDocumentFormatIsAnExportCommand)
{
    for (const BookFormat &format : bookFormats()) {
        const QString name = QStringLiteral("export-") + format.id;
        // Two plain arguments, project and output, select the ordinary export; the arguments
        // matter because the lookup takes them into account.
        const CliCommand *command = findCliCommand(name, { QStringLiteral("a.prk"), QStringLiteral("b") });
        // Has to be an ASSERT, as the lines below dereference the pointer.
        ASSERT_NE(command, nullptr) << name.toStdString();
        // For a format with id and suffix both "pdf" the usage must begin with "  export-pdf
        // ПРОЕКТ.prk ВЫХОД.pdf" and a line break.
        EXPECT_TRUE(command->usage.startsWith(QStringLiteral("  %1 ПРОЕКТ.prk ВЫХОД.%2\n").arg(name, format.suffix)))
                << command->usage.toStdString();
        EXPECT_TRUE(command->usage.endsWith(format.commandLineHelp));
        EXPECT_EQ(needsGuiApplication(name), format.needsGuiApplication) << name.toStdString();
        EXPECT_TRUE(cliUsage().contains(command->usage));
    }
}

TEST(CliCommands, ChangedSinceTakesThePdfExportsVariant)
{
    const QStringList plain{ QStringLiteral("a.prk"), QStringLiteral("b.pdf") };
    // The same name with four arguments instead of two; only the arguments can lead to the other
    // entry.
    const QStringList changed = plain + QStringList{ QStringLiteral("--changed-since"), QStringLiteral("old.prk") };
    const CliCommand *full = findCliCommand(QStringLiteral("export-pdf"), plain);
    const CliCommand *reprint = findCliCommand(QStringLiteral("export-pdf"), changed);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(reprint, nullptr);
    // Compares addresses, so the two calls must find two separate entries of the table.
    EXPECT_NE(full, reprint);
    EXPECT_TRUE(reprint->usage.contains(QStringLiteral("--changed-since")));
    EXPECT_FALSE(full->usage.contains(QStringLiteral("--changed-since")));
    EXPECT_EQ(findCliCommand(QStringLiteral("export-docx"), plain), nullptr);
}

// The help lists the commands in a fixed order, each paragraph after a blank
// line, between the call line and the options.
TEST(CliCommands, HelpIsMadeOfTheCommandsInOrder)
{
    // "export-pdf" stands here twice, once for each variant. A new command must be added at its
    // place in the help.
    EXPECT_EQ(namesInHelpOrder(),
              QStringList({ "check", "export-btb", "export-doc", "export-pdf", "export-pdf", "export-xlsx", "diff",
                            "show", "import-xlsx" }));
    const QString help = cliUsage();
    EXPECT_TRUE(help.startsWith(QStringLiteral(
            "Использование: ezh-signals-cli [--settings ФАЙЛ] КОМАНДА [АРГУМЕНТЫ]\n\n  check [--strict] ФАЙЛ...\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("возвращает 1.\n\nПараметры\n")));
    EXPECT_TRUE(help.endsWith(QStringLiteral("вызов.\n")));
}
