#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The board type picker: a small captionless dialog with the board names
// of the library in library order. It preselects the first board every
// time it is shown. OK is refused while the typed name is not one of the
// list, so that the picker never hands back a board type that does not
// exist.
class BoardPickerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BoardPickerDialog(QWidget *parent = nullptr);

    // Fills nameBox; the library calls this after every successful load.
    void setBoardNames(const QStringList &names);
    // The name chosen with OK (confirmChoice).
    QString chosenName() const { return m_chosenName; }

    QComboBox *nameBox() const { return m_nameBox; }
    QPushButton *okButton() const { return m_okButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void preselectFirstBoard();
    void confirmChoice();
    void updateOk();

    QLabel *m_label;
    QComboBox *m_nameBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QString m_chosenName;
};
