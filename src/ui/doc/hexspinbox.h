#pragma once

#include <QSpinBox>

// A spin box that shows and takes its value in upper-case hexadecimal,
// as controller addresses are written.
class HexSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit HexSpinBox(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
};
