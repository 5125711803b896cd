// MainForm and the files named on the command line or handed over by a
// second start of the program.

#include "ui/main/mainform.h"

#include "core/text/filekind.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/project/projectcontroller.h"

#include <QFile>
#include <QFileInfo>

void MainForm::openFiles(const QStringList &paths)
{
    // The tables open a few at a time from the event loop, in their order,
    // so that the window answers while hundreds of them open.
    QStringList tables;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        QFile file(path);
        QString problem;
        if (!info.exists())
            problem = QStringLiteral("файл не найден");
        else if (info.isDir())
            problem = QStringLiteral("это папка");
        else if (!info.isFile())
            problem = QStringLiteral("это не обычный файл");
        else if (!file.open(QIODevice::ReadOnly))
            problem = file.errorString();
        if (!problem.isEmpty()) {
            Dialogs::error(this, QStringLiteral("%1: не удаётся открыть файл: %2").arg(path, problem));
            continue;
        }
        file.close();
        if (FileKinds::is(path, FileKind::Project))
            m_projectController->openProjectFile(path);
        else
            tables.append(path);
    }
    m_documents->openDocuments(tables);
}

void MainForm::comeToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
