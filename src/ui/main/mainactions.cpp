#include "mainactions.h"

#include "common/imagelist.h"

#include <QAction>

namespace {

QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

MainActions::MainActions(const ImageList &images, QObject *parent)
    : QObject(parent),
      m_images(images)
{
    FileNew1 = make("FileNew1", QStringLiteral("Новый"), QStringLiteral("New|Create a new file"), ImageList::FileNew);
    FileNew1->setShortcut(keys(Qt::CTRL | Qt::Key_N));
    FileOpen1 = make("FileOpen1", QStringLiteral("Открыть"), QStringLiteral("Open|Open a file"), ImageList::FileOpen);
    FileOpen1->setShortcut(keys(Qt::CTRL | Qt::Key_O));
    FileClose1 = make("FileClose1", QStringLiteral("Закрыть"), QStringLiteral("Close|Close current file"),
                      ImageList::FileClose);
    FileSave1 = make("FileSave1", QStringLiteral("Сохранить"), QStringLiteral("Save|Save current file"),
                     ImageList::FileSave);
    FileSave1->setShortcut(keys(Qt::CTRL | Qt::Key_S));
    FileSaveAs1 = make("FileSaveAs1", QStringLiteral("Сохранить как..."),
                       QStringLiteral("Save As|Save current file with different name"), ImageList::FileSaveAs);

    // Each key belongs to exactly one action (a key on two actions of one
    // window would be ambiguous and reach neither); the two actions of each
    // pair run the same handler.
    EditCut1 = make("EditCut1", QStringLiteral("Вырезать"),
                    QStringLiteral("Cut|Cuts the selection and puts it on the Clipboard"), ImageList::EditCut);
    EditCut1->setShortcut(keys(Qt::CTRL | Qt::Key_X));
    EditCopy1 = make("EditCopy1", QStringLiteral("Копировать"),
                     QStringLiteral("Copy|Copies the selection and puts it on the Clipboard"), ImageList::EditCopy);
    EditCopy1->setShortcut(keys(Qt::CTRL | Qt::Key_Insert));
    EditPaste1 = make("EditPaste1", QStringLiteral("Вставить"), QStringLiteral("Paste|Inserts Clipboard contents"),
                      ImageList::EditPaste);
    EditPaste1->setShortcut(keys(Qt::CTRL | Qt::Key_V));
    CopyAction = make("CopyAction", QStringLiteral("Копировать таблицу"), QStringLiteral("Копировать часть таблицы"),
                      ImageList::TableCopy);
    CopyAction->setShortcut(keys(Qt::CTRL | Qt::Key_C));
    CutAction = make("CutAction", QStringLiteral("Вырезать таблицу"), QStringLiteral("Вырезать часть таблицы"),
                     ImageList::TableCut);
    CutAction->setShortcut(keys(Qt::SHIFT | Qt::Key_Delete));
    PasteAction = make("PasteAction", QStringLiteral("Вставить таблицу"), QStringLiteral("Вставить часть таблицы"),
                       ImageList::TablePaste);
    PasteAction->setShortcut(keys(Qt::SHIFT | Qt::Key_Insert));
    EditUndoAction = make("EditUndoAction", QStringLiteral("Отменить"),
                          QStringLiteral("Отменить|Отменить последнее изменение документа"), -1);
    EditUndoAction->setShortcut(keys(Qt::CTRL | Qt::Key_Z));
    EditRedoAction = make("EditRedoAction", QStringLiteral("Повторить"),
                          QStringLiteral("Повторить|Повторить отменённое изменение документа"), -1);
    EditRedoAction->setShortcuts({ keys(Qt::CTRL | Qt::Key_Y), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    CutActionTwin =
            make("CutActionTwin",
                 CutAction->text() + QLatin1Char('\t') + CutAction->shortcut().toString(QKeySequence::NativeText),
                 QStringLiteral("Вырезать часть таблицы"), ImageList::TableCut);

    WindowCascade1 =
            make("WindowCascade1", QStringLiteral("&Cascade"), QStringLiteral("Cascade"), ImageList::WindowCascade);
    WindowTileHorizontal1 = make("WindowTileHorizontal1", QStringLiteral("Tile &Horizontally"),
                                 QStringLiteral("Tile Horizontally"), ImageList::WindowTileHorizontal);
    WindowTileVertical1 = make("WindowTileVertical1", QStringLiteral("Tile &Vertically"),
                               QStringLiteral("Tile Vertically"), ImageList::WindowTileVertical);
    WindowMinimizeAll1 =
            make("WindowMinimizeAll1", QStringLiteral("&Minimize All"), QStringLiteral("Minimize All"), -1);
    WindowArrangeAll1 = make("WindowArrangeAll1", QStringLiteral("&Arrange All"), QStringLiteral("Arrange All"), -1);

    ChangeModeAction = make("ChangeModeAction", QStringLiteral("Редактир (F4)"),
                            QStringLiteral("Режим редактирования - копирования (F4)\r\n|"
                                           "Режим редактирования - копирования (F4)"),
                            ImageList::EditMode);
    ChangeModeAction->setShortcut(keys(QKeyCombination(Qt::Key_F4)));
    AddPlatAction = make("AddPlatAction", QStringLiteral("AddPlatAction"),
                         QStringLiteral("Изменить список входных и выходных плат|"
                                        "Изменить список входных и выходных плат"),
                         ImageList::AddPlata);
    PrintAction = make("PrintAction", QStringLiteral("Печать"), QString(), ImageList::Print);
    PrintAction->setShortcut(keys(Qt::CTRL | Qt::Key_P));
    PreviewItem = make("PreviewItem", QStringLiteral("Предв. просмотр"), QString(), -1);

    FileSaveBTBAction = make("FileSaveBTBAction", QStringLiteral("Cохранить в формате ЭЖ"), // Latin "C"
                             QStringLiteral("Сохранить сигналы в файл ЭЖ"), ImageList::BtbSave);
    FileAddBTBAction = make("FileAddBTBAction", QStringLiteral("Добавить в .btb"),
                            QStringLiteral("Добавить сигналы в файл ЭЖ"), ImageList::BtbAdd);
    NewProjectAction = make("NewPlataAction", QStringLiteral("Новый проект"), QString(), ImageList::ProjectNew);
    OpenProjectAction = make("OpenPlataAction", QStringLiteral("Открыть проект"), QString(), ImageList::ProjectOpen);
    SavePrjAction = make("SavePrjAction", QStringLiteral("Сохранить проект"), QString(), ImageList::ProjectSave);
    SaveAsPrjAction = make("SaveAsPrjAction", QStringLiteral("Сохранить проект как..."), QString(), -1);
    ClosePrjAction = make("ClosePrjAction", QStringLiteral("Закрыть проект"), QString(), -1);
    ClosePrjAction->setVisible(false);
    CheckPrjAction = make("CheckPrjAction", QStringLiteral("Проверить проект"),
                          QStringLiteral("Найти всё, что испортит экспорт проекта"), -1);
    ActionExportToWord =
            make("ActionExportToWord", QStringLiteral("Экспортировать в WORD"), QString(), ImageList::ExportWord);
    ActionExportToPdf =
            make("ActionExportToPdf", QStringLiteral("Экспортировать в PDF"), QString(), ImageList::ExportPdf);
    ActionExportProjectToExcel = make("ActionExportProjectToExcel", QStringLiteral("Экспортировать в Excel..."),
                                      QStringLiteral("Экспортировать весь проект в книгу Excel"), -1);
    ActionExportDocumentToExcel = make("ActionExportDocumentToExcel", QStringLiteral("Экспортировать в Excel..."),
                                       QStringLiteral("Экспортировать активный документ в книгу Excel"), -1);
    ImportXlsxAction = make("ImportXlsxAction", QStringLiteral("Импортировать из Excel..."),
                            QStringLiteral("Загрузить в таблицы проекта правки из книги Excel"), -1);
    FileExitItem = make("FileExitItem", QStringLiteral("Выход"), QString(), -1);
    SettingsAction = make("HelpAbout1", QStringLiteral("Настройки"), QStringLiteral("Help topics"), -1);
    FindAction = make("FindAction", QStringLiteral("Найти..."),
                      QStringLiteral("Найти сигнал или текст во всех открытых документах"), -1);
    FindAction->setShortcut(keys(Qt::CTRL | Qt::Key_F));
    CompareFileAction = make("CompareFileAction", QStringLiteral("Сравнить с файлом..."),
                             QStringLiteral("Показать, чем документ отличается от файла на диске, его .bak или другой "
                                            "таблицы этой платы"),
                             -1);
    CompareProjectAction = make("CompareProjectAction", QStringLiteral("Сравнить проект с..."),
                                QStringLiteral("Показать, чем проект отличается от другой его версии, и какие листы "
                                               "перепечатать"),
                                -1);
    CloseCompareAction = make("CloseCompareAction", QStringLiteral("Закрыть сравнение"), QString(), -1);
}

void MainActions::applyHint(QAction *action, const QString &hint)
{
    if (hint.isEmpty())
        return;
    const int bar = hint.indexOf(QLatin1Char('|'));
    QString shortPart = bar < 0 ? hint : hint.left(bar);
    const QString longPart = bar < 0 ? hint : hint.mid(bar + 1);
    // A pop-up shows a line break as one; CR LF would leave a stray CR.
    shortPart.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    action->setToolTip(shortPart);
    action->setStatusTip(longPart);
}

QAction *MainActions::make(const char *name, const QString &caption, const QString &hint, int image)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    applyHint(action, hint);
    if (image >= 0)
        action->setIcon(m_images.icon(image));
    return action;
}
