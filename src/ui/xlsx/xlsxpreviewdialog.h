#pragma once

#include "core/xlsx/xlsximport.h"
#include "ui/xlsx/xlsxconflicts.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTreeWidget;

// Shows what importing a workbook would change before anything changes:
// per board its changes, the unsaved edits of open tables that the import
// would overwrite (file, window and workbook text side by side), then every
// refused cell with its sheet, address and reason. The import is all or
// nothing, as the batch tool's: "Применить" accepts a workbook without
// refused cells; with refused cells only the explicit "Применить только
// принятые строки" applies the rest. With nothing to change neither can be
// pressed.
class XlsxPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    XlsxPreviewDialog(const XlsxImportPreview &preview, const QVector<XlsxConflict> &conflicts,
                      QWidget *parent = nullptr);

    QTreeWidget *changesTree() const { return m_changes; }
    // nullptr when no cell was refused.
    QTableWidget *refusalsTable() const { return m_refusals; }
    // nullptr when the import overwrites no unsaved edit.
    QTableWidget *conflictsTable() const { return m_conflicts; }
    QPushButton *applyButton() const { return m_apply; }
    // nullptr when no cell was refused.
    QPushButton *applyAcceptedButton() const { return m_applyAccepted; }
    // Whether the dialog was accepted with "Применить только принятые строки".
    bool appliesAcceptedRowsOnly() const { return m_acceptedRowsOnly; }

private:
    void fillChanges(const XlsxImportPreview &preview);
    void fillRefusals(const XlsxImportPreview &preview);
    void fillConflicts(const QVector<XlsxConflict> &conflicts);

    QTreeWidget *m_changes = nullptr;
    QTableWidget *m_refusals = nullptr;
    QTableWidget *m_conflicts = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_applyAccepted = nullptr;
    bool m_acceptedRowsOnly = false;
};
