#ifndef ARROWDIRECTION_H
#define ARROWDIRECTION_H

#include <QIcon>
#include <QObject>

class QAbstractButton;

// Keeps each arrow pointing the way it steps: a right-to-left layout puts the previous verse on
// the right and the next on the left, so the two swap their pictures there.
class ArrowDirection : public QObject
{
    Q_OBJECT

public:
    ArrowDirection(QAbstractButton *p_Back, QAbstractButton *p_Forward, QObject *p_Parent);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    void point();

    QAbstractButton *m_Back;
    QAbstractButton *m_Forward;
    QIcon m_Left;  // the back arrow's picture as the form gives it
    QIcon m_Right; // the forward arrow's
};

#endif // ARROWDIRECTION_H
