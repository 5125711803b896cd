#include "boardfileedit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

BoardFileEdit::BoardFileEdit(QWidget *parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Имя файла платы"));
    // A click on the button must not take the focus from the line edit, or
    // the editor would count as left and hide before the dialog opens.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setAutoFillBackground(true);
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &BoardFileEdit::browseRequested);
}

QString BoardFileEdit::fileName() const
{
    return m_edit->text();
}

void BoardFileEdit::setFileName(const QString &fileName)
{
    m_edit->setText(fileName);
}

bool BoardFileEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit exited();
    }
    return QWidget::eventFilter(watched, event);
}
