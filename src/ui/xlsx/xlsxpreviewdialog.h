#pragma once

#include "core/xlsx/xlsximport.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTreeWidget;

// Shows what importing a workbook would change before anything changes:
// per board its changes, then every refused cell with its sheet, address
// and reason. "Применить" accepts; with nothing to change it cannot be
// pressed.
class XlsxPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit XlsxPreviewDialog(const XlsxImportPreview &preview, QWidget *parent = nullptr);

    QTreeWidget *changesTree() const { return m_changes; }
    // nullptr when no cell was refused.
    QTableWidget *refusalsTable() const { return m_refusals; }
    QPushButton *applyButton() const { return m_apply; }

private:
    void fillChanges(const XlsxImportPreview &preview);
    void fillRefusals(const XlsxImportPreview &preview);

    QTreeWidget *m_changes = nullptr;
    QTableWidget *m_refusals = nullptr;
    QPushButton *m_apply = nullptr;
};
