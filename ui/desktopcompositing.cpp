#include "desktopcompositing.h"

#include <QGuiApplication>

#ifdef LUMORIA_HAVE_X11EXTRAS
#include <QX11Info>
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
