#include "windowframe.h"

#include "desktopcompositing.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

WindowFrame::WindowFrame(QWidget *p_Window, QLabel *p_Picture, const QList<QWidget *> &p_Ribbons,
                         const QList<QWidget *> &p_Controls)
    : QObject(p_Window), m_Window(p_Window), m_Picture(p_Picture), m_Ribbons(p_Ribbons),
      m_Controls(p_Controls), m_BookPicture(QStringLiteral("://images/the_book.png")),
      m_Compositing(new CompositingWatch(this))
{
    connect(m_Compositing, SIGNAL(changed()), this, SLOT(fitShapeToDesktop()));
    m_Window->installEventFilter(this);
}

// Every button counts, but only on the book itself: a press that a label's link passed on to
// the window starts nothing. Wayland lets no program place its
// own window, so there the window system takes the drag over. On X11 the program moves the
// window itself: a move handed to the window manager after the button is already up, as after
// a quick click, would have it follow the pointer until the next click.
void WindowFrame::beginDrag(QMouseEvent *p_Event)
{
    m_Dragging = false;
    if (!isOnTheBook(p_Event->pos()))
        return;
    m_PressX = p_Event->x();
    m_PressY = p_Event->y();
    QWindow *window = m_Window->windowHandle();
    if (window && systemTakesDrag(p_Event) && window->startSystemMove())
        return;
    m_Dragging = true;
}

// Windows' own move, which snaps the window to the screen's edges, ends with the left button
// only: after a press of another it would follow the pointer until the next left click.
bool WindowFrame::systemTakesDrag(QMouseEvent *p_Event)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return false;
    return platform != QLatin1String("windows") || p_Event->button() == Qt::LeftButton;
}

void WindowFrame::drag(QMouseEvent *p_Event)
{
    if (!m_Dragging || p_Event->buttons() == Qt::NoButton)
        return;
    for (QWidget *control : qAsConst(m_Controls)) {
        if (control->underMouse())
            return;
    }
    m_Window->move(
        keptReachable(QPoint(p_Event->globalX() - m_PressX, p_Event->globalY() - m_PressY),
                      p_Event->globalPos()));
}

// The ribbons are the one way to close or minimise the window: their strip stays within the
// area the desktop leaves to windows on the screen under the pointer, which some window
// managers do not see to for a window without a frame.
QPoint WindowFrame::keptReachable(const QPoint &p_Position, const QPoint &p_Pointer) const
{
    QScreen *screen = QGuiApplication::screenAt(p_Pointer);
    if (!screen)
        screen = m_Window->screen();
    QRect strip;
    for (QWidget *ribbon : qAsConst(m_Ribbons)) {
        if (!ribbon->isHidden())
            strip |= QRect(ribbon->mapTo(m_Window, QPoint()), ribbon->size());
    }
    strip &= m_Window->rect();
    if (!screen || strip.isEmpty())
        return p_Position;
    const QRect area = screen->availableGeometry();
    QPoint position = p_Position;
    position.setX(qBound(area.left() - strip.left(), position.x(), area.right() - strip.right()));
    position.setY(qBound(area.top() - strip.top(), position.y(), area.bottom() - strip.bottom()));
    return position;
}

void WindowFrame::letDragBelowText(QLabel *p_Label)
{
    m_SelectableLabels.append(p_Label);
    p_Label->installEventFilter(this);
}

// Left unaccepted by the label, the event goes on to the widgets under it, up to the window.
bool WindowFrame::passOnBelowText(QLabel *p_Label, QMouseEvent *p_Event)
{
    switch (p_Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_PassingOn = isBelowText(p_Label, p_Event->pos()) ? p_Label : nullptr;
        break;
    case QEvent::MouseMove:
        break;
    case QEvent::MouseButtonRelease:
        if (m_PassingOn != p_Label || p_Event->buttons() != Qt::NoButton)
            break;
        m_PassingOn = nullptr;
        p_Event->ignore();
        return true;
    default:
        return false;
    }
    if (m_PassingOn != p_Label)
        return false;
    p_Event->ignore();
    return true;
}

// The text lies at the top of the label, as the page lays it out.
bool WindowFrame::isBelowText(const QLabel *p_Label, const QPoint &p_Position)
{
    const int textHeight =
        p_Label->text().isEmpty() ? 0 : p_Label->heightForWidth(p_Label->width());
    return p_Position.y() >= textHeight;
}

bool WindowFrame::isDragging() const
{
    return m_Dragging;
}

void WindowFrame::endDrag()
{
    m_Dragging = false;
}

// A drag ends with its button, and whenever the window can no longer see the button's release:
// once it loses the mouse grab, the focus, or its place on the screen.
bool WindowFrame::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Watched != m_Window) {
        auto *label = qobject_cast<QLabel *>(p_Watched);
        if (label && dynamic_cast<QMouseEvent *>(p_Event))
            return passOnBelowText(label, static_cast<QMouseEvent *>(p_Event));
        return QObject::eventFilter(p_Watched, p_Event);
    }
    switch (p_Event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        endDrag();
        break;
    case QEvent::ActivationChange:
        // A compositing manager may have started or stopped unseen, where the X server does not
        // report it.
        if (m_Window->isActiveWindow())
            fitShapeToDesktop();
        else
            endDrag();
        break;
    case QEvent::WinIdChange:
        followScreen();
        break;
    default:
        break;
    }
    return QObject::eventFilter(p_Watched, p_Event);
}

// A move to a screen of another pixel density, or a change of the screen's own, needs the
// picture drawn for the density. The window exists once the widget has its native window, and
// its first showing lays the picture in anyway.
void WindowFrame::followScreen()
{
    QWindow *window = m_Window->windowHandle();
    if (!window)
        return;
    connect(window, SIGNAL(screenChanged(QScreen *)), this, SLOT(changeScreen(QScreen *)),
            Qt::UniqueConnection);
    watchScreen(window->screen());
}

void WindowFrame::changeScreen(QScreen *p_Screen)
{
    watchScreen(p_Screen);
    layPicture();
}

void WindowFrame::watchScreen(QScreen *p_Screen)
{
    if (m_Screen)
        disconnect(m_Screen, SIGNAL(logicalDotsPerInchChanged(qreal)), this, SLOT(layPicture()));
    m_Screen = p_Screen;
    if (m_Screen)
        connect(m_Screen, SIGNAL(logicalDotsPerInchChanged(qreal)), this, SLOT(layPicture()));
}

bool WindowFrame::isOnTheBook(const QPoint &p_Position)
{
    // A label passes on the presses its links and selection leave alone; the page's verse
    // passes on those below its text, where the page lies bare.
    auto *label = qobject_cast<QLabel *>(m_Window->childAt(p_Position));
    if (label && m_SelectableLabels.contains(label))
        return isBelowText(label, label->mapFrom(m_Window, p_Position));
    return !label || !(label->openExternalLinks() ||
                       (label->textInteractionFlags() & Qt::TextSelectableByMouse));
}

void WindowFrame::layPicture()
{
    m_Picture->move(0, 0);
    m_Picture->resize(m_Window->size());
    const QPixmap picture =
        m_BookPicture.scaledToWidth(m_Window->width(), m_Window->devicePixelRatioF());
    if (picture.cacheKey() != m_Picture->pixmap(Qt::ReturnByValue).cacheKey())
        m_Picture->setPixmap(picture);
    fitShapeToDesktop();
}

// Without a compositing manager the transparent corners and the strip above the cover would
// show black; the window then takes the book's outline as its shape instead.
void WindowFrame::fitShapeToDesktop()
{
    if (desktopComposesWindows())
        m_Window->clearMask();
    else
        m_Window->setMask(outline());
}

// The book and the ribbons that hang from the window's top edge over the strip above the
// cover, each as far as it is drawn.
QRegion WindowFrame::outline()
{
    QRegion shape(m_BookPicture.outline(m_Window->width(), m_Window->devicePixelRatioF()));
    for (QWidget *ribbon : qAsConst(m_Ribbons)) {
        if (ribbon->isHidden())
            continue;
        const QImage drawn = ribbon->grab().toImage().scaled(ribbon->size());
        shape += QRegion(QBitmap::fromImage(drawn.createAlphaMask())).translated(ribbon->pos());
    }
    return shape;
}
