/*
 * Saves the icons the buttons carry at construction, then deals them out at once and again on each
 * direction change of the back button, the only one watched.
 */
#include "arrowdirection.h"

#include <QAbstractButton>
#include <QEvent>

ArrowDirection::ArrowDirection(QAbstractButton *p_Back, QAbstractButton *p_Forward,
                               QObject *p_Parent)
    : QObject(p_Parent), m_Back(p_Back), m_Forward(p_Forward), m_Left(p_Back->icon()),
      m_Right(p_Forward->icon())
{
    m_Back->installEventFilter(this);
    point();
}

bool ArrowDirection::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::LayoutDirectionChange)
        point();
    return QObject::eventFilter(p_Watched, p_Event);
}

void ArrowDirection::point()
{
    const bool reversed = m_Back->layoutDirection() == Qt::RightToLeft;
    // Picked from the saved pair, not from the buttons, so a repeated call cannot swap them back.
    m_Back->setIcon(reversed ? m_Right : m_Left);
    m_Forward->setIcon(reversed ? m_Left : m_Right);
}
