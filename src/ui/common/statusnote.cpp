/*
 * Climbs from a widget through its parents to the nearest QMainWindow and shows the text there for
 * ten seconds.
 */
#include "ui/common/statusnote.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QString>

namespace {

constexpr int kNoteMs = 10000;

} // namespace

namespace StatusNote {

void show(const QWidget *from, const QString &text)
{
    // The widget itself may be the main window; a null one shows nothing.
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        if (auto *window = qobject_cast<const QMainWindow *>(widget)) {
            window->statusBar()->showMessage(text, kNoteMs);
            return;
        }
    }
}

QString savedNote(const QString &fileName)
{
    return QStringLiteral("Сохранено: %1").arg(fileName);
}

} // namespace StatusNote
