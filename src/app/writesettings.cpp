// ezh-write-settings: writes the four file paths into a settings INI file
// of the application (as used with "ezh-signals --settings FILE"), keeping
// whatever else the file holds. The board library path is stored scrambled,
// exactly as the application stores it, so scripts need not know how.

#include "core/common/qttranslation.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingsstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Qt's own lines of the usage in Russian, like the rest of it.
    installQtRussianTranslation(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Записывает пути к файлам в INI-файл настроек ezh-signals."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("INI"), QStringLiteral("Файл настроек, в который писать."));
    const QCommandLineOption plata(QStringLiteral("plata"), QStringLiteral("Библиотека плат (.pl)."),
                                   QStringLiteral("ПУТЬ"));
    const QCommandLineOption bosh(QStringLiteral("pult-bosh"), QStringLiteral("Файл пульта Bosch."),
                                  QStringLiteral("ПУТЬ"));
    const QCommandLineOption tokar(QStringLiteral("pult-tokar"), QStringLiteral("Файл пульта токарного станка."),
                                   QStringLiteral("ПУТЬ"));
    const QCommandLineOption sys(QStringLiteral("sys"), QStringLiteral("Файл системных сигналов."),
                                 QStringLiteral("ПУТЬ"));
    const QCommandLineOption recentProject(QStringLiteral("recent-project"),
                                           QStringLiteral("Проект для списка \"Открыть старый\"."),
                                           QStringLiteral("ПУТЬ"));
    parser.addOptions({ plata, bosh, tokar, sys, recentProject });
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fputs("ezh-write-settings: нужен ровно один INI-файл\n", stderr);
        return 2;
    }

    const auto store = SettingsStore::open(parser.positionalArguments().first());
    AppSettings settings;
    settings.load(*store);
    if (parser.isSet(plata))
        settings.boardLibraryFileName = parser.value(plata);
    if (parser.isSet(bosh))
        settings.boschPanelFileName = parser.value(bosh);
    if (parser.isSet(tokar))
        settings.lathePanelFileName = parser.value(tokar);
    if (parser.isSet(sys))
        settings.sysFileName = parser.value(sys);
    if (parser.isSet(recentProject))
        settings.recentProjects.add(parser.value(recentProject));
    settings.save(*store);
    store->sync();
    if (store->status() != QSettings::NoError) {
        std::fprintf(stderr, "%s: не удаётся записать файл\n", store->fileName().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
