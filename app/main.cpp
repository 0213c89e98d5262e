#include "displayscaling.h"
#include "identity.h"
#include "mainwindow.h"

#include <QApplication>

#ifdef LUMORIA_STATIC_PLUGINS
#include <QtPlugin>
Q_IMPORT_PLUGIN(AccessibleFactory)
Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
Q_IMPORT_PLUGIN(QDDSPlugin)
Q_IMPORT_PLUGIN(QICNSPlugin)
Q_IMPORT_PLUGIN(QICOPlugin)
Q_IMPORT_PLUGIN(QJp2Plugin)
Q_IMPORT_PLUGIN(QMngPlugin)
Q_IMPORT_PLUGIN(QTgaPlugin)
Q_IMPORT_PLUGIN(QTiffPlugin)
Q_IMPORT_PLUGIN(QWbmpPlugin)
Q_IMPORT_PLUGIN(QWebpPlugin)
#endif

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
