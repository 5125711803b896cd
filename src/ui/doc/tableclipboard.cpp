#include "ui/doc/tableclipboard.h"

#include "ui/doc/clipboardblock.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRegularExpression>

TableClipboard::TableClipboard(DocumentManager &documents, QComboBox *textBuffer, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_textBuffer(textBuffer)
{
}

QComboBox *TableClipboard::createTextBuffer(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbBuff"));
    // Typed texts are pasted as they are, never added to the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(QStringLiteral("Текстовый буфер обмена"));
    box->setStatusTip(QStringLiteral("Выберите текст для вставки из буфера"));
    return box;
}

void TableClipboard::copyOrCut(bool cut)
{
    DocumentWindow *document = m_documents.activeWindow();
    if (!document)
        return;
    if (document->selectMode()) {
        // The clipboard copy lets a block go on into a spreadsheet; paste
        // itself still takes the block buffer.
        if (document->copyBlock(m_blockBuffer, cut))
            QGuiApplication::clipboard()->setText(m_blockBuffer.toTabSeparated());
        return;
    }
    const QString text = document->copyText(cut);
    if (text.isEmpty())
        return;
    m_textBuffer->addItem(text);
    m_textBuffer->setCurrentIndex(m_textBuffer->count() - 1);
}

void TableClipboard::paste()
{
    DocumentWindow *document = m_documents.activeWindow();
    if (!document)
        return;
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (document->selectMode()) {
        // Cells copied in a spreadsheet come as tab-separated text; what
        // our own block copy put there is pasted from the block buffer.
        TextBlock block;
        if (ClipboardBlock::blockFromClipboard(clipboard, m_blockBuffer, &block))
            document->pasteBlock(block);
        else
            document->pasteBlock(m_blockBuffer);
        return;
    }
    QString text = m_textBuffer->currentText();
    if (text.isEmpty()) {
        text = ClipboardBlock::withoutTrailingBreak(clipboard);
        // Cells copied in a spreadsheet: tabs and line breaks, which no cell
        // can hold, so they go in as a block from the current cell.
        static const QRegularExpression cellBreak(QStringLiteral("[\\t\\r\\n]"));
        if (text.contains(cellBreak)) {
            document->pasteCells(ClipboardBlock::parse(text));
            return;
        }
    }
    if (!text.isEmpty())
        document->pasteText(text);
}
