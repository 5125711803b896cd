#pragma once

#include "core/doc/textblock.h"

#include <QObject>

class DocumentManager;
class QComboBox;
class QWidget;

// The table copy, cut and paste of the active document: in edit mode the
// selected text of the cell editor, kept in the text buffer box of the
// toolbar; in select mode blocks of cells, kept in the block buffer that
// all documents share (and put on the clipboard for spreadsheets).
class TableClipboard : public QObject
{
    Q_OBJECT

public:
    // textBuffer: the toolbar's "Текстовый буфер обмена"; both must outlive
    // the clipboard.
    TableClipboard(DocumentManager &documents, QComboBox *textBuffer, QObject *parent = nullptr);

    // A new "Текстовый буфер обмена" box, owned by parent: the texts copied
    // in edit mode are listed in it, and the one shown (picked or typed)
    // is the one paste takes.
    static QComboBox *createTextBuffer(QWidget *parent);

    // The block of the last table copy or cut in select mode; 5 x 5 empty
    // texts before the first one.
    const TextBlock &blockBuffer() const { return m_blockBuffer; }

public slots:
    void copy() { copyOrCut(false); }
    void cut() { copyOrCut(true); }
    void paste();

private:
    void copyOrCut(bool cut);

    DocumentManager &m_documents;
    QComboBox *m_textBuffer;
    TextBlock m_blockBuffer;
};
