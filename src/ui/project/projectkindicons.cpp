#include "ui/project/projectkindicons.h"

#include "core/project/project.h"

// The pictures' resource lives in a static library: nothing would pull its
// registration into the program without this call. Q_INIT_RESOURCE may not
// stand in a namespace.
static void registerKindIcons()
{
    Q_INIT_RESOURCE(kindicons);
}

namespace ProjectKindIcons {

QIcon icon(int kind)
{
    registerKindIcons();
    // SVG sources in icons/, rendered to PNG by tools/make-icons.sh.
    const QString name = kind == Project::RackOnly ? QStringLiteral("kind-rack")
            : kind == Project::CanOnly             ? QStringLiteral("kind-can")
                                                   : QStringLiteral("kind-rack-and-can");
    QIcon icon;
    for (const int size : { 48, 96 })
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name), QSize(size, size));
    return icon;
}

} // namespace ProjectKindIcons
