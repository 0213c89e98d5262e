#ifndef DESIGNEDSIZE_H
#define DESIGNEDSIZE_H

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a window at the size its form was laid out for: fixed, so a window manager offers no
// resizing, and taken back from a maximised or full-screen state that a window manager imposes
// anyway, which would leave the form's widgets scattered over a stretched window.
class DesignedSize : public QObject
{
    Q_OBJECT

public:
    // Fixes p_Window at its present size; it owns what this makes.
    static void keep(QWidget *p_Window);

    // The reader window's size as its form lays it out, before any window is built.
    static QSize ofReaderWindow();

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    explicit DesignedSize(QWidget *p_Window);
};

#endif // DESIGNEDSIZE_H
