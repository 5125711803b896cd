#pragma once

#include <QValidator>

// Refuses, as it is typed or pasted, any change that would give a cell a
// text the signal table file cannot hold ("@", a line break, a character
// outside code page 1251). The editor keeps what it had, so nothing typed
// before is lost, and the reason goes to the status bar.
class CellTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CellTextValidator(QObject *parent = nullptr)
        : QValidator(parent)
    {
    }

    State validate(QString &input, int &position) const override;
};
