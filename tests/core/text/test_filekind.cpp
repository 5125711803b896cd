/*
 * Runs FileKinds::of over a table of names and expects the kind to follow from the final
 * extension, whatever its case. No file is created, so the answer must not depend on the file
 * being there.
 */
#include "core/text/filekind.h"

#include "common/qtprint.h"

#include <gtest/gtest.h>

TEST(FileKindTest, TheSuffixOfTheNameDecidesInAnyCase)
{
    const struct
    {
        const char *name;
        FileKind kind;
    } cases[] = {
        { "a.st", FileKind::Table },
        { "STANOK1_DI32.ST", FileKind::Table },
        { "D:\\prj\\di32.St", FileKind::Table },
        { "/home/u/prj/m.PRK", FileKind::Project },
        { "boards.pl", FileKind::BoardLibrary },
        { "out.Btb", FileKind::DriverTable },
        { "book.XLSX", FileKind::Workbook },
        { "wiring.docx", FileKind::Docx },
        { "wiring.pdf", FileKind::Pdf },
        { "page.csv", FileKind::Csv },
        // ".st" elsewhere than at the end is no table.
        { "a.st.bak", FileKind::Unknown },
        { "a.stx", FileKind::Unknown },
        { "D:\\prj.st\\board", FileKind::Unknown },
        { "prj.st/board", FileKind::Unknown },
        { "board", FileKind::Unknown },
        { "", FileKind::Unknown },
    };
    // The cases with prj.st as a folder use a backslash and a slash; both must give Unknown on
    // each platform.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileKinds::of(QString::fromUtf8(c.name)), c.kind);
    }
}
