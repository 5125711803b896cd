#pragma once

#include <QDialog>

class QSpinBox;

// The base address dialog: one hexadecimal field. It is created once, so
// the last address stays in the field for the next board.
class BaseAddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BaseAddressDialog(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);

private:
    QSpinBox *m_addr;
};
