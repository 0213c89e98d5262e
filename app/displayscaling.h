#ifndef DISPLAYSCALING_H
#define DISPLAYSCALING_H

// Scales the whole window by the desktop's setting (a font DPI of 144 is 150%, 192 is 200%)
// and lets icons pick their drawings for that density. Qt reads these settings when the
// application object is created, so this must run before it.
void enableHighDpiScaling();

#endif // DISPLAYSCALING_H
