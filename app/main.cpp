#include "displayscaling.h"
#include "identity.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication application(argc, argv);
    roundScreenScalesToSteps();
    applyApplicationIdentity();

    MainWindow window;
    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();
    return application.exec();
}
