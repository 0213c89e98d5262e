#include "displayscaling.h"

#include "screenfactors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

#include <cmath>

namespace {

// Compared as reals: a scale of 1e308 would overflow any pixel count.
bool fitsAt(const QSize &p_Window, const QSize &p_Available, qreal p_Scale)
{
    return std::ceil(p_Window.width() * p_Scale) <= p_Available.width() &&
           std::ceil(p_Window.height() * p_Scale) <= p_Available.height();
}

// What the desktop and the environment ask for p_Screen, where p_Global is the scale given for
// every screen.
qreal scaleAsked(const QScreen *p_Screen, qreal p_Global)
{
    qreal own = ScreenFactors::screenScale(p_Screen);
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        own = scaleDrawn(own);
    return p_Global * own;
}

qreal scaleFitted(const QScreen *p_Screen, qreal p_Global, const QSize &p_Window)
{
    return scaleShown(scaleAsked(p_Screen, p_Global), p_Window,
                      ScreenFactors::availablePixels(p_Screen).size());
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

qreal scaleShown(qreal p_Asked, const QSize &p_Window, const QSize &p_Available)
{
    if (!qIsFinite(p_Asked) || !(p_Asked > 0))
        return 1;
    if (fitsAt(p_Window, p_Available, p_Asked))
        return p_Asked;
    // No step above what the area holds is tried, however large the scale asked.
    const qreal widest = qMin(qreal(p_Available.width()) / qMax(p_Window.width(), 1),
                              qreal(p_Available.height()) / qMax(p_Window.height(), 1));
    for (int quarters = qFloor(qMin(p_Asked, widest) * 4); quarters >= 4; --quarters) {
        if (fitsAt(p_Window, p_Available, quarters / 4.0))
            return quarters / 4.0;
    }
    return qMin(p_Asked, qreal(1));
}

void fitScreenScales(const QSize &p_Window)
{
    const qreal global = ScreenFactors::globalScale();
    QHash<QScreen *, qreal> scales;
    bool asQtDraws = true;
    for (QScreen *screen : QGuiApplication::screens()) {
        const qreal fitted = scaleFitted(screen, global, p_Window);
        scales.insert(screen, fitted);
        asQtDraws = asQtDraws && qFuzzyCompare(fitted, global * ScreenFactors::screenScale(screen));
    }
    // Where Qt draws every screen as chosen already, its scales stay its own, following a
    // desktop that changes its DPI later.
    if (!asQtDraws)
        ScreenFactors::drawAt(scales);

    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // A screen added later has only its own scale now; the one given for all is multiplied in.
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp,
                     [global, p_Window](QScreen *p_Screen) {
                         const qreal fitted = scaleFitted(p_Screen, global, p_Window);
                         if (!qFuzzyCompare(fitted, ScreenFactors::globalScale() *
                                                        ScreenFactors::screenScale(p_Screen)))
                             ScreenFactors::drawAt({{p_Screen, fitted}});
                     });
}

QPoint centredOn(const QScreen *p_Screen, const QSize &p_Window)
{
    const QRect area = p_Screen->availableGeometry();
    QRect placed(QPoint(), p_Window);
    placed.moveCenter(area.center());
    return QPoint(qMax(placed.left(), area.left()), qMax(placed.top(), area.top()));
}
