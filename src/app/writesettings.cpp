// ezh-write-settings: writes the four file paths into a settings INI file
// of the application (as used with "ezh-signals --settings FILE"), keeping
// whatever else the file holds. The board library path is stored scrambled,
// exactly as the application stores it, so scripts need not know how.

#include "settings/appsettings.h"
#include "settings/settingsstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the file paths of an ezh-signals settings INI file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("INI"), QStringLiteral("the settings file to write"));
    const QCommandLineOption plata(QStringLiteral("plata"), QStringLiteral("board library (.pl)"), QStringLiteral("PATH"));
    const QCommandLineOption bosh(QStringLiteral("pult-bosh"), QStringLiteral("Bosch panel file"), QStringLiteral("PATH"));
    const QCommandLineOption tokar(QStringLiteral("pult-tokar"), QStringLiteral("lathe panel file"), QStringLiteral("PATH"));
    const QCommandLineOption sys(QStringLiteral("sys"), QStringLiteral("system signals file"), QStringLiteral("PATH"));
    const QCommandLineOption recentProject(QStringLiteral("recent-project"),
                                           QStringLiteral("a project to list under \"Открыть старый\""),
                                           QStringLiteral("PATH"));
    parser.addOptions({plata, bosh, tokar, sys, recentProject});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fputs("ezh-write-settings: give exactly one INI file\n", stderr);
        return 2;
    }

    const auto store = SettingsStore::open(parser.positionalArguments().first());
    AppSettings settings;
    settings.load(*store);
    if (parser.isSet(plata))
        settings.plataFileName = parser.value(plata);
    if (parser.isSet(bosh))
        settings.pultBoshFileName = parser.value(bosh);
    if (parser.isSet(tokar))
        settings.pultTokarFileName = parser.value(tokar);
    if (parser.isSet(sys))
        settings.sysFileName = parser.value(sys);
    if (parser.isSet(recentProject))
        settings.recentProjects.add(parser.value(recentProject));
    settings.save(*store);
    store->sync();
    if (store->status() != QSettings::NoError) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(store->fileName()));
        return 1;
    }
    return 0;
}
