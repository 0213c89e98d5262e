// The floor for the launch benchmark: the least a Qt Widgets program does to show a window of
// the reader's kind, one frameless, translucent window of the reader's form size and nothing in
// it, with the reader's own platform choices: no OpenGL on X11, the same high-DPI scaling, and
// the screens' scales chosen for that size.

#include "displayscaling.h"
#include "platformchoices.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    const QSize formSize(LUMORIA_FORM_WIDTH, LUMORIA_FORM_HEIGHT);
    enableHighDpiScaling();
    const PlatformChoices platform;
    QApplication application(argc, argv);
    fitScreenScales(formSize);

    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    window.resize(formSize);
    window.show();
    platform.keepFromChildProcesses();
    return application.exec();
}
