#ifndef TEXTZOOM_H
#define TEXTZOOM_H

#include <QObject>
#include <QVector>

class QLabel;
class QWidget;

// Scales the verse's reference and text together in steps, from the form's own sizes. Wheel
// turns with Ctrl held over the page step too. The size lives only as long as the window.
class TextZoom : public QObject
{
    Q_OBJECT

public:
    TextZoom(QLabel *p_Reference, QLabel *p_Text, QWidget *p_Page, QObject *p_Parent);

    static const QVector<int> &steps(); // in percent, ascending
    int percent() const;

signals:
    void percentChanged(int p_Percent);

public slots:
    void zoomIn();
    void zoomOut();
    void reset();

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    void setStep(int p_Step);

    QLabel *m_Reference;
    QLabel *m_Text;
    int m_ReferenceSize;
    int m_TextSize;
    int m_Step;
    int m_WheelTurn = 0; // eighths of a degree not yet turned into a step
};

#endif // TEXTZOOM_H
