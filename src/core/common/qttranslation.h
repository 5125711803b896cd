#pragma once

class QCoreApplication;

// Installs Qt's own Russian texts (file dialogs, message box buttons, usage
// lines, the error strings of files) into app, so that they speak Russian
// like the rest of the program. The translator lives as long as app. Without
// Qt's translation files nothing changes: Qt's texts stay English.
void installQtRussianTranslation(QCoreApplication &app);
