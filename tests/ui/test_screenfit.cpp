/*
 * Checks the fitting of a rectangle into the available screen areas first as plain geometry, with
 * fixed areas, and then through a saved placement that WindowPlacement restores to a real widget.
 * In the table a rectangle that is too large is cut to the area, and one that sticks out is moved
 * with its size kept.
 */
#include "ui/common/screenfit.h"
#include "ui/common/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// A window placement saved at another scale or on a larger screen comes
// back on the screens that are there now.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void restoredWindowFitsOnTheScreen();
};

void TestScreenFit::fit_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> one = { QRect(0, 0, 1400, 870) };
    const QList<QRect> two = { QRect(0, 0, 1400, 870), QRect(1400, 0, 1920, 1050) };
    QTest::newRow("fits: unchanged") << QRect(100, 50, 800, 600) << one << QRect(100, 50, 800, 600);
    QTest::newRow("saved at scale 1, back at scale 2") << QRect(50, 40, 2600, 1700) << one << QRect(0, 0, 1400, 870);
    // The bottom edge would be 500 + 600 = 1100, so the top moves to 870 - 600 = 270.
    QTest::newRow("too low: moved up") << QRect(100, 500, 800, 600) << one << QRect(100, 270, 800, 600);
    QTest::newRow("left of the screen: moved right") << QRect(-300, 10, 800, 600) << one << QRect(0, 10, 800, 600);
    // Of the width 1000, 100 lies on the first screen and 900 on the second, which wins. The left
    // edge moves to 1400 and the height is cut to 1050.
    QTest::newRow("mostly on the second screen") << QRect(1300, 100, 1000, 2000) << two << QRect(1400, 0, 1000, 1050);
    // Moved to the far corner of the first area: 1400 - 300 = 1100 and 870 - 200 = 670.
    QTest::newRow("on no screen: the first") << QRect(5000, 5000, 300, 200) << two << QRect(1100, 670, 300, 200);
    QTest::newRow("no screens: unchanged") << QRect(5, 5, 3000, 3000) << QList<QRect>() << QRect(5, 5, 3000, 3000);
}

void TestScreenFit::fit()
{
    QFETCH(QRect, rect);
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, expected);
    QCOMPARE(ScreenFit::fit(rect, areas), expected);
}

void TestScreenFit::restoredWindowFitsOnTheScreen()
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("placement.ini"), QSettings::IniFormat);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Twice the screen, as a placement saved at half the scale would be.
    const QRect saved(screen.topLeft() + QPoint(20, 20), screen.size() * 2);
    store.beginGroup("TSome");
    store.setValue("FormVersion", 1);
    // The third and fourth numbers are left + width and top + height. QRect::right() and bottom()
    // would each be one less.
    store.setValue("NormPos",
                   QString::asprintf("%d,%d,%d,%d", saved.left(), saved.top(), saved.left() + saved.width(),
                                     saved.top() + saved.height()));
    store.setValue("ShowCmd", 1);
    store.endGroup();

    QWidget window;
    QVERIFY(WindowPlacement::restore(store, "TSome", &window, 1));
    QVERIFY2(
            screen.contains(window.geometry()),
            qPrintable(
                    QString("%1 outside %2").arg(QVariant(window.geometry()).toString(), QVariant(screen).toString())));
    QCOMPARE(window.size(), screen.size());
}

QTEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
