#ifndef PLATFORMCHOICES_H
#define PLATFORMCHOICES_H

// What the program chooses of Qt's platform integration, made before the application object
// exists and taken back once Qt has read it, as it makes the first window, so that the programs
// the reader starts (the web browser a link opens) inherit the reader's environment unchanged.
//
// On X11 Qt loads an OpenGL integration (GLX, and with it Mesa's driver and LLVM) as it starts,
// though nothing in the program draws with OpenGL: none is loaded unless the environment names
// one (QT_XCB_GL_INTEGRATION).
class PlatformChoices
{
public:
    PlatformChoices();

    // Once the first window has been shown.
    void keepFromChildProcesses() const;

private:
    bool m_ChoseGlIntegration = false;
};

#endif // PLATFORMCHOICES_H
