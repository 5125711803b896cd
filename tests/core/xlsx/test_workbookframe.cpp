#include "core/xlsx/workbookframe.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(EZH_TEST_DATA "/xlsx/parts/frame/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray trailingPart(const WorkbookFrame &frame, const QString &name)
{
    for (const WorkbookFrame::Part &part : frame.trailingParts(QDateTime::currentDateTimeUtc())) {
        if (part.name == name)
            return part.bytes;
    }
    return {};
}

} // namespace

// What the export does not write today but the frame must get right, as
// libxlsxwriter wrote it (the fixture): a sheet name with characters XML escapes, a
// sheet without cells or widths, and styles without the editable format,
// the grey of the information cells first.
TEST(WorkbookFrame, EdgesAreThePartsOfTheFixture)
{
    WorkbookFrame frame;
    frame.styles().index(WorkbookStyles::Style::Information);
    frame.styles().index(WorkbookStyles::Style::Header);
    EXPECT_EQ(frame.styles().index(WorkbookStyles::Style::Information), 1);
    frame.addSheet({ QStringLiteral("A&B<C>\"D'E ключ"), { 6, 6, 60 }, 2, true });
    frame.addSheet({ QStringLiteral("empty"), {}, 0, false });

    EXPECT_EQ(frame.sheetHead(0, "A1", false) + frame.sheetTail(0, false), fixture("sheet1.xml"));
    EXPECT_EQ(frame.sheetHead(1, "A1", false) + frame.sheetTail(1, false), fixture("sheet2.xml"));
    EXPECT_EQ(trailingPart(frame, "xl/workbook.xml"), fixture("workbook.xml"));
    EXPECT_EQ(trailingPart(frame, "xl/styles.xml"), fixture("styles.xml"));
    EXPECT_EQ(trailingPart(frame, "docProps/app.xml"), fixture("app.xml"));
}
