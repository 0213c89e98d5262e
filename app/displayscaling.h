#ifndef DISPLAYSCALING_H
#define DISPLAYSCALING_H

#include <QPoint>
#include <QSize>

class QScreen;

// Scales the whole window by the desktop's setting (a font DPI of 144 is 150%, 192 is 200%)
// and lets icons pick their drawings for that density. Qt reads these settings when the
// application object is created, so this must run before it.
void enableHighDpiScaling();

// Chooses the scale each screen is drawn at, for a window p_Window device-independent pixels
// large: a screen whose DPI lies near a whole step is drawn at that step, as the desktop surely
// meant (a plain X server reporting 100 DPI asks for 104%, which would blur the whole window and
// lay a picture drawn for no step); a scale given for all screens (QT_SCALE_FACTOR) multiplies
// it; and the window is never drawn larger than the screen can show (scaleShown). Scales given
// for each screen (QT_SCREEN_SCALE_FACTORS) are the reader's own and are not brought to a step.
// Runs once the application object exists, before any window or picture is made, and again for
// every screen added later. A window of no size fits any screen.
void fitScreenScales(const QSize &p_Window);

// The scale drawn for a screen whose DPI asks for p_Scale: 100%, 150% or 200% when within a
// tenth of it, else p_Scale itself.
qreal scaleDrawn(qreal p_Scale);

// The scale a window of p_Window device-independent pixels is shown at where p_Asked is asked
// and the screen's available area is p_Available pixels: p_Asked where the window fits, else the
// largest step of 25% from 100% up that fits; 100% for a scale that is no number, is not above
// zero or is infinite, and where not even 100% fits.
qreal scaleShown(qreal p_Asked, const QSize &p_Window, const QSize &p_Available);

// Where a window of p_Window opens on p_Screen: centred on its available area, and where it is
// larger than that, with its top left corner, which holds its title and the book's edge, on it.
QPoint centredOn(const QScreen *p_Screen, const QSize &p_Window);

#endif // DISPLAYSCALING_H
