/*
 * Asks for one board name from a list, in an editable combo box whose text must match an entry
 * before OK can be pressed. setBoardNames() fills the list, and each showing starts again from its
 * first entry. Every change of text or list goes through updateOk(), which sets the state of the
 * OK button. confirmChoice() relies on that state, stores the name and accepts the dialog.
 */
#include "ui/board/boardpickerdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BoardPickerDialog::BoardPickerDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmGetPlata"));
    setWindowTitle(QString());

    // "\r\n" before the text: an empty first line, as the picker always had.
    m_label = new QLabel(QStringLiteral("\nВыберите тип платы"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_nameBox = new QComboBox(this);
    m_nameBox->setObjectName(QStringLiteral("cbName"));
    m_nameBox->setEditable(true);
    // Enter in the field must not add the typed text to the list, or any name would then match.
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    m_nameBox->setFixedWidth(145);
    // A standard button: Qt's translation names it in the user's language.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Отменить"), this);
    m_cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    // Hidden explicitly, so showing the dialog does not bring it up. Escape still rejects the
    // dialog through QDialog.
    m_cancelButton->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_nameBox);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &BoardPickerDialog::confirmChoice);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nameBox, &QComboBox::editTextChanged, this, &BoardPickerDialog::updateOk);
    // No names are loaded yet, so OK starts disabled.
    updateOk();
}

void BoardPickerDialog::setBoardNames(const QStringList &names)
{
    m_nameBox->clear();
    m_nameBox->addItems(names);
    // The match depends on the list as well as on the text, so it is checked again even if the
    // text stayed the same.
    updateOk();
}

void BoardPickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    preselectFirstBoard();
}

void BoardPickerDialog::preselectFirstBoard()
{
    // An empty list has no entry to select, and OK then stays disabled.
    if (m_nameBox->count() > 0)
        m_nameBox->setCurrentIndex(0);
    m_nameBox->setFocus();
    // lineEdit() exists only because the box is editable. With the whole name selected, typing
    // replaces it.
    m_nameBox->lineEdit()->selectAll();
    updateOk();
}

void BoardPickerDialog::confirmChoice()
{
    // A disabled button sends no clicks; the check keeps the rule within the method for other
    // callers as well.
    if (!m_okButton->isEnabled())
        return;
    // Written only here: after a cancel chosenName() still gives the name of the last OK, so
    // callers must look at the dialog's result first.
    m_chosenName = m_nameBox->currentText();
    accept();
}

void BoardPickerDialog::updateOk()
{
    // The whole text must match, case included: with "AB1" in the list, "ab1" and "AB" both leave
    // OK disabled.
    const int index = m_nameBox->findText(m_nameBox->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_okButton->setEnabled(index >= 0);
}
