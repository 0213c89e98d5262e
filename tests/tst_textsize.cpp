// The size of the verse on the right-hand page: the keys and Ctrl+wheel that change it, its
// bounds, and the longest verse staying readable within the page at every size.

#include "mainwindow.h"
#include "readerwidgets.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// QFontInfo reports the font in use after matching, so the result is a real pixel size even where
// the font was set in points; QFont::pixelSize() would give -1 there.
int pixelSize(QLabel *p_Label)
{
    return QFontInfo(p_Label->font()).pixelSize();
}

} // namespace

// One window serves every test and data row. Nothing rebuilds it between them, so init() has to
// undo the size the last one left.
class TestTextSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formLookAtStart();
    void keys_data();
    void keys();
    void ctrlWheel_data();
    void ctrlWheel();
    void longestVerseFitsAtEverySize();

private:
    void press(const QKeySequence &p_Keys, int p_Times = 1);
    QSize sizes() const; // the reference's and the text's pixel sizes
    void wheel(QWidget *p_Widget, int p_Delta, Qt::KeyboardModifiers p_Modifiers);

    MainWindow *m_Window = nullptr;
    ReaderWidgets m_View;
    QScrollArea *m_Page = nullptr;
    QWidget *m_Arrows = nullptr;
};

void TestTextSize::initTestCase()
{
    m_Window = new MainWindow;
    // The view is looked up in this window and is used by all the tests, so it must not be used
    // after cleanupTestCase() deletes the window.
    m_View = ReaderWidgets(m_Window);
    QVERIFY(m_View.isComplete());
    m_Page = m_Window->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    m_Arrows = m_Window->findChild<QWidget *>(QStringLiteral("widget_4"));
    QVERIFY(m_Page && m_Arrows);
    m_Window->show();
    // Key shortcuts reach only an active window, so press() would do nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
}

void TestTextSize::cleanupTestCase()
{
    delete m_Window;
}

void TestTextSize::init()
{
    // Qt Test calls this before each data row as well as each test, so expected sizes can be
    // counted from 100%.
    press(QKeySequence(QStringLiteral("Ctrl+0")));
}

void TestTextSize::press(const QKeySequence &p_Keys, int p_Times)
{
    for (int i = 0; i < p_Times; ++i)
        QTest::keySequence(m_Window, p_Keys);
}

QSize TestTextSize::sizes() const
{
    // A QSize serves as a plain pair, so one QCOMPARE checks both labels and prints both on
    // failure.
    return QSize(pixelSize(m_View.name), pixelSize(m_View.text));
}

void TestTextSize::wheel(QWidget *p_Widget, int p_Delta, Qt::KeyboardModifiers p_Modifiers)
{
    const QPoint at = p_Widget->rect().center();
    // The pixel delta is left null, so the turn is told by the angle delta alone, where 120 is one
    // notch of a common wheel.
    QWheelEvent event(at, p_Widget->mapToGlobal(at), QPoint(), QPoint(0, p_Delta), Qt::NoButton,
                      p_Modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p_Widget, &event);
}

// The form's own sizes, from its style sheet, and nothing of the labels' own.
void TestTextSize::formLookAtStart()
{
    QCOMPARE(sizes(), QSize(24, 16));
    QVERIFY(m_View.name->font().bold());
    QVERIFY(m_View.name->styleSheet().isEmpty());
    QVERIFY(m_View.text->styleSheet().isEmpty());
}

void TestTextSize::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("times");
    QTest::addColumn<QSize>("sizes");

    // Steps of 75, 90, 100, 110, 125, 150, 175, 200, 250 and 300%.
    QTest::newRow("one larger") << "Ctrl++" << 1 << QSize(26, 18);
    QTest::newRow("Ctrl+= as Ctrl++") << "Ctrl+=" << 1 << QSize(26, 18);
    // Four steps from 100% lead to 175%: 24 becomes 42 and 16 becomes 28.
    QTest::newRow("four larger") << "Ctrl++" << 4 << QSize(42, 28);
    QTest::newRow("largest") << "Ctrl++" << 7 << QSize(72, 48);
    QTest::newRow("past the largest") << "Ctrl++" << 20 << QSize(72, 48);
    // Sizes are rounded to whole pixels: 90% of 24 is 21.6, giving 22, and 90% of 16 is 14.4,
    // giving 14.
    QTest::newRow("one smaller") << "Ctrl+-" << 1 << QSize(22, 14);
    QTest::newRow("smallest") << "Ctrl+-" << 2 << QSize(18, 12);
    QTest::newRow("past the smallest") << "Ctrl+-" << 9 << QSize(18, 12);
}

// Each size keeps the reference bold, and Ctrl+0 gives back the form's look exactly.
void TestTextSize::keys()
{
    QFETCH(QString, keys);
    QFETCH(int, times);
    QFETCH(QSize, sizes);

    press(QKeySequence(keys), times);
    QCOMPARE(this->sizes(), sizes);
    QVERIFY(m_View.name->font().bold());

    press(QKeySequence(QStringLiteral("Ctrl+0")));
    QCOMPARE(this->sizes(), QSize(24, 16));
    QVERIFY(m_View.name->styleSheet().isEmpty());
    QVERIFY(m_View.text->styleSheet().isEmpty());
}

void TestTextSize::ctrlWheel_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QSize>("sizes");

    const bool ctrl = true;
    QTest::newRow("up a notch") << "text_label" << QList<int>{120} << ctrl << QSize(26, 18);
    QTest::newRow("down two") << "text_label" << QList<int>{-240} << ctrl << QSize(18, 12);
    QTest::newRow("over the reference") << "name_edit" << QList<int>{120} << ctrl << QSize(26, 18);
    // Each turn is a third of a notch; only their sum, 120, makes one step.
    QTest::newRow("fine turns add up")
        << "text_label" << QList<int>{40, 40, 40} << ctrl << QSize(26, 18);
    QTest::newRow("without Ctrl") << "text_label" << QList<int>{120} << false << QSize(24, 16);
    QTest::newRow("over the left page")
        << "contents_list" << QList<int>{120} << ctrl << QSize(24, 16);
}

void TestTextSize::ctrlWheel()
{
    QFETCH(QString, over);
    QFETCH(QList<int>, turns);
    QFETCH(bool, ctrl);
    QFETCH(QSize, sizes);

    QWidget *widget = m_Window->findChild<QWidget *>(over);
    QVERIFY(widget);
    // A scroll area receives its wheel events through its viewport, so the list is turned there
    // and a label directly.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    for (int turn : qAsConst(turns))
        wheel(area ? area->viewport() : widget, turn, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(this->sizes(), sizes);
}

// At every size the page keeps its place beside the arrows, the text wraps to the page's width
// and, when it is taller than the page, scrolls within it to its very end.
void TestTextSize::longestVerseFitsAtEverySize()
{
    QVERIFY(clickVerse(m_View, QStringLiteral("Esther 8:9")));
    // Taken at 100%, as the place the page must keep at all the other sizes.
    const QRect page = m_Page->geometry();
    QVERIFY(!page.intersects(m_Arrows->geometry()));
    QWidget *contents = m_Page->widget();

    // Two steps down reach 75%, so the loop starts at the smallest size and climbs through them
    // all.
    press(QKeySequence(QStringLiteral("Ctrl+-")), 2);
    int previous = 0;
    for (;;) {
        // A new font only posts a layout request; without delivering it here the checks below
        // would measure the previous size's geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int size = pixelSize(m_View.text);
        // This also ends the loop if a key press stops having effect, since a failed check returns
        // from the test.
        QVERIFY2(size > previous, "each step is larger");
        QCOMPARE(m_Page->geometry(), page);
        QVERIFY(!m_Page->horizontalScrollBar()->isVisible());
        QVERIFY2(
            contents->width() <= m_Page->viewport()->width(),
            qPrintable(QStringLiteral("%1 px wide at %2 px").arg(contents->width()).arg(size)));
        // A label lower than its wrapped text needs would cut off the last lines.
        QVERIFY(m_View.text->height() >= m_View.text->heightForWidth(m_View.text->width()));
        // The scroll range is exactly the overflow: contents of 700 in a viewport of 400 scroll by
        // 300, and shorter contents by 0.
        QCOMPARE(m_Page->verticalScrollBar()->maximum(),
                 qMax(0, contents->height() - m_Page->viewport()->height()));
        previous = size;
        // 48 is 300% of 16, the last step. Another press would leave the size unchanged and fail
        // the check that each step is larger.
        if (size == 48)
            break;
        press(QKeySequence(QStringLiteral("Ctrl++")));
    }
    // At the largest size the verse is taller than the page and scrolls.
    QVERIFY(m_Page->verticalScrollBar()->isVisible());
    QVERIFY(contents->height() > m_Page->viewport()->height());
}

QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"
