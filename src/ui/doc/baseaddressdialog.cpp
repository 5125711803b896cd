#include "baseaddressdialog.h"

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
    explicit HexSpinBox(QWidget *parent) : QSpinBox(parent)
    {
        setDisplayIntegerBase(16);
        setRange(0, 0x7FFFFFFF);
    }

protected:
    QString textFromValue(int value) const override
    {
        return QString::number(value, 16).toUpper();
    }
};

} // namespace

BaseAddressDialog::BaseAddressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmGetAddr"));
    setWindowTitle(QStringLiteral("Введите базовый адрес для платы"));
    m_addr = new HexSpinBox(this);
    m_addr->setObjectName(QStringLiteral("addr"));
    m_addr->setMinimumWidth(121);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));

    auto *field = new QHBoxLayout;
    field->addWidget(m_addr);
    field->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(24);
    layout->addLayout(field);
    layout->addLayout(buttons);
    setMinimumSize(287, 141);
    setFixedSize(sizeHint().expandedTo(minimumSize()));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int BaseAddressDialog::value() const
{
    return m_addr->value();
}

void BaseAddressDialog::setValue(int value)
{
    m_addr->setValue(value);
}
