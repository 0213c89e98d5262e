#ifndef FONTENGINE_H
#define FONTENGINE_H

// On Windows, has Qt draw text with its own FreeType engine instead of GDI's, unless the
// environment names a platform of its own (QT_QPA_PLATFORM). With GDI's engine the thin left
// stems of letters came out transparent on the book's translucent page, while the same font was
// complete in the opaque list boxes, and at 125% the small labels' letters stood at uneven
// distances. Qt's engine draws the same fonts completely and evenly on any surface.
// Must run before the application object is created. Does nothing elsewhere.
void chooseFontEngine();

#endif // FONTENGINE_H
