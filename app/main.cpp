#include "designedsize.h"
#include "displayscaling.h"
#include "identity.h"
#include "mainwindow.h"
#include "platformchoices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    const PlatformChoices platform;
    QApplication application(argc, argv);
    // Before any window or picture is made: Qt keeps the first device pixel ratio it hands out.
    // Whatever the environment asks, the window opens wholly on its screen.
    fitScreenScales(DesignedSize::ofReaderWindow());
    platform.chooseFontHinting();
    applyApplicationIdentity();

    MainWindow window;
    window.move(centredOn(window.screen(), window.size()));
    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();
    platform.keepFromChildProcesses();
    return application.exec();
}
