/*
 * Focus changes anywhere in the application reach follow(), which lays the ring over a control
 * given to watch() or hides it for anything else, including no focus at all.
 */
#include "focusring.h"

#include "accessiblecontainer.h"

#include <QApplication>
#include <QPainter>

namespace {

const int ringWidth = 2;

} // namespace

FocusRing::FocusRing(QWidget *p_Parent) : QWidget(p_Parent)
{
    setObjectName(QStringLiteral("focus_ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // A screen reader tells of the focus itself; the ring is no control to list.
    AccessibleContainer::passOver(this);
    connect(qApp, SIGNAL(focusChanged(QWidget *, QWidget *)), this,
            SLOT(follow(QWidget *, QWidget *)));
}

void FocusRing::watch(QWidget *p_Control)
{
    m_Controls << p_Control;
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), ringWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path: at width 2, an inset of 1 keeps the outer half from being clipped.
    const qreal inset = ringWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
}

void FocusRing::follow(QWidget *, QWidget *p_Now)
{
    if (!m_Controls.contains(p_Now)) {
        hide();
        return;
    }
    // The parent must be an ancestor of the control for mapTo() to work.
    const QPoint origin = p_Now->mapTo(parentWidget(), QPoint());
    // A control of 100 by 30 gets a ring of 104 by 34, its line just outside the control.
    setGeometry(
        QRect(origin, p_Now->size()).adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth));
    show();
    raise();
}
