/*
 * Qt's base 16 parses the typing; the override only upper-cases, 255 showing as FF.
 */
#include "ui/doc/hexspinbox.h"

HexSpinBox::HexSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setDisplayIntegerBase(16);
    setRange(0, 0x7FFFFFFF);
}

QString HexSpinBox::textFromValue(int value) const
{
    return QString::number(value, 16).toUpper();
}
