#ifndef WINDOWFRAME_H
#define WINDOWFRAME_H

#include "bookpicture.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>

class CompositingWatch;
class QLabel;
class QMouseEvent;
class QPoint;
class QScreen;
class QWidget;

// What stands in for the frame the reader window does without: the book picture behind it, laid
// at the window's width for the screen's pixel density; the book's outline as the window's shape
// while no compositing manager can show the picture's transparency; and the drag that moves the
// window by the book.
class WindowFrame : public QObject
{
    Q_OBJECT

public:
    // p_Ribbons hang from the window's top edge and belong to its shape; while the pointer is
    // over one of p_Controls, a drag leaves the window where it is.
    WindowFrame(QWidget *p_Window, QLabel *p_Picture, const QList<QWidget *> &p_Ribbons,
                const QList<QWidget *> &p_Controls);

    // From the window's own handlers: a press that no widget of the window took, and a move.
    void beginDrag(QMouseEvent *p_Event);
    void drag(QMouseEvent *p_Event);
    bool isDragging() const;
    // A press on p_Label, a label whose text the reader may select, below its text is a press
    // on the book: it passes on to the window, and so do the moves and the release after it.
    void letDragBelowText(QLabel *p_Label);

public slots:
    void layPicture();
    void fitShapeToDesktop();
    void endDrag();

private slots:
    void changeScreen(QScreen *p_Screen);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    void followScreen();
    void watchScreen(QScreen *p_Screen);
    bool isOnTheBook(const QPoint &p_Position);
    bool passOnBelowText(QLabel *p_Label, QMouseEvent *p_Event);
    QPoint keptReachable(const QPoint &p_Position, const QPoint &p_Pointer) const;
    static bool systemTakesDrag(QMouseEvent *p_Event);
    static bool isBelowText(const QLabel *p_Label, const QPoint &p_Position);
    QRegion outline();

    QWidget *m_Window;
    QLabel *m_Picture;
    QList<QWidget *> m_Ribbons;
    QList<QWidget *> m_Controls;
    QList<QLabel *> m_SelectableLabels;
    QLabel *m_PassingOn = nullptr; // the label whose press went on to the window
    BookPicture m_BookPicture;
    CompositingWatch *m_Compositing;
    QPointer<QScreen> m_Screen;

    // The drag anchor: where the press was, in window coordinates.
    int m_PressX = 0;
    int m_PressY = 0;
    bool m_Dragging = false;
};

#endif // WINDOWFRAME_H
