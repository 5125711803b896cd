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
class fmGetPlata : public QDialog
{
    Q_OBJECT

public:
    explicit fmGetPlata(QWidget *parent = nullptr);

    // Fills cbName; the library calls this after every successful load.
    void setBoardNames(const QStringList &names);
    // The name chosen with OK (BitBtn1Click).
    QString chosenName() const { return m_chosenName; }

    QComboBox *cbName() const { return m_cbName; }
    QPushButton *okButton() const { return m_BitBtn1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void BitBtn1Click();
    void updateOk();

    QLabel *m_Label1;
    QComboBox *m_cbName;
    QPushButton *m_BitBtn1;
    QPushButton *m_BitBtn2;
    QString m_chosenName;
};
