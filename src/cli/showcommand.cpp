/*
 * Prints one signal table as plain text, a line for each pin, so that a line-based diff can
 * compare two versions. The board library is loaded first because the table is read with its help;
 * then the table is read and written to standard output. Messages go to standard error and never
 * mix with the text being compared.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"

#include "core/book/connectortables.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"

namespace {

// Gives "input", "output", "input Paint" or "output Paint".
QString directionText(const Connector &connector)
{
    return (connector.isInput ? QStringLiteral("input") : QStringLiteral("output"))
            + (connector.isPaint ? QStringLiteral(" Paint") : QString());
}

// One line per pin, the connector's name on each, so that a line-based
// diff names the pin of every changed line.
void writeTable(const SignalTable &table, QTextStream &out)
{
    out << "Плата: " << table.boardName() << Qt::endl;
    out << "Базовый адрес: " << ConnectorTables::hexAddress(table.baseAddress()) << " (HEX)" << Qt::endl;
    for (const Connector &connector : table.connectors()) {
        out << "Разъём " << connector.name << " (" << directionText(connector)
            << ", контактов: " << connector.pinCount() << ")" << Qt::endl;
        for (int p = 0; p < connector.pinCount(); ++p) {
            const Pin &pin = connector.pins.at(p);
            // A pin without a label is shown by its place, counted from 1: the pin at index 0
            // becomes "1".
            const QString label = pin.pinLabel.isEmpty() ? QString::number(p + 1) : pin.pinLabel;
            // The fields are separated by tabs and empty ones are still written, so a column keeps
            // its place in every pin line.
            out << connector.name << '\t' << label << '\t' << pin.signal << '\t' << pin.auxText << '\t' << pin.comment
                << Qt::endl;
        }
    }
}

} // namespace

int runShow(CliContext &context, const QStringList &args)
{
    // Exactly one path is taken; a word starting with "--" is refused rather than opened as a
    // file.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usageError(context, QStringLiteral("show: нужен один файл .st"));
    QString error;
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    LibraryTableSource tables(*library);
    const std::unique_ptr<SignalTable> table = tables.read(args.first(), &error);
    if (!table) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    // A table can be read and still leave a message. It is passed on without changing the exit
    // code, so a diff tool still gets its text.
    if (!error.isEmpty())
        context.err << error << Qt::endl; // how the file was read
    writeTable(*table, context.out);
    return ExitDone;
}

CliCommand showCommand()
{
    CliCommand command;
    command.name = QStringLiteral("show");
    command.usage = QString::fromUtf8("  show ФАЙЛ.st\n"
                                      "      Таблица сигналов текстом UTF-8, по строке на контакт (разъём, контакт,\n"
                                      "      сигнал, второй текст, комментарий через табуляцию): для git diff через\n"
                                      "      textconv (см. README).\n");
    command.run = runShow;
    return command;
}
