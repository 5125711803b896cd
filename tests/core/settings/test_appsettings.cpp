/*
 * Checks that AppSettings survives a trip through QSettings in INI format, and that the stored
 * form stays fixed: key names, the scrambled library path and the order of recent files. Some
 * tests save with one QSettings and load with another on the same path, while others start from an
 * empty store or one filled by hand. RecentList is also tested by itself.
 */
#include "core/settings/appsettings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

// Loading from a store without keys must leave the members at their initial values; for
// sysFileName that is "0", not an empty string.
TEST(AppSettings, FirstStartKeepsTheDefaults)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    AppSettings settings;
    settings.load(store);
    EXPECT_EQ(settings.boardLibraryFileName, "");
    EXPECT_EQ(settings.lathePanelFileName, "");
    EXPECT_EQ(settings.boschPanelFileName, "");
    EXPECT_EQ(settings.sysFileName, "0");
}

TEST(AppSettings, SurviveASaveAndLoadWithTheLibraryPathScrambled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    {
        // QSettings writes pending changes out when it is destroyed, so this block ends before the
        // same path is opened again below.
        QSettings store(path, QSettings::IniFormat);
        AppSettings settings;
        settings.boardLibraryFileName = QStringLiteral("D:\\платы\\boards.pl");
        settings.boschPanelFileName = "bosch.txt";
        settings.lathePanelFileName = "lathe.txt";
        settings.sysFileName = "sys.txt";
        // Nine names go in and the list keeps seven, newest first: doc8 down to doc2. Item_0 in
        // the store is therefore doc8.
        for (int i = 0; i < 9; ++i)
            settings.recentDocuments.add(QStringLiteral("doc%1.st").arg(i));
        settings.recentProjects.add("a.prk");
        settings.save(store);
    }
    QSettings store(path, QSettings::IniFormat);
    EXPECT_EQ(store.value("TMainForm/FormVersion").toInt(), 1);
    const QString stored = store.value("TMainForm/PlataFileName").toString();
    // The path must not be readable in the file, yet has to come back unchanged from load,
    // Cyrillic letters included.
    EXPECT_FALSE(stored.contains("boards"));
    EXPECT_EQ(stored, stored.toLower());
    EXPECT_EQ(store.value("TMainForm.MRU/Item_0").toString(), "doc8.st");
    AppSettings loaded;
    loaded.load(store);
    EXPECT_EQ(loaded.boardLibraryFileName, QStringLiteral("D:\\платы\\boards.pl"));
    EXPECT_EQ(loaded.boschPanelFileName, "bosch.txt");
    EXPECT_EQ(loaded.lathePanelFileName, "lathe.txt");
    EXPECT_EQ(loaded.sysFileName, "sys.txt");
    EXPECT_EQ(loaded.recentDocuments.items().size(), 7);
    EXPECT_EQ(loaded.recentDocuments.items().first(), "doc8.st");
    EXPECT_EQ(loaded.recentProjects.items(), QStringList{ "a.prk" });
}

// The length shows the rule: "ab" gives 4 digits and the 18-character path gives 36, its Cyrillic
// letters also taking two digits each. The fixed strings are checked in both directions.
TEST(AppSettings, ScrambleIsTwoLowerCaseHexDigitsPerCharacter)
{
    // Values written by earlier versions: a changed key or code page would
    // lose every user's library path.
    const struct
    {
        QString text;
        QString stored;
    } cases[] = {
        { QStringLiteral("ab"), QStringLiteral("2408") },
        { QStringLiteral("D:\\платы\\boards.pl"), QStringLiteral("01506984baa598ce37332a0b470f226b1a59") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppSettings::scramble(c.text), c.stored);
        EXPECT_EQ(AppSettings::unscramble(c.stored), c.text);
    }

    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    // The stored text is put in by hand, without save, so this shows that load itself unscrambles
    // it.
    store.setValue("TMainForm/FormVersion", 1);
    store.setValue("TMainForm/PlataFileName", cases[1].stored);
    AppSettings loaded;
    loaded.load(store);
    EXPECT_EQ(loaded.boardLibraryFileName, cases[1].text);
}

TEST(RecentList, MovesRepeatsToTheTopAndDropsTheOldest)
{
    // With room for 3, adding a, b, c gives c, b, a. Adding "a" again moves it up without growing
    // the list, and "d" then pushes out "b", now the oldest.
    RecentList list(3);
    list.add("a");
    list.add("b");
    list.add("c");
    list.add("a");
    EXPECT_EQ(list.items(), (QStringList{ "a", "c", "b" }));
    list.add("d");
    EXPECT_EQ(list.items(), (QStringList{ "d", "a", "c" }));
}

TEST(AppSettings, BackupsAreOnUntilTurnedOffInTheOptionsGroup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    {
        QSettings store(path, QSettings::IniFormat);
        AppSettings settings;
        settings.load(store);
        EXPECT_TRUE(settings.keepBackups);
        settings.keepBackups = false;
        settings.save(store);
    }
    QSettings store(path, QSettings::IniFormat);
    // The raw text is pinned because loadPlainFile reads this same file without QSettings and has
    // to understand the value.
    EXPECT_EQ(store.value("Options/KeepBackups").toString(), "false");
    AppSettings loaded;
    loaded.load(store);
    EXPECT_FALSE(loaded.keepBackups);

    // The batch tool's settings file knows the same option.
    AppSettings plain;
    QString error;
    ASSERT_TRUE(AppSettings::loadPlainFile(path, &plain, &error)) << error.toStdString();
    EXPECT_FALSE(plain.keepBackups);
}
