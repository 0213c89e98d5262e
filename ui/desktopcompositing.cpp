#include "desktopcompositing.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef LUMORIA_HAVE_X11EXTRAS
#include <QX11Info>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#endif

bool desktopComposesWindows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#ifdef LUMORIA_HAVE_X11EXTRAS
    // Whether anyone owns the compositing manager's selection of the screen.
    return QX11Info::isCompositingManagerRunning();
#else
    return false;
#endif
}

CompositingWatch::CompositingWatch(QObject *p_Parent) : QObject(p_Parent)
{
    watchSelection();
}

void CompositingWatch::watchSelection()
{
#ifdef LUMORIA_HAVE_X11EXTRAS
    if (!QX11Info::isPlatformX11())
        return;
    xcb_connection_t *connection = QX11Info::connection();
    // Qt's own X11 connection has agreed its XFixes version already, as the extension requires
    // before any other request of it.
    const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
    if (!atom)
        return;
    m_Selection = atom->atom;
    std::free(atom);
    m_NotifyType = fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    xcb_xfixes_select_selection_input(connection, QX11Info::appRootWindow(), m_Selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

bool CompositingWatch::nativeEventFilter(const QByteArray &p_Type, void *p_Message, long *)
{
#ifdef LUMORIA_HAVE_X11EXTRAS
    if (p_Type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<xcb_generic_event_t *>(p_Message);
    if ((event->response_type & 0x7f) != m_NotifyType)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    // Qt reads the same event after this filter to update what it reports, so the news waits
    // until then.
    if (notify->selection == m_Selection)
        QMetaObject::invokeMethod(this, "changed", Qt::QueuedConnection);
#else
    Q_UNUSED(p_Type)
    Q_UNUSED(p_Message)
#endif
    return false;
}
