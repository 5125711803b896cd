#include "common/modelcomplaints.h"
#include "common/qtprint.h"
#include "core/board/boardlibrary.h"
#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"

#include <gtest/gtest.h>

TEST(ConnectorTableModel, EditsGoIntoTheTableAndRespectFixedPins)
{
    BoardLibrary library;
    QString error;
    ASSERT_TRUE(BoardLibrary::parse({ "1", "B", "0;0", "0;0", "1", "2 X", "input", "0~0;556~0;" }, "b.pl", &library,
                                    &error));
    SignalTable table;
    table.buildFromBoard(library.findBoard("B"));
    ConnectorTableModel model(&table, 0);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "+24V");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "2");

    EXPECT_TRUE(model.setData(model.index(0, 1), "KN1"));
    EXPECT_EQ(table.pin(0, 0).signal, "KN1");
    EXPECT_FALSE(model.setData(model.index(1, 1), "x"));   // fixed label
    EXPECT_TRUE(model.setData(model.index(1, 2), "aux"));  // column 2 of a fixed pin
    EXPECT_FALSE(model.setData(model.index(0, 0), "9"));   // pin label
    EXPECT_FALSE(model.setData(model.index(0, 2), "a@b")); // would not read back
    EXPECT_EQ(table.pin(0, 0).auxText, "");
    EXPECT_FALSE(SignalTableFile::pinTextProblem(QStringLiteral("\u4E2D")).isEmpty());
    EXPECT_TRUE(SignalTableFile::pinTextProblem(QStringLiteral("Сигнал 1")).isEmpty());
}

// Every change a window makes or sees, under Qt's model checks: cell edits,
// a block write, an edit made on the table itself (as undo does), and a
// rebuild to a board of another shape, which the model must announce so
// that a view never asks for a pin that is gone.
TEST(ConnectorTableModel, KeepsQtsModelRulesThroughEditsAndRebuilds)
{
    BoardLibrary library;
    QString error;
    ASSERT_TRUE(BoardLibrary::parse({ "2", "B", "0;0", "0;0", "1", "3 X", "input", "0~0;556~0;0~1;", "S", "0;0", "0;0",
                                      "1", "1 Y", "input", "0~0;" },
                                    "b.pl", &library, &error))
            << error.toStdString();
    SignalTable table;
    table.buildFromBoard(library.findBoard("B"));
    ConnectorTableModel model(&table, 0);
    ModelComplaints complaints(&model);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    model.setData(model.index(0, 1), "KN1");
    model.writeBlock(0, 1, TextBlock(3, 2));
    table.setAuxText(0, 2, "aux");
    table.buildFromBoard(library.findBoard("S"));

    EXPECT_TRUE(complaints.list().isEmpty()) << complaints.list().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 1);
}
