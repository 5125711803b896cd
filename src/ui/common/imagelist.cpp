#include "ui/common/imagelist.h"

#include <QStyle>

#include <utility>

// The icons' resource lives in a static library: nothing would pull its
// registration into the program without this call. Q_INIT_RESOURCE may not
// stand in a namespace.
static void registerCommandIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// The icons drawn for this program: SVG sources in icons/, rendered to PNG by
// tools/make-icons.sh at the toolbars' sizes, 1x and 2x.
const std::pair<int, const char *> kDrawnIcons[] = {
    { ImageList::FileNew, "file-new" },
    { ImageList::Print, "print" },
    { ImageList::EditCopy, "edit-copy" },
    { ImageList::EditCut, "edit-cut" },
    { ImageList::EditPaste, "edit-paste" },
    { ImageList::TableCopy, "table-copy" },
    { ImageList::TableCut, "table-cut" },
    { ImageList::TablePaste, "table-paste" },
    { ImageList::WindowCascade, "window-cascade" },
    { ImageList::WindowTileHorizontal, "window-tile-horizontal" },
    { ImageList::WindowTileVertical, "window-tile-vertical" },
    { ImageList::AddPlata, "add-board" },
    { ImageList::ProjectNew, "project-new" },
    { ImageList::ProjectOpen, "project-open" },
    { ImageList::ProjectSave, "project-save" },
    { ImageList::BtbSave, "btb-save" },
    { ImageList::BtbAdd, "btb-add" },
    { ImageList::ExportWord, "export-word" },
    { ImageList::EditMode, "edit-mode" },
    { ImageList::SelectMode, "select-mode" },
    { ImageList::ShowProject, "show-project" },
    { ImageList::Application, "application" },
    { ImageList::ExportPdf, "export-pdf" },
};

QIcon drawnIcon(const char *name)
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48 })
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(QLatin1String(name)), QSize(size, size));
    return icon;
}

} // namespace

ImageList::ImageList(QStyle *style)
{
    registerCommandIcons();
    m_icons.insert(FileOpen, style->standardIcon(QStyle::SP_DialogOpenButton));
    m_icons.insert(FileSave, style->standardIcon(QStyle::SP_DialogSaveButton));
    m_icons.insert(FileClose, style->standardIcon(QStyle::SP_DialogCloseButton));
    m_icons.insert(FileSaveAs, style->standardIcon(QStyle::SP_DriveFDIcon));
    m_icons.insert(Settings, style->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (const auto &[image, name] : kDrawnIcons)
        m_icons.insert(image, drawnIcon(name));
}
