// The window's shape on a real X11 display without a compositing manager, as under Xvfb, at
// 100% and scaled by QT_SCALE_FACTOR from the environment: the
// window takes the book's outline, so its transparent corners and the strip above the cover
// cannot show black. With a compositing manager the picture's own transparency stays. The
// display declares 100 DPI, as a plain X server does, and the window is drawn at 100% all the
// same.

#include "designedsize.h"
#include "displayscaling.h"
#include "identity.h"
#include "mainwindow.h"
#include "missingtool.h"

#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Stands in for a compositing manager by owning its selection, which is all that tells one is
// running.
class CompositorStandIn
{
public:
    CompositorStandIn()
    {
        xcb_connection_t *connection = QX11Info::connection();
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
        m_Owner = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_Owner, QX11Info::appRootWindow(), 0,
                          0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                          nullptr);
        xcb_set_selection_owner(connection, m_Owner, atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE),
                                XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(connection);
    }

    ~CompositorStandIn()
    {
        xcb_destroy_window(QX11Info::connection(), m_Owner);
        xcb_flush(QX11Info::connection());
    }

private:
    xcb_window_t m_Owner;
};

std::unique_ptr<MainWindow> shownWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

} // namespace

class TestWindowShape : public QObject
{
    Q_OBJECT

public:
    // As the program starts itself; a scaled run shows the shape is laid out in window pixels.
    static void initMain() { enableHighDpiScaling(); }

private slots:
    void initTestCase();

    void drawnAtAWholeStep();
    void shapedByTheBookWithoutCompositor_data();
    void shapedByTheBookWithoutCompositor();
    void translucentWithCompositor();

private:
    std::unique_ptr<MainWindow> m_Window;
};

void TestWindowShape::initTestCase()
{
    if (!QX11Info::isPlatformX11())
        LUMORIA_MISSING("an X11 display without a compositing manager, such as Xvfb (xvfb-run)");
    QVERIFY2(!QX11Info::isCompositingManagerRunning(), "a compositing manager is running");
    fitScreenScales(DesignedSize::ofReaderWindow());
    applyApplicationIdentity();
    m_Window = shownWindow();
    QVERIFY(m_Window);
}

// 100 DPI asks for 104%, which would blur the window and make it 31 pixels wider.
void TestWindowShape::drawnAtAWholeStep()
{
    xcb_connection_t *connection = QX11Info::connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int dpi = qRound(screen->width_in_pixels * 25.4 / screen->width_in_millimeters);
    QVERIFY2(dpi == 100, qPrintable(QStringLiteral("the display declares %1 DPI").arg(dpi)));

    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_window_t(m_Window->winId())), nullptr);
    QVERIFY(geometry);
    const QSize drawn(geometry->width, geometry->height);
    std::free(geometry);
    const qreal factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    QCOMPARE(drawn, QSize(732, 521) * factor);
}

void TestWindowShape::shapedByTheBookWithoutCompositor_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    QTest::newRow("strip above the cover") << QPoint(366, 1) << false;
    QTest::newRow("top left corner") << QPoint(0, 0) << false;
    QTest::newRow("top right corner") << QPoint(731, 0) << false;
    QTest::newRow("bottom left corner") << QPoint(0, 519) << false;
    QTest::newRow("bottom right corner") << QPoint(731, 519) << false;
    QTest::newRow("left page") << QPoint(183, 260) << true;
    QTest::newRow("right page") << QPoint(549, 260) << true;
    // The ribbons hang from the window's top edge over the strip, and keep their whole length.
    QTest::newRow("a ribbon over the strip") << QPoint(297, 3) << true;
    QTest::newRow("between two ribbons") << QPoint(277, 3) << false;
}

void TestWindowShape::shapedByTheBookWithoutCompositor()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);

    const QRegion shape = m_Window->mask();
    QVERIFY(!shape.isEmpty());
    QCOMPARE(shape.contains(point), inside);
}

void TestWindowShape::translucentWithCompositor()
{
    {
        CompositorStandIn compositor;
        QTRY_VERIFY(QX11Info::isCompositingManagerRunning());
        const std::unique_ptr<MainWindow> window = shownWindow();
        QVERIFY(window);
        QVERIFY(window->mask().isEmpty());
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));

        // A window shaped before the compositing manager started takes its translucency back
        // as the manager takes its selection, without waiting to be activated.
        QTRY_VERIFY(m_Window->mask().isEmpty());
    }
    // And its shape as soon as the compositing manager has gone, the new window too.
    QTRY_VERIFY(!QX11Info::isCompositingManagerRunning());
    QTRY_VERIFY(!m_Window->mask().isEmpty());
    const std::unique_ptr<MainWindow> other = shownWindow();
    QVERIFY(other);
    QVERIFY(!other->mask().isEmpty());
}

QTEST_MAIN(TestWindowShape)
#include "tst_windowshape.moc"
