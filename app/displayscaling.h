#ifndef DISPLAYSCALING_H
#define DISPLAYSCALING_H

#include <QtGlobal>

// Scales the whole window by the desktop's setting (a font DPI of 144 is 150%, 192 is 200%)
// and lets icons pick their drawings for that density. Qt reads these settings when the
// application object is created, so this must run before it.
void enableHighDpiScaling();

// Draws each screen whose scale lies near a whole step at that step, as the desktop surely
// meant: a plain X server reporting 100 DPI asks for 104%, which would blur the whole window
// and lay a picture drawn for no step. Runs once the application object exists, before any
// window is made, and again for every screen added later. Scales given to Qt for each screen
// (QT_SCREEN_SCALE_FACTORS) stay as they are; one given for all screens (QT_SCALE_FACTOR) is
// drawn as given, times the step.
void roundScreenScalesToSteps();

// The scale drawn for a screen whose DPI asks for p_Scale: 100%, 150% or 200% when within a
// tenth of it, else p_Scale itself.
qreal scaleDrawn(qreal p_Scale);

#endif // DISPLAYSCALING_H
