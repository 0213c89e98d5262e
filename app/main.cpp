#include "displayscaling.h"
#include "fontengine.h"
#include "identity.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    chooseFontEngine();
    QApplication application(argc, argv);
    roundScreenScalesToSteps();
    applyApplicationIdentity();

    MainWindow window;
    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();
    return application.exec();
}
