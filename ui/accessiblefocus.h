#ifndef ACCESSIBLEFOCUS_H
#define ACCESSIBLEFOCUS_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QAccessibleEvent;
class QTreeView;

// Keeps what screen readers hear of the focus true. Qt's trees tell of a new current item as
// of a focus change, also when they have no focus, so a screen reader would follow the focus
// into a tree the keyboard never entered: such news goes nowhere. A watched tree entered from
// the keyboard tells of its current item, which Qt leaves unsaid.
class AccessibleFocus : public QObject
{
    Q_OBJECT

public:
    explicit AccessibleFocus(QObject *p_Parent);
    ~AccessibleFocus() override;

    void watch(QTreeView *p_Tree);
    // The name of the item p_View, focused, has just told of, in answer to the event being
    // handled, or empty: a verse shown from there needs no other announcement.
    QString takeToldItem(const QAbstractItemView *p_View);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void tellCurrentItem();
    void forgetToldItem();

private:
    static void filterUpdate(QAccessibleEvent *p_Event);

    QList<QTreeView *> m_Trees;
    QPointer<QTreeView> m_Entered; // the tree whose current item is to be told
    QString m_Told;
    const QAbstractItemView *m_ToldBy = nullptr;
};

#endif // ACCESSIBLEFOCUS_H
