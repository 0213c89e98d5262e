#ifndef FONTENGINE_H
#define FONTENGINE_H

// On Windows, has Qt draw text with its own FreeType engine instead of GDI's, unless the
// environment names a platform of its own (QT_QPA_PLATFORM). GDI hands Qt glyphs whose coverage
// is meant for an opaque background: on the book's translucent page the thin left stems of
// letters came out transparent, and at 125% the small labels' letters were placed at uneven
// distances. Qt's FreeType engine draws the same fonts completely and evenly on any surface.
// Must run before the application object is created. Does nothing elsewhere.
void chooseFontEngine();

#endif // FONTENGINE_H
