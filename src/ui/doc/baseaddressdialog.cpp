/*
 * Lets the user enter a base address in hexadecimal and hands it over as an int. The caller sets
 * and reads it through setValue() and value(); the dialog itself only reports acceptance or
 * rejection, and a cancelled entry stays in the field.
 */
#include "ui/doc/baseaddressdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Addresses are shown in upper-case hexadecimal, as the project grid and
// the driver table write them; both cases are accepted when typed.
class HexSpinBox : public QSpinBox
{
public:
    // The range ends at the largest 32-bit int, the type QSpinBox works with, and excludes
    // negative values.
    explicit HexSpinBox(QWidget *parent)
        : QSpinBox(parent)
    {
        setDisplayIntegerBase(16);
        setRange(0, 0x7FFFFFFF);
    }

protected:
    // QSpinBox would write the digits in lower case; here 48879 shows as BEEF.
    QString textFromValue(int value) const override { return QString::number(value, 16).toUpper(); }
};

} // namespace

// CustomizeWindowHint drops the default title bar controls, leaving only the title.
BaseAddressDialog::BaseAddressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmGetAddr"));
    setWindowTitle(QStringLiteral("Введите базовый адрес для платы"));
    m_addr = new HexSpinBox(this);
    m_addr->setObjectName(QStringLiteral("addr"));
    m_addr->setMinimumWidth(121);
    // Standard buttons: Qt's translation names them in the user's language.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtn2"));

    auto *field = new QHBoxLayout;
    field->addWidget(m_addr);
    field->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(24);
    layout->addLayout(field);
    layout->addWidget(buttons);
    setMinimumSize(287, 141);
    // Takes the larger of hint and minimum in each direction: a hint of 250 x 160 gives 287 x 160.
    // Longer translated button texts can therefore widen the dialog.
    setFixedSize(sizeHint().expandedTo(minimumSize()));

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int BaseAddressDialog::value() const
{
    return m_addr->value();
}

void BaseAddressDialog::setValue(int value)
{
    // The spin box clamps to its range, so -1 becomes 0.
    m_addr->setValue(value);
}
