// The scale the window is shown at for what the environment asks and what the screen holds, and
// the part of Qt's private high-DPI interface that choice relies on: should a Qt update change
// it, these cases fail, naming it.

#include "bookpicture.h"
#include "displayscaling.h"
#include "screenfactors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class TestScreenFactors : public QObject
{
    Q_OBJECT

public:
    static void initMain() { enableHighDpiScaling(); }

private slots:
    void scaleShown_data();
    void scaleShown();
    // First, while the scale the environment gives stands.
    void fittedAndCentredOnTheScreen();
    void qtDrawsTheScreenAtTheScaleSet_data();
    void qtDrawsTheScreenAtTheScaleSet();
    void noBookBeyondAnyWindow_data();
    void noBookBeyondAnyWindow();
};

void TestScreenFactors::scaleShown_data()
{
    QTest::addColumn<qreal>("asked");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("shown");

    const QSize large(3840, 2160);
    const QSize small(1024, 768);
    QTest::newRow("100% fits") << 1.0 << small << 1.0;
    QTest::newRow("150% fits a large screen") << 1.5 << large << 1.5;
    QTest::newRow("a scale between steps that fits stays") << 1.1 << small << 1.1;
    QTest::newRow("below 100% fits") << 0.5 << small << 0.5;
    QTest::newRow("200% on 1280 x 900 less a panel: 150%") << 2.0 << QSize(1280, 860) << 1.5;
    QTest::newRow("175% is one pixel too wide for 1280") << 1.75 << QSize(1280, 1024) << 1.5;
    QTest::newRow("exactly the screen's width") << 1.75 << QSize(1281, 912) << 1.75;
    QTest::newRow("4,000% on a small screen") << 40.0 << small << 1.25;
    QTest::newRow("100,000% on a large one") << 1000.0 << large << 4.0;
    QTest::newRow("1e308, beyond any pixel count") << 1e308 << small << 1.25;
    QTest::newRow("infinite") << qInf() << small << 1.0;
    QTest::newRow("no number") << qQNaN() << small << 1.0;
    QTest::newRow("zero") << 0.0 << small << 1.0;
    QTest::newRow("negative") << -2.0 << small << 1.0;
    QTest::newRow("not even 100% fits") << 2.0 << QSize(640, 480) << 1.0;
    QTest::newRow("no area at all") << 2.0 << QSize(0, 0) << 1.0;
}

void TestScreenFactors::scaleShown()
{
    QFETCH(qreal, asked);
    QFETCH(QSize, available);
    QFETCH(qreal, shown);
    QCOMPARE(::scaleShown(asked, QSize(732, 521), available), shown);
}

void TestScreenFactors::qtDrawsTheScreenAtTheScaleSet_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("150%") << 1.5;
    QTest::newRow("125%") << 1.25;
    QTest::newRow("back to 100%") << 1.0;
}

// What the choice needs of Qt: a scale set for the screen replaces whatever Qt derived from the
// screen's DPI and the environment, it is what a window made afterwards is drawn at, and it does
// not change the screen's own pixels.
void TestScreenFactors::qtDrawsTheScreenAtTheScaleSet()
{
    QFETCH(qreal, scale);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect pixels = ScreenFactors::availablePixels(screen);

    ScreenFactors::drawAt({{screen, scale}});
    const char *changed = "Qt's private high-DPI interface (QHighDpiScaling) no longer works as "
                          "screenfactors.cpp expects";
    QVERIFY2(qFuzzyCompare(ScreenFactors::globalScale(), qreal(1)), changed);
    QVERIFY2(qFuzzyCompare(ScreenFactors::screenScale(screen), scale), changed);
    QVERIFY2(qFuzzyCompare(screen->devicePixelRatio(), scale), changed);
    QVERIFY2(ScreenFactors::availablePixels(screen) == pixels, changed);
    QWindow window;
    window.create();
    QVERIFY2(qFuzzyCompare(window.devicePixelRatio(), scale), changed);
}

// The program's own sequence with QT_SCALE_FACTOR=40, as CMake runs this test, on the offscreen
// platform's 800 x 600 screen, which holds the window at 100% only.
void TestScreenFactors::fittedAndCentredOnTheScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(ScreenFactors::availablePixels(screen).size(), QSize(800, 600));
    fitScreenScales(QSize(732, 521));
    QCOMPARE(screen->devicePixelRatio(), 1.0);
    const QRect placed(centredOn(screen, QSize(732, 521)), QSize(732, 521));
    QVERIFY(screen->availableGeometry().contains(placed));
    QVERIFY(qAbs(placed.center().x() - screen->availableGeometry().center().x()) <= 1);
    QVERIFY(qAbs(placed.center().y() - screen->availableGeometry().center().y()) <= 1);
}

void TestScreenFactors::noBookBeyondAnyWindow_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("10,000%, wider than any window") << 100.0;
    QTest::newRow("infinite") << qInf();
    QTest::newRow("no number") << qQNaN();
    QTest::newRow("zero") << 0.0;
}

// Should a density no screen has reach the book picture all the same, it gives no picture
// instead of one that exhausts the memory or overflows the image scaler.
void TestScreenFactors::noBookBeyondAnyWindow()
{
    QFETCH(qreal, ratio);
    BookPicture book(QStringLiteral("://images/the_book.png"));
    QVERIFY(book.scaledToWidth(732, ratio).isNull());
    QVERIFY(book.outline(732, ratio).isNull());
    QVERIFY(!book.scaledToWidth(732, 1).isNull());
}

QTEST_MAIN(TestScreenFactors)
#include "tst_screenfactors.moc"
