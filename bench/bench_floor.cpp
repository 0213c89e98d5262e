// The floor for the launch benchmark: the least a Qt Widgets program does to show a window of
// the reader's kind, one frameless, translucent 732 x 521 window and nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    window.resize(732, 521);
    window.show();
    return application.exec();
}
