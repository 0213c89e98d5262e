#ifndef ELIDEDTOOLTIPS_H
#define ELIDEDTOOLTIPS_H

#include <QObject>

class QAbstractItemView;

// The whole text of an item that a watched view shows cut short, as the item's tool tip; over
// an item shown whole the view's own tip, if any, stays.
class ElidedToolTips : public QObject
{
    Q_OBJECT

public:
    explicit ElidedToolTips(QObject *p_Parent);

    void watch(QAbstractItemView *p_View);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private:
    QList<QAbstractItemView *> m_Views;
};

#endif // ELIDEDTOOLTIPS_H
