#include "docxdocument.h"

#include "docxpackage.h"

DocxDocument::DocxDocument() = default;

void DocxDocument::typeText(const QString &text)
{
    m_current.text += text;
}

void DocxDocument::typeParagraph()
{
    Block block;
    block.paragraph = m_current;
    m_blocks.push_back(std::move(block));
    m_current = DocxParagraph();
}

DocxTable &DocxDocument::addTable(int rows, int columns)
{
    if (!m_current.text.isEmpty())
        typeParagraph();
    Block block;
    block.table = std::make_unique<DocxTable>(rows, columns);
    DocxTable &table = *block.table;
    m_blocks.push_back(std::move(block));
    ++m_tableCount;
    return table;
}

void DocxDocument::insertPageBreak()
{
    m_current.pageBreak = true;
    typeParagraph();
}

bool DocxDocument::save(const QString &path, QString *error) const
{
    return DocxPackage::write(*this, path, error);
}
