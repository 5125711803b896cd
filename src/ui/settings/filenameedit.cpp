#include "filenameedit.h"

#include "common/dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FileNameEdit::FileNameEdit(const QString &dialogTitle, const QString &filter, const QString &defaultExtension,
                           QWidget *parent)
    : QWidget(parent),
      m_dialogTitle(dialogTitle),
      m_filter(filter),
      m_defaultExtension(defaultExtension)
{
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(dialogTitle);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &FileNameEdit::browse);
}

QString FileNameEdit::fileName() const
{
    return m_edit->text();
}

void FileNameEdit::setFileName(const QString &fileName)
{
    m_edit->setText(fileName);
}

void FileNameEdit::browse()
{
    const QFileInfo current(fileName());
    const QString folder = fileName().isEmpty() ? QString() : current.absolutePath();
    const QString chosen =
            Dialogs::instance().getOpenFileName(window(), m_dialogTitle, folder, m_filter, m_defaultExtension);
    if (!chosen.isEmpty())
        setFileName(chosen);
}
