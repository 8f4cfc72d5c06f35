/*
 * Checks that Anchors keeps a child's geometry tied to the window's sides as the window is
 * resized. The expected rectangles show the rules: an anchored right or bottom edge keeps its
 * distance to the window's edge, and anchoring both opposite sides stretches the control. No
 * anchors behaves like left plus top. Each case also resizes back and expects the design rectangle
 * again, so the layout is computed from the design sizes rather than built up step by step.
 */
#include <kit/widgets/Anchors.h>

#include <QTest>
#include <QWidget>

using kit::Anchors;

class tst_Anchors : public QObject
{
    Q_OBJECT

private slots:
    void followsTheWindow_data();
    void followsTheWindow();
    void shrinkingBelowTheDesignNeverGivesANegativeSize();
};

void tst_Anchors::followsTheWindow_data()
{
    QTest::addColumn<int>("sides");
    QTest::addColumn<QRect>("expected");

    // Design: window 400 x 300, control at (10, 20) 100 x 50; the window grows by 40 x 30.
    QTest::newRow("none") << 0 << QRect(10, 20, 100, 50);
    QTest::newRow("left top") << int(Anchors::Left | Anchors::Top) << QRect(10, 20, 100, 50);
    QTest::newRow("all four") << int(Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom)
                              << QRect(10, 20, 140, 80);
    // Right alone moves the control: it sits 400 - 110 = 290 from the right edge, and at width 440
    // that gives x = 440 - 290 - 100 = 50.
    QTest::newRow("top right") << int(Anchors::Top | Anchors::Right) << QRect(50, 20, 100, 50);
    QTest::newRow("left bottom") << int(Anchors::Left | Anchors::Bottom) << QRect(10, 50, 100, 50);
    QTest::newRow("left right") << int(Anchors::Left | Anchors::Right) << QRect(10, 20, 140, 50);
}

void tst_Anchors::followsTheWindow()
{
    QFETCH(int, sides);
    QFETCH(QRect, expected);
    QWidget window;
    window.resize(400, 300);
    auto *control = new QWidget(&window);
    control->setGeometry(10, 20, 100, 50);
    Anchors anchors(&window);
    anchors.add(control, Anchors::Sides(sides));
    window.show();
    window.resize(440, 330);
    // QTRY_COMPARE keeps processing events until the rectangles match or it times out, so the
    // check does not depend on the resize reaching the control at once.
    QTRY_COMPARE(control->geometry(), expected);
    // Back to the design size, back to the design place.
    window.resize(400, 300);
    QTRY_COMPARE(control->geometry(), QRect(10, 20, 100, 50));
}

void tst_Anchors::shrinkingBelowTheDesignNeverGivesANegativeSize()
{
    QWidget window;
    window.resize(400, 300);
    auto *control = new QWidget(&window);
    control->setGeometry(10, 20, 100, 50);
    Anchors anchors(&window);
    anchors.add(control, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    window.show();
    // Stretched on all sides, the width would be 100 - 200 = -100 and the height 50 - 100 = -50;
    // the test expects both to stop at zero.
    window.resize(200, 200);
    QTRY_COMPARE(control->width(), 0);
    QCOMPARE(control->height(), 0);
}

QTEST_MAIN(tst_Anchors)
#include "tst_anchors.moc"
