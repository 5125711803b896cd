/*
 * Feeds one text per data row into a cell of the sensor grid, picks a project kind and checks
 * whether the dialog closes as accepted. The ScriptedDialogs object collects the messages shown
 * meanwhile, so a refusal must leave one message and an accepted entry none.
 */
#include "core/project/project.h"
#include "scripteddialogs.h"
#include "ui/project/projtypedialog.h"

#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

// The sensor counts typed in the project type dialog: whole numbers up to
// the limit a project file may hold; anything else keeps the dialog open.
class TestProjTypeDialog : public QObject
{
    Q_OBJECT

private slots:
    void sensorCountsAreBounded_data();
    void sensorCountsAreBounded();
};

void TestProjTypeDialog::sensorCountsAreBounded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("limit") << QString::number(Project::kMaxSensorsPerGroup) << true;
    QTest::newRow("above the limit") << QString::number(Project::kMaxSensorsPerGroup + 1) << false;
    // The largest 32-bit int still parses, so here the bound has to refuse it, not the parsing.
    QTest::newRow("huge") << "2147483647" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("no number") << "x" << false;
}

void TestProjTypeDialog::sensorCountsAreBounded()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    ScriptedDialogs dialogs;
    ProjTypeDialog dialog;
    dialog.panelBox()->setCurrentIndex(0);
    dialog.sensorGrid()->item(1, 1)->setText(typed);
    dialog.chooseKind(Project::RackOnly);
    // A dialog that has not been closed reports Rejected, so one kept open counts as not accepted.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialogs.messages.size(), accepted ? 0 : 1);
    if (accepted)
        QCOMPARE(dialog.sensors()[1].count, typed.toInt());
}

QTEST_MAIN(TestProjTypeDialog)
#include "test_projtypedialog.moc"
