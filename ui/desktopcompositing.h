#ifndef DESKTOPCOMPOSITING_H
#define DESKTOPCOMPOSITING_H

#include <QAbstractNativeEventFilter>
#include <QObject>

// Whether the desktop blends translucent windows with what lies beneath them. An X11 desktop
// does only while a compositing manager runs; Windows, Wayland and macOS always do, and the
// remaining platforms (framebuffer, offscreen) could not give a window a shape anyway.
bool desktopComposesWindows();

// Tells when a compositing manager starts or stops on the application's X11 screen: it owns the
// screen's selection "_NET_WM_CM_S<screen>" while it runs, and the X server reports each change
// of that owner. Elsewhere the answer never changes and nothing is reported.
class CompositingWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit CompositingWatch(QObject *p_Parent = nullptr);

    bool nativeEventFilter(const QByteArray &p_Type, void *p_Message, long *p_Result) override;

signals:
    // desktopComposesWindows() already gives the new answer when this is emitted.
    void changed();

private:
    void watchSelection();

    unsigned m_Selection = 0;  // the selection's atom
    unsigned m_NotifyType = 0; // the X event type of a selection owner change
};

#endif // DESKTOPCOMPOSITING_H
