/*
 * Lets the user pick a board name by list or by typing, and accepts only names that are in the
 * list. The list comes in through setBoardNames(), FormActivate() resets the choice at each
 * showing, and updateOk() follows every edit. BitBtn1Click() then keeps the name for chosenName()
 * and closes the dialog. BoardPickerDialog behaves the same in a class of its own, so a change to
 * one does not reach the other.
 */
#include "getplatadialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

fmGetPlata::fmGetPlata(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmGetPlata"));
    setWindowTitle(QString());

    // "\r\n" before the text: an empty first line, as the picker always had.
    m_Label1 = new QLabel(QStringLiteral("\nВыберите тип платы"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_cbName = new QComboBox(this);
    m_cbName->setObjectName(QStringLiteral("cbName"));
    m_cbName->setEditable(true);
    // Keeps typed text out of the list when Enter is pressed; the check in updateOk() would
    // otherwise find it there.
    m_cbName->setInsertPolicy(QComboBox::NoInsert);
    m_cbName->setFixedWidth(145);
    // A standard button: Qt's translation names it in the user's language.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    m_BitBtn1 = buttons->button(QDialogButtonBox::Ok);
    m_BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_BitBtn1->setDefault(true);
    m_BitBtn2 = new QPushButton(QStringLiteral("Отменить"), this);
    m_BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addButton(m_BitBtn2, QDialogButtonBox::RejectRole);
    // A child hidden explicitly stays hidden when its dialog is shown. Cancelling is left to
    // Escape, which QDialog handles.
    m_BitBtn2->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Label1);
    layout->addWidget(m_cbName);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The button's own click is connected, not the box's accepted(), so BitBtn1Click() decides
    // whether the dialog closes.
    connect(m_BitBtn1, &QPushButton::clicked, this, &fmGetPlata::BitBtn1Click);
    connect(m_BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cbName, &QComboBox::editTextChanged, this, &fmGetPlata::updateOk);
    // Sets the first state of OK, disabled while the list is empty.
    updateOk();
}

void fmGetPlata::setBoardNames(const QStringList &names)
{
    m_cbName->clear();
    m_cbName->addItems(names);
    // Called directly because a new list can change the result without any change of text.
    updateOk();
}

void fmGetPlata::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each showing, so text left from an earlier use does not remain.
    FormActivate();
}

void fmGetPlata::FormActivate()
{
    // Index 0 exists only in a filled list.
    if (m_cbName->count() > 0)
        m_cbName->setCurrentIndex(0);
    m_cbName->setFocus();
    // Needs the editable box, which alone has a line edit. Selecting all lets the first key typed
    // replace the name.
    m_cbName->lineEdit()->selectAll();
    updateOk();
}

void fmGetPlata::BitBtn1Click()
{
    if (!m_BitBtn1->isEnabled())
        return;
    // The text equals a list entry here, since OK is enabled only then. A rejected dialog leaves
    // the earlier name in place, so the dialog's result tells whether this one is new.
    m_chosenName = m_cbName->currentText();
    accept();
}

void fmGetPlata::updateOk()
{
    // An exact, case-sensitive search: part of a name, or one in other letter case, gives -1 and
    // disables OK.
    const int index = m_cbName->findText(m_cbName->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_BitBtn1->setEnabled(index >= 0);
}
