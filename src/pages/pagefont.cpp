#include "pages/pagefont.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace PageFont {

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kLiberation = QStringLiteral("Liberation Serif");

// The font files to register when the platform's font list has neither
// family: the batch tool draws on the offscreen platform, which on Windows
// reads only Qt's own font folder. Times New Roman from the system's font
// folder first, then the Liberation Serif shipped beside the program.
QStringList fontFiles()
{
    QStringList files;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
        files.append(folder + QStringLiteral("/times.ttf"));
    files.append(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/LiberationSerif-Regular.ttf"));
    return files;
}

void registerMissingFont()
{
    static const bool registered = [] {
        const QStringList families = QFontDatabase::families();
        if (families.contains(kTimes) || families.contains(kLiberation))
            return true;
        bool any = false;
        for (const QString &file : fontFiles()) {
            if (QFile::exists(file))
                any = QFontDatabase::addApplicationFont(file) != -1 || any;
        }
        return any;
    }();
    Q_UNUSED(registered);
}

} // namespace

QFont serif(double pointSize)
{
    registerMissingFont();
    QFont font;
#ifdef Q_OS_WIN
    font.setFamilies({ kTimes, kLiberation });
#else
    font.setFamilies({ kLiberation, kTimes });
#endif
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    // Hinting would round glyph advances to whole device pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace PageFont
