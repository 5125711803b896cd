/*
 * Places a line edit and a button side by side without outer margins and forwards the button's
 * click as a signal; the line edit's text is the only copy of the file name.
 */
#include "ui/common/browselineedit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

BrowseLineEdit::BrowseLineEdit(const QString &buttonHint, int gap, QWidget *parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(buttonHint);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &BrowseLineEdit::browseRequested);
}

QString BrowseLineEdit::fileName() const
{
    return m_edit->text();
}

void BrowseLineEdit::setFileName(const QString &fileName)
{
    // Emits the line edit's textChanged if the text differs, but not textEdited.
    m_edit->setText(fileName);
}
