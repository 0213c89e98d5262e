#ifndef LISTPAGING_H
#define LISTPAGING_H

#include <QObject>

class QAbstractItemView;

// PageUp and PageDown page a watched list, as in any list, instead of reaching the window's
// shortcuts for them.
class ListPaging : public QObject
{
    Q_OBJECT

public:
    explicit ListPaging(QObject *p_Parent);

    void watch(QAbstractItemView *p_List);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;
};

#endif // LISTPAGING_H
