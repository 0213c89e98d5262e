// The program started as a reader would start it, with whatever scale the environment asks, on
// a small X display (1024 x 768, no window manager): its window appears, wholly on the screen
// and centred, at the scale that fits. Each case waits a bounded time for the window; none
// measures how long it took.

#include "missingtool.h"

#include <QProcess>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The window's size at 100%. At 125% it is 915 pixels wide; at 150% it would be 1098, too wide for
// 1024.
const QSize designed(732, 521);

// A connection of the test's own that hears of every top-level window mapped.
class MapWatch
{
public:
    // A null display name makes xcb take the one in DISPLAY. A failed connection is still an
    // object, not null, so the error has to be asked for, and the destructor must release it in
    // either case.
    MapWatch() : m_Connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_Connection))
            return;
        // The first screen of the display. The setup data belongs to the connection and must not
        // be freed.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data;
        m_Root = screen->root;
        m_Screen = QSize(screen->width_in_pixels, screen->height_in_pixels);
        // Reports the mapping of the root's direct children. It is selected here, before a program
        // is started, so that no window can appear unheard.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_Connection, m_Root, XCB_CW_EVENT_MASK, &mask);
        const QByteArray name = "_NET_WM_PID";
        // The 0 for only_if_exists creates the atom when no client has used the name yet. The
        // reply is allocated by xcb and freed below.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_Connection, xcb_intern_atom(m_Connection, 0, name.size(), name.constData()), nullptr);
        m_PidAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        xcb_flush(m_Connection);
    }
    ~MapWatch() { xcb_disconnect(m_Connection); }

    bool isConnected() const { return !xcb_connection_has_error(m_Connection); }
    QSize screen() const { return m_Screen; }

    // The geometry of p_Process's first mapped top-level window, relative to the screen; an
    // empty one when the process ends or nothing is mapped within p_Seconds.
    QRect waitForWindow(QProcess &p_Process, int p_Seconds)
    {
        QDeadlineTimer deadline(p_Seconds * 1000);
        // Also stops when the process ends, so a crash at start does not cost the whole wait.
        while (!deadline.hasExpired() && p_Process.state() == QProcess::Running) {
            // Empties the queue before waiting again; xcb_poll_for_event() returns null at once
            // when nothing is queued.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_Connection)) {
                QRect shown;
                // The top bit only marks an event sent by another client, so it is masked off:
                // 0x93 and 0x13 are both MapNotify.
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    // Passes over menus, tool tips and the like, which set override_redirect, and
                    // the windows of other processes.
                    if (!map->override_redirect && pidOf(map->window) == p_Process.processId())
                        shown = geometryOf(map->window);
                }
                // Freed before the return below, so that a found window does not leak its event.
                std::free(event);
                if (!shown.isEmpty())
                    return shown;
            }
            // Serves as the pause between polls, and lets QProcess notice the program's end
            // without an event loop, which keeps state() above up to date.
            p_Process.waitForFinished(20);
        }
        return QRect();
    }

private:
    // Reads one 32-bit item of the property the client sets on its own window. The result is -1,
    // which matches no process, when the window is gone or lacks the property.
    qint64 pidOf(xcb_window_t p_Window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_Connection,
            xcb_get_property(m_Connection, 0, p_Window, m_PidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        qint64 pid = -1;
        // The length is in bytes, so 4 means the single value is there.
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    // A window's own x and y are relative to its parent, so the position comes from translating
    // its corner (0, 0) to the root. If either reply fails the rectangle is empty, and
    // waitForWindow() goes on waiting.
    QRect geometryOf(xcb_window_t p_Window)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_Connection, xcb_get_geometry(m_Connection, p_Window), nullptr);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            m_Connection, xcb_translate_coordinates(m_Connection, p_Window, m_Root, 0, 0), nullptr);
        QRect shown;
        if (geometry && origin)
            shown = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return shown;
    }

    xcb_connection_t *m_Connection;
    xcb_window_t m_Root = 0;
    QSize m_Screen;
    xcb_atom_t m_PidAtom = XCB_ATOM_NONE;
};

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOnTheScreen_data();
    void windowOnTheScreen();

private:
    // One connection for all rows. Events left over from an earlier row are dropped by the process
    // check in waitForWindow().
    std::unique_ptr<MapWatch> m_Watch;
};

void TestScreenFit::initTestCase()
{
    if (!QX11Info::isPlatformX11())
        LUMORIA_MISSING("an X11 display, such as Xvfb (xvfb-run)");
    m_Watch = std::make_unique<MapWatch>();
    QVERIFY(m_Watch->isConnected());
    // The scales expected below hold for this size only, so another display fails here, once, and
    // not in every row.
    QCOMPARE(m_Watch->screen(), QSize(1024, 768));
}

// A scale that fits is kept, a finite one too large comes down to 1.25, and one that is no finite
// number counts as 1.0.
void TestScreenFit::windowOnTheScreen_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qreal>("scale");

    // 1024 x 768 holds the window at 125% at most; the display's 100 DPI is drawn at 100%.
    QTest::newRow("nothing asked") << QString() << QString() << 1.0;
    QTest::newRow("125%, which fits") << "QT_SCALE_FACTOR"
                                      << "1.25" << 1.25;
    QTest::newRow("half size") << "QT_SCALE_FACTOR"
                               << "0.5" << 0.5;
    QTest::newRow("200%") << "QT_SCALE_FACTOR"
                          << "2" << 1.25;
    QTest::newRow("4,000%") << "QT_SCALE_FACTOR"
                            << "40" << 1.25;
    QTest::newRow("100,000%") << "QT_SCALE_FACTOR"
                              << "1000" << 1.25;
    QTest::newRow("1e308") << "QT_SCALE_FACTOR"
                           << "1e308" << 1.25;
    // Not a very large scale but no usable one: 100%, where 1e308 gives 125%.
    QTest::newRow("infinite") << "QT_SCALE_FACTOR"
                              << "inf" << 1.0;
    QTest::newRow("no number") << "QT_SCALE_FACTOR"
                               << "nan" << 1.0;
    QTest::newRow("device pixel ratio 100") << "QT_DEVICE_PIXEL_RATIO"
                                            << "100" << 1.25;
    QTest::newRow("the largest font DPI") << "QT_FONT_DPI"
                                          << "2147483647" << 1.25;
    QTest::newRow("the screen's own factor 40") << "QT_SCREEN_SCALE_FACTORS"
                                                << "40" << 1.25;
}

// Each row starts a new process, because Qt takes these variables from the environment at start.
void TestScreenFit::windowOnTheScreen()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(qreal, scale);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set outright, so that a platform named in the test's own environment does not keep the
    // program off the X display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!variable.isEmpty())
        environment.insert(variable, value);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(LUMORIA_PROGRAM_PATH), QStringList());
    QVERIFY(program.waitForStarted());

    // Far longer than it should ever take, so that only a window that never comes fails.
    const QRect shown = m_Watch->waitForWindow(program, 30);
    // Taken before kill(), after which no program would be running. The program is ended ahead of
    // the checks, as a failed one leaves the function.
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, "the program ended before its window appeared");
    QVERIFY2(!shown.isEmpty(), "no window appeared");

    const QRect screen(QPoint(0, 0), m_Watch->screen());
    QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                    .arg(shown.x())
                                                    .arg(shown.y())
                                                    .arg(shown.width())
                                                    .arg(shown.height())));
    // One pixel of tolerance, as the scaled size need not be whole: 521 at 1.25 is 651.25.
    QVERIFY(qAbs(shown.width() - designed.width() * scale) <= 1);
    QVERIFY(qAbs(shown.height() - designed.height() * scale) <= 1);
    // QRect::center() rounds to whole pixels: a 915 wide window at x 54 ends at 968 and has its
    // centre at 511, as the screen does.
    QVERIFY(qAbs(shown.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(shown.center().y() - screen.center().y()) <= 1);
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
