#pragma once

#include "core/csv/csvimport.h"

#include <QDialog>

class QTableWidget;
class QPlainTextEdit;
class QPushButton;

// Shows what importing a spreadsheet file into one page would do before it
// is done: one line per cell that changes (pin, column, old text, new
// text) and the rows and texts that are left out. "Применить" accepts it;
// with nothing to change it cannot be pressed.
class CsvImportDialog : public QDialog
{
    Q_OBJECT

public:
    CsvImportDialog(const CsvImportPreview &preview, const QString &pageName, QWidget *parent = nullptr);

    const CsvImportPreview &preview() const { return m_preview; }
    QTableWidget *changesTable() const { return m_changes; }
    QPushButton *applyButton() const { return m_apply; }

private:
    void fillChanges();

    CsvImportPreview m_preview;
    QTableWidget *m_changes = nullptr;
    QPlainTextEdit *m_problems = nullptr;
    QPushButton *m_apply = nullptr;
};
