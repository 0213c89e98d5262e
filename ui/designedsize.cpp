/*
 * Freezes a window at the size it has when keep is called, so the form must have sized it by then,
 * and filters its later state changes.
 */
#include "designedsize.h"

#include <QEvent>
#include <QWidget>

DesignedSize::DesignedSize(QWidget *p_Window) : QObject(p_Window)
{
    p_Window->setFixedSize(p_Window->size());
    p_Window->installEventFilter(this);
}

void DesignedSize::keep(QWidget *p_Window)
{
    new DesignedSize(p_Window);
}

QSize DesignedSize::ofReaderWindow()
{
    return QSize(LUMORIA_FORM_WIDTH, LUMORIA_FORM_HEIGHT);
}

bool DesignedSize::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::WindowStateChange) {
        auto *window = static_cast<QWidget *>(p_Watched);
        const Qt::WindowStates stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
        // Other bits survive: minimized plus maximized becomes just minimized. The state change
        // this sets off finds neither bit and ends there.
        if (window->windowState() & stretched)
            window->setWindowState(window->windowState() & ~stretched);
    }
    return QObject::eventFilter(p_Watched, p_Event);
}
