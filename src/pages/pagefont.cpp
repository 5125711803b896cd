#include "pagefont.h"

#include <QStringList>

namespace PageFont {

QFont serif(double pointSize)
{
    QFont font;
#ifdef Q_OS_WIN
    font.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif") });
#else
    font.setFamilies({ QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman") });
#endif
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    // Hinting would round glyph advances to whole device pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace PageFont
