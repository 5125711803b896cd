#include "board/boardlibrary.h"
#include "doc/connectortablemodel.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

#include <gtest/gtest.h>

TEST(ConnectorTableModel, EditsGoIntoTheTableAndRespectFixedPins)
{
    BoardLibrary library;
    QString error;
    ASSERT_TRUE(BoardLibrary::parse({ "1", "B", "0;0", "0;0", "1", "2 X", "input", "0~0;556~0;" }, "b.pl", &library,
                                    &error));
    SignalTable table;
    table.BuildFromBoard(library.FindBoard("B"));
    table.setModified(false);
    ConnectorTableModel model(&table, 0);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "+24V");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "2");

    EXPECT_TRUE(model.setData(model.index(0, 1), "KN1"));
    EXPECT_EQ(table.pin(0, 0).signal, "KN1");
    EXPECT_TRUE(table.isModified());
    EXPECT_FALSE(model.setData(model.index(1, 1), "x"));   // fixed label
    EXPECT_TRUE(model.setData(model.index(1, 2), "aux"));  // column 2 of a fixed pin
    EXPECT_FALSE(model.setData(model.index(0, 0), "9"));   // pin label
    EXPECT_FALSE(model.setData(model.index(0, 2), "a@b")); // would not read back
    EXPECT_EQ(table.pin(0, 0).auxText, "");
    EXPECT_FALSE(SignalTableFile::pinTextProblem(QStringLiteral("\u4E2D")).isEmpty());
    EXPECT_TRUE(SignalTableFile::pinTextProblem(QStringLiteral("Сигнал 1")).isEmpty());
}
