/*
 * Builds a modal-style form in code and moves values between AppSettings and its widgets. The
 * constructor leaves the fields blank; showEvent() places the window the first time and calls
 * loadFields() on each show. OK runs confirmChoice(), which writes the widgets back and accepts,
 * while Cancel only rejects and so leaves the settings as they were. The index into m_fields ties
 * it together: the same number must mean the same setting in the constructor, loadFields() and
 * confirmChoice().
 */
#include "ui/settings/settingsdialog.h"

#include "core/settings/appsettings.h"
#include "core/settings/settingsgroups.h"
#include "ui/common/windowplacement.h"
#include "ui/settings/filenameedit.h"

#include "ui/common/dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString &kGroup = SettingsGroups::kSettingsDialog;
constexpr int kFormVersion = SettingsGroups::kOtherWindowFormVersion;
const QString kBoardFilter = QStringLiteral("Файлы плат (*.pl);;Все файлы (*.*)");
const QString kPanelFilter = QStringLiteral("Файлы пульта (*.txt);;Все файлы (*.*)");
// All four fields complete a name typed without extension with ".pl".
const QString kDefaultExtension = QStringLiteral(".pl");

} // namespace

// settings is kept as a plain pointer and used without a null check, so it must be valid for as
// long as the dialog can be shown or confirmed.
SettingsDialog::SettingsDialog(AppSettings *settings, QSettings *placementStore, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_placementStore(placementStore)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Настройки"));
    // Has to exist before the first addField(), which fetches it through layout() and casts it to
    // QVBoxLayout unchecked.
    auto *layout = new QVBoxLayout(this);
    m_fields[0] = addField("RxLabel1", QStringLiteral("Имя файла плат"), "FEdit1", kBoardFilter);
    m_fields[1] = addField("RxLabel2", QStringLiteral("Имя файла пульта БОШ"), "FEdit2", kPanelFilter);
    m_fields[2] = addField("RxLabel3", QStringLiteral("Имя файла пульта токар"), "FEdit3", kPanelFilter);
    m_fields[3] = addField("RxLabel4", QStringLiteral("Имя файла системных сигналов"), "FEdit4", kPanelFilter);

    m_keepBackups = new QCheckBox(QStringLiteral("Сохранять прежний файл как .bak при записи .st, .prk и .btb"), this);
    m_keepBackups->setObjectName(QStringLiteral("KeepBackupsBox"));
    layout->addSpacing(6);
    layout->addWidget(m_keepBackups);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // Enter presses OK unless another auto-default button has the focus.
    ok->setDefault(true);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setText(QStringLiteral("Отмена"));
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // Wide enough for a usual path in the font in use.
    const int fieldWidth = qMax(225, 48 * fontMetrics().averageCharWidth());
    // The width is the larger of 225 and 48 average characters: 7 pixels a character give 336,
    // while 4 give 192 and so 225. It is set before the resize() below so that sizeHint() takes it
    // into account.
    for (FileNameEdit *field : m_fields)
        field->setMinimumWidth(fieldWidth);
    // expandedTo() picks the larger value in each direction: a size hint of 400 x 200 gives 400 x
    // 218.
    resize(QSize(288, 218).expandedTo(sizeHint()));

    // OK goes to confirmChoice() and not straight to accept(), because the values must be stored
    // first; confirmChoice() then calls accept() itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::confirmChoice);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Appends a caption and its field to the end of the layout, so the order of the calls is the order
// on screen. The caption text doubles as the title of the field's file dialog. Both widgets are
// children of the dialog, which deletes them.
FileNameEdit *SettingsDialog::addField(const char *labelName, const QString &label, const char *editName,
                                       const QString &filter)
{
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QString::fromLatin1(labelName));
    auto *field = new FileNameEdit(label, filter, kDefaultExtension, this);
    field->setObjectName(QString::fromLatin1(editName));
    caption->setBuddy(field);
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(caption);
    layout->addWidget(field);
    return field;
}

void SettingsDialog::loadFields()
{
    m_fields[0]->setFileName(m_settings->boardLibraryFileName);
    m_fields[1]->setFileName(m_settings->boschPanelFileName);
    m_fields[2]->setFileName(m_settings->lathePanelFileName);
    m_fields[3]->setFileName(m_settings->sysFileName);
    m_keepBackups->setChecked(m_settings->keepBackups);
}

// The values are stored before the check, and the warning does not keep the dialog open: it is
// accepted either way. Of the four names only the board library's is checked.
void SettingsDialog::confirmChoice()
{
    m_settings->boardLibraryFileName = m_fields[0]->fileName();
    m_settings->boschPanelFileName = m_fields[1]->fileName();
    m_settings->lathePanelFileName = m_fields[2]->fileName();
    m_settings->sysFileName = m_fields[3]->fileName();
    m_settings->keepBackups = m_keepBackups->isChecked();
    // Stored all the same: the file may be on a drive that is not there yet.
    const QString library = m_settings->boardLibraryFileName;
    // An empty name means no library and gives no warning. isFile() is also false for a folder, so
    // a folder's name is reported as well.
    if (!library.isEmpty() && !QFileInfo(library).isFile())
        Dialogs::message(this,
                         QStringLiteral("Файл библиотеки плат \"%1\" не найден. Имя сохранено, "
                                        "но библиотека плат не загружена.")
                                 .arg(library));
    accept();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // Placed once per dialog object; later shows keep the position the window already has.
    if (!m_placed) {
        m_placed = true;
        // Without a store the test stops at the null pointer and counts as not restored, which
        // leads to the centring below.
        const bool restored =
                m_placementStore && WindowPlacement::restore(*m_placementStore, kGroup, this, kFormVersion);
        if (!restored && QGuiApplication::primaryScreen()) {
            // Centres the dialog in the screen area free of task bars: 288 x 218 in an area of
            // 1920 x 1040 starting at 0,0 goes to 816,411.
            QRect frame(QPoint(), size());
            frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Outside the first-show branch on purpose: a reused dialog would otherwise still show the
    // edits of a cancelled visit.
    loadFields();
    QDialog::showEvent(event);
}

// OK, Cancel and the close button all hide the dialog, so saving the placement here covers each
// way out.
void SettingsDialog::hideEvent(QHideEvent *event)
{
    if (m_placementStore)
        WindowPlacement::save(*m_placementStore, kGroup, this, kFormVersion);
    QDialog::hideEvent(event);
}
