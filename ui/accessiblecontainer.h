#ifndef ACCESSIBLECONTAINER_H
#define ACCESSIBLECONTAINER_H

#include <QAccessibleWidget>

// What a screen reader sees of a plain container widget that leaves a child out: the other
// children.
// Qt lists every child, hidden or not, so a control a form keeps hidden for good would still be
// found by a reader exploring the window.
class AccessibleContainer : public QAccessibleWidget
{
public:
    explicit AccessibleContainer(QWidget *p_Widget);

    // p_Widget, which stays hidden, no longer shows among its parent's children.
    static void leaveOut(QWidget *p_Widget);
    // Neither does p_Widget, shown or not, which only draws over its siblings.
    static void passOver(QWidget *p_Widget);
    static QAccessibleInterface *create(const QString &p_ClassName, QObject *p_Object);

    int childCount() const override;
    QAccessibleInterface *child(int p_Index) const override;
    int indexOfChild(const QAccessibleInterface *p_Child) const override;

private:
    QList<QWidget *> listedChildren() const;
};

#endif // ACCESSIBLECONTAINER_H
