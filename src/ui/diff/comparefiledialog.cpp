/*
 * Asks which file a document is to be compared with and gives the answer as a path; it neither
 * reads nor compares anything. The constructor looks on disk for the document's file and its
 * backup, enables the choices that have a file and selects the first usable one. From then on the
 * radio buttons and the path field are the only state: chosenFile() derives the path from them,
 * and updateOk() allows OK while that path is not empty. Typing, browsing and switching choices
 * all end in updateOk(), so a new way to change the path must call it too.
 */
#include "ui/diff/comparefiledialog.h"

#include "core/text/backupfile.h"
#include "ui/common/dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A folder of that name does not count, and neither does an empty path, which a document without a
// file passes here.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// An empty documentFile gives an empty backup path as well, so both of those choices come out
// disabled and the dialog starts on the other file.
CompareFileDialog::CompareFileDialog(const QString &documentFile, QWidget *parent)
    : QDialog(parent),
      m_documentFile(documentFile),
      m_backupFile(documentFile.isEmpty() ? QString() : BackupFile::pathFor(documentFile))
{
    setObjectName(QStringLiteral("CompareFileDialog"));
    setWindowTitle(QStringLiteral("Сравнить с файлом"));

    auto *question = new QLabel(QStringLiteral("С чем сравнить документ?"), this);
    m_saved = new QRadioButton(QStringLiteral("С его файлом на диске: что изменено после сохранения"), this);
    m_saved->setObjectName(QStringLiteral("SavedChoice"));
    m_backup = new QRadioButton(QStringLiteral("С резервной копией (.bak): что изменило последнее сохранение"), this);
    m_backup->setObjectName(QStringLiteral("BackupChoice"));
    m_other = new QRadioButton(QStringLiteral("С другим файлом этой платы:"), this);
    m_other->setObjectName(QStringLiteral("OtherChoice"));
    m_otherFile = new QLineEdit(this);
    m_otherFile->setObjectName(QStringLiteral("OtherFile"));
    m_otherFile->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Выбрать файл"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Сравнить"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    // Disk is looked at once, here: a backup that appears while the dialog is open does not enable
    // its choice. With no saved file but a backup, the backup starts checked; with neither, the
    // free path does.
    const bool hasSaved = isFile(m_documentFile);
    const bool hasBackup = isFile(m_backupFile);
    m_saved->setEnabled(hasSaved);
    m_backup->setEnabled(hasBackup);
    if (hasSaved)
        m_saved->setToolTip(m_documentFile);
    if (hasBackup)
        m_backup->setToolTip(m_backupFile);
    (hasSaved ? m_saved : hasBackup ? m_backup : m_other)->setChecked(true);

    auto *other = new QHBoxLayout;
    other->addSpacing(fontMetrics().averageCharWidth() * 3);
    other->addWidget(m_otherFile, 1);
    other->addWidget(m_browse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_saved);
    layout->addWidget(m_backup);
    layout->addWidget(m_other);
    layout->addLayout(other);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(m_buttons);

    connect(m_browse, &QToolButton::clicked, this, &CompareFileDialog::browse);
    // textEdited comes from the user's typing and not from setText(). updateOk() is called
    // directly because setChecked() on a button already checked emits no toggled signal, yet the
    // path has changed.
    connect(m_otherFile, &QLineEdit::textEdited, this, [this] {
        m_other->setChecked(true);
        updateOk();
    });
    for (QRadioButton *choice : { m_saved, m_backup, m_other })
        connect(choice, &QRadioButton::toggled, this, &CompareFileDialog::updateOk);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first choice was checked before the signals were connected, so OK has to be set once by
    // hand.
    updateOk();
}

// A typed path is only trimmed, not checked for existence: three spaces count as empty and disable
// OK, while a misspelt name is returned as it is.
QString CompareFileDialog::chosenFile() const
{
    if (m_saved->isChecked())
        return m_documentFile;
    if (m_backup->isChecked())
        return m_backupFile;
    return m_otherFile->text().trimmed();
}

void CompareFileDialog::browse()
{
    // Browsing again starts from the path already in the field, otherwise from the document's
    // folder.
    const QString start =
            m_otherFile->text().isEmpty() ? QFileInfo(m_documentFile).absolutePath() : m_otherFile->text();
    const QString file = Dialogs::instance().getOpenFileName(this, QStringLiteral("Файл для сравнения"), start,
                                                             QStringLiteral("Файлы сигналов (*.st);;Все файлы (*)"),
                                                             QStringLiteral("st"));
    // Cancelling keeps both the old path and the old choice.
    if (file.isEmpty())
        return;
    // setText() does not trigger the textEdited handler, so its two steps are repeated here.
    m_otherFile->setText(file);
    m_other->setChecked(true);
    updateOk();
}

void CompareFileDialog::updateOk()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosenFile().isEmpty());
}
