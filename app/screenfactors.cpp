#include "screenfactors.h"

#include <QGuiApplication>
#include <QScreen>

#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

namespace ScreenFactors {

qreal globalScale()
{
    return QHighDpiScaling::factor(static_cast<const QScreen *>(nullptr));
}

qreal screenScale(const QScreen *p_Screen)
{
    return QHighDpiScaling::factor(p_Screen) / globalScale();
}

QRect availablePixels(const QScreen *p_Screen)
{
    return p_Screen->handle()->availableGeometry();
}

// A screen's own factor takes the place of the one Qt computed from its DPI, but Qt heeds the
// screens' own factors only once one of them has differed from 1: a passing factor of 2 makes
// sure of that before a factor of 1.
void drawAt(const QHash<QScreen *, qreal> &p_Scales)
{
    QHash<QScreen *, qreal> scales;
    // The global factor goes; screens not named keep their whole scale as their own.
    for (QScreen *screen : QGuiApplication::screens())
        scales.insert(screen, p_Scales.value(screen, QHighDpiScaling::factor(screen)));
    QHighDpiScaling::setGlobalFactor(1);
    for (auto scale = scales.cbegin(); scale != scales.cend(); ++scale) {
        if (qFuzzyCompare(scale.value(), qreal(1)))
            QHighDpiScaling::setScreenFactor(scale.key(), 2);
        QHighDpiScaling::setScreenFactor(scale.key(), scale.value());
    }
}

} // namespace ScreenFactors
