/*
 * Command-line front end of Generator: it turns the arguments into a Size and writes either one
 * board library or a whole project to the target path. The command and the target come first, in
 * that order, and the options follow as name and value pairs in any order. All arguments are
 * checked before anything is written, so a usage error leaves no files behind.
 */
#include "generator.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The ranges and defaults quoted here are copies of those in main() and Generator::Size, so they
// have to change together.
const char kUsage[] = "Usage: ezh-generate library OUT.pl [--boards N] [--connectors N] [--pins N]\n"
                      "       ezh-generate project DIR [--boards N] [--connectors N] [--pins N]\n"
                      "\n"
                      "  library   a board library of N board types (default 1000)\n"
                      "  project   a whole machine project of N boards (default 200) in DIR:\n"
                      "            boards.pl, st/*.st, project.prk, tokar.txt, bosch.txt,\n"
                      "            sys.txt and settings.ini for ezh-signals-cli --settings\n"
                      "  --connectors  connectors per board, 1 to 8 (default 8)\n"
                      "  --pins        pins per connector, 1 to 40 (default 40)\n";

// Exit codes: a script can tell a failed write (1) from a wrong command line (2).
enum { Done = 0, FileError = 1, Usage = 2 };

bool takeNumber(QStringList &args, int low, int high, int *value)
{
    // ok stays false when no value is left, so a trailing option without its number is refused
    // too.
    bool ok = false;
    *value = args.isEmpty() ? 0 : args.takeFirst().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || (args.at(0) != "library" && args.at(0) != "project")) {
        err << kUsage;
        return Usage;
    }
    const bool library = args.takeFirst() == "library";
    const QString target = args.takeFirst();
    Generator::Size size;
    // Only the board count depends on the command; connectors and pins start from the defaults in
    // Size.
    size.boards = library ? 1000 : 200;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        // A repeated option overwrites the earlier value, and an unknown name yields false.
        const bool ok = option == "--boards" ? takeNumber(args, 1, 100000, &size.boards)
                : option == "--connectors"   ? takeNumber(args, 1, 8, &size.connectors)
                : option == "--pins"         ? takeNumber(args, 1, 40, &size.pins)
                                             : false;
        if (!ok) {
            err << "ezh-generate: bad option or value: " << option << "\n" << kUsage;
            return Usage;
        }
    }
    QString error;
    const bool written =
            library ? Generator::writeLibrary(target, size, &error) : Generator::writeProject(target, size, &error);
    if (!written) {
        err << error << Qt::endl;
        return FileError;
    }
    out << target << ": " << size.boards << (library ? " board types, " : " boards, ") << size.connectors
        << " connectors of " << size.pins << " pins each" << Qt::endl;
    return Done;
}
