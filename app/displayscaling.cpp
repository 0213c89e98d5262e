#include "displayscaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

namespace {

// Qt offers no rounding policy of its own that keeps 150% and rounds 104% to 100%. A scale
// factor of the screen's own takes the place of the one Qt computed from its DPI; a factor given
// for every screen (QT_SCALE_FACTOR) multiplies it as before, and the platform's own device
// pixels (a Retina display's) stay as they are.
void roundScale(QScreen *p_Screen)
{
    const qreal scale = p_Screen->devicePixelRatio() / p_Screen->handle()->devicePixelRatio() /
                        QHighDpiScaling::factor(static_cast<const QScreen *>(nullptr));
    const qreal drawn = scaleDrawn(scale);
    if (qFuzzyCompare(scale, drawn))
        return;
    // Qt heeds the screens' own factors only once one of them differs from 1; a passing factor
    // of 2 makes sure of that before the one meant.
    if (qFuzzyCompare(drawn, qreal(1)))
        QHighDpiScaling::setScreenFactor(p_Screen, 2);
    QHighDpiScaling::setScreenFactor(p_Screen, drawn);
}

} // namespace

void enableHighDpiScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt 5 would round 150% up to 200%, making the book a third larger than the desktop asks.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

qreal scaleDrawn(qreal p_Scale)
{
    for (const qreal step : {1.0, 1.5, 2.0}) {
        if (qAbs(p_Scale - step) <= step / 10)
            return step;
    }
    return p_Scale;
}

void roundScreenScalesToSteps()
{
    // Scales set for each screen are the reader's own choice, kept as they are.
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        roundScale(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, roundScale);
}
