#pragma once

#include <QDialog>

class AppSettings;
class FileNameEdit;
class QCheckBox;
class QSettings;

// The settings dialog "Настройки": the four file names of the application
// and whether saves keep the previous file as FILE.bak.
// The fields show the stored values every time the dialog opens, so edits
// that were cancelled are gone; OK stores all four (the caller then reloads
// the board library).
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // placementStore keeps the dialog's placement (group "TAboutBox"); it
    // may be nullptr.
    SettingsDialog(AppSettings *settings, QSettings *placementStore, QWidget *parent = nullptr);

    FileNameEdit *FEdit1() const { return m_fields[0]; }
    FileNameEdit *FEdit2() const { return m_fields[1]; }
    FileNameEdit *FEdit3() const { return m_fields[2]; }
    FileNameEdit *FEdit4() const { return m_fields[3]; }

    // loadFields: fills the fields from the stored values.
    void loadFields();
    // confirmChoice: stores the fields and closes with OK.
    void confirmChoice();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    FileNameEdit *addField(const char *labelName, const QString &label, const char *editName, const QString &filter);

    AppSettings *m_settings;
    QSettings *m_placementStore;
    FileNameEdit *m_fields[4] = {};
    QCheckBox *m_keepBackups = nullptr;
    bool m_placed = false;
};
