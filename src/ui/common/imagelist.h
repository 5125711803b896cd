#pragma once

#include <QHash>
#include <QIcon>

class QStyle;

// The command icons of the main window, by image number. Only
// the two mode images carry meaning elsewhere: 26 is shown by
// changeModeAction in edit mode, 27 in select mode. The icons are Qt's
// standard ones where one fits and otherwise drawn for this program
// (icons/*.svg, rendered to PNG in a Qt resource).
class ImageList
{
public:
    enum Image {
        FileNew = 0,
        FileOpen = 1,
        FileSave = 2,
        Print = 3,
        EditCopy = 4,
        EditCut = 5,
        EditPaste = 6,
        TableCopy = 7,
        TableCut = 8,
        TablePaste = 9,
        WindowCascade = 10,
        WindowTileHorizontal = 11,
        WindowTileVertical = 12,
        AddPlata = 13,
        FileClose = 14,
        FileSaveAs = 15,
        ProjectNew = 16,
        ProjectOpen = 17,
        ProjectSave = 18,
        BtbSave = 19,
        BtbAdd = 20,
        ExportWord = 21,
        Settings = 22,
        EditMode = 26,
        SelectMode = 27,
        ShowProject = 30,
        Application = 31,
        ExportPdf = 32,
    };

    explicit ImageList(QStyle *style);

    // The icon of an image number; a null icon for a number without one.
    QIcon icon(int image) const { return m_icons.value(image); }

private:
    QHash<int, QIcon> m_icons;
};
