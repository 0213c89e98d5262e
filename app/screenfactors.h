#ifndef SCREENFACTORS_H
#define SCREENFACTORS_H

#include <QHash>
#include <QRect>

class QScreen;

// The program's one use of Qt's private high-DPI interface. Once the application object exists,
// Qt offers no public way to change the scale it draws a screen at, and its public rounding
// policies cannot keep 150% while bringing 104% to 100%. tst_screenfactors fails if a Qt update
// changes what these rely on.
namespace ScreenFactors {

// The scale that applies to every screen alike (QT_SCALE_FACTOR, QT_DEVICE_PIXEL_RATIO), and
// the one of p_Screen's own (from its DPI or QT_SCREEN_SCALE_FACTORS); the screen is drawn at
// their product. The platform's own device pixels (a Retina display's) are in neither.
qreal globalScale();
qreal screenScale(const QScreen *p_Screen);

// p_Screen's available area in the window system's own pixels, whatever Qt's scale.
QRect availablePixels(const QScreen *p_Screen);

// Draws each screen of p_Scales at its scale from now on, with nothing multiplied in; other
// screens keep their own scale. Only before any window exists.
void drawAt(const QHash<QScreen *, qreal> &p_Scales);

} // namespace ScreenFactors

#endif // SCREENFACTORS_H
