#ifndef PLATFORMCHOICES_H
#define PLATFORMCHOICES_H

// What the program chooses of Qt's platform integration, made before the application object
// exists and taken back once Qt has read it, as it makes the first window, so that the programs
// the reader starts (the web browser a link opens) inherit the reader's environment unchanged.
// Where the environment names a choice of its own, it is kept.
//
// On X11 Qt loads an OpenGL integration (GLX, and with it Mesa's driver and LLVM) as it starts,
// though nothing in the program draws with OpenGL: none is loaded unless the environment names
// one (QT_XCB_GL_INTEGRATION).
//
// On Windows Qt draws text with its own FreeType engine instead of GDI's, unless the environment
// names a platform (QT_QPA_PLATFORM): with GDI's engine the thin left stems of letters came out
// transparent on the book's translucent page, while the same font was complete in the opaque
// list boxes, and at 125% the small labels' letters stood at uneven distances. Qt's engine draws
// the same fonts completely on any surface. That engine hints glyphs fully on Windows, and
// advances hinted at the window's own size and drawn at another scale stood the letters of the
// small labels unevenly at 125% still ("Se arch"): while a screen is scaled it hints nothing, as
// Qt does on Linux.
class PlatformChoices
{
public:
    PlatformChoices();

    // Once the screens' scales are chosen, before any window is made.
    void chooseFontHinting() const;

    // Once the first window has been shown.
    void keepFromChildProcesses() const;

private:
    bool m_ChoseGlIntegration = false;
    bool m_ChoseFontEngine = false;
};

#endif // PLATFORMCHOICES_H
