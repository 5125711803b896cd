#pragma once

#include "ui/common/browselineedit.h"

// The file-name editor that the project window lays over a board grid
// (rackFileEdit, canFileEdit). The window runs the browse dialog and decides
// what becomes of the name, so that nothing typed into the line edit
// reaches the grid.
class BoardFileEdit : public BrowseLineEdit
{
    Q_OBJECT

public:
    explicit BoardFileEdit(QWidget *parent = nullptr);

signals:
    // The keyboard focus left the editor for another widget of the same
    // window. A modal dialog or another window taking the
    // activation does not count: the editor is still in use then.
    void exited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
