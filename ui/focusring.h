#ifndef FOCUSRING_H
#define FOCUSRING_H

#include <QList>
#include <QWidget>

// A ring drawn around whichever of the watched controls has the focus, for controls whose look
// shows no focus of its own; without the focus they look exactly as before.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    explicit FocusRing(QWidget *p_Parent);

    void watch(QWidget *p_Control);

protected:
    void paintEvent(QPaintEvent *p_Event) override;

private slots:
    void follow(QWidget *p_Old, QWidget *p_Now);

private:
    QList<QWidget *> m_Controls;
};

#endif // FOCUSRING_H
