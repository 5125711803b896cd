/*
 * Feeds lists of wanted sheet names to SheetNames and compares the names it hands out. Each case
 * starts with a fresh object, but within a case every add() depends on the names given before it,
 * so the order of the wanted names matters. A clash is settled by a number in brackets, and the
 * result must still fit the length limit.
 */
#include "core/xlsx/sheetnames.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct NamesCase
{
    const char *what;
    QStringList wanted;
    QStringList given;
};

// One character too long: the first use keeps 31, the second keeps 27 to make room for the four of
// " (2)".
const QString k31 = QStringLiteral("Плата дискретных входов DI32-24V"); // 32 characters

class SheetNamesTest : public testing::TestWithParam<NamesCase>
{ };

} // namespace

TEST_P(SheetNamesTest, GivesExcelAcceptableUniqueNames)
{
    SheetNames names;
    // Taken in every case without appearing in the results, which is why a lone "проект" already
    // gets " (2)".
    names.reserve(QStringLiteral("Проект"));
    QStringList given;
    for (const QString &wanted : GetParam().wanted)
        given << names.add(wanted);
    EXPECT_EQ(given, GetParam().given);
    for (const QString &name : given)
        EXPECT_LE(name.size(), SheetNames::kMaxLength) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
        Cases, SheetNamesTest,
        testing::Values(NamesCase{ "forbidden characters", { "STOJK A[1]:B*?/\\" }, { "STOJK A_1__B____" } },
                        NamesCase{ "duplicates",
                                   { "STOJK DI", "STOJK DI", "STOJK DI" },
                                   { "STOJK DI", "STOJK DI (2)", "STOJK DI (3)" } },
                        NamesCase{ "case-blind duplicates", { "CAN ax", "CAN AX" }, { "CAN ax", "CAN AX (2)" } },
                        NamesCase{ "a reserved name", { "проект" }, { "проект (2)" } },
                        NamesCase{ "cut to 31", { k31, k31 }, { k31.left(31), k31.left(27) + QStringLiteral(" (2)") } },
                        NamesCase{ "apostrophes at the ends", { "'DI'" }, { "_DI_" } },
                        NamesCase{ "empty", { "", "" }, { "_", "_ (2)" } }),
        [](const testing::TestParamInfo<NamesCase> &info) {
            std::string name = info.param.what;
            for (char &c : name) {
                if (!isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            }
            return name;
        });
