/*
 * Checks kit::placeWithin on a 922 x 656 window designed at (267, 228), for screens of several
 * sizes and offsets.
 */
#include <kit/widgets/ScreenGeometry.h>

#include <QTest>

class tst_ScreenGeometry : public QObject
{
    Q_OBJECT

private slots:
    void placeWithin_data();
    void placeWithin();
};

void tst_ScreenGeometry::placeWithin_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    // A window of 922 x 656 designed at (267, 228), as the food-code loading screen.
    QTest::newRow("room enough") << QRect(0, 0, 1600, 1200) << QPoint(267, 228);
    QTest::newRow("just room enough") << QRect(0, 0, 1189, 884) << QPoint(267, 228);
    // The designed position is kept when the window fits, otherwise pulled in: 768 - 656 = 112 and
    // 1024 - 922 = 102; a panel at y 300 pushes the top down to 300, and a second screen starting
    // at x 1600 moves the left edge to 1600.
    QTest::newRow("too short: moved up") << QRect(0, 0, 1366, 768) << QPoint(267, 112);
    QTest::newRow("too narrow: moved left") << QRect(0, 0, 1024, 1200) << QPoint(102, 228);
    QTest::newRow("smaller than the window: its top left on the screen")
        << QRect(0, 0, 800, 600) << QPoint(0, 0);
    QTest::newRow("a panel at the top") << QRect(0, 300, 1600, 900) << QPoint(267, 300);
    QTest::newRow("second screen") << QRect(1600, 0, 1920, 1080) << QPoint(1600, 228);
}

void tst_ScreenGeometry::placeWithin()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(kit::placeWithin(available, QPoint(267, 228), QSize(922, 656)), expected);
}

QTEST_MAIN(tst_ScreenGeometry)
#include "tst_screengeometry.moc"
