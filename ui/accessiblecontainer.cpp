#include "accessiblecontainer.h"

#include <QWidget>

namespace {

const char *const LeftOut = "leftOutOfAccessibleTree";
const char *const LeavesOut = "leavesChildrenOutOfAccessibleTree";

} // namespace

AccessibleContainer::AccessibleContainer(QWidget *p_Widget) : QAccessibleWidget(p_Widget) {}

void AccessibleContainer::leaveOut(QWidget *p_Widget)
{
    p_Widget->hide();
    passOver(p_Widget);
}

void AccessibleContainer::passOver(QWidget *p_Widget)
{
    QWidget *parent = p_Widget->parentWidget();
    if (!parent)
        return;
    QAccessible::removeFactory(create);
    QAccessible::installFactory(create);
    p_Widget->setProperty(LeftOut, true);
    parent->setProperty(LeavesOut, true);
    // An interface Qt made for the parent before is replaced, at the latest before any reader
    // can see the window.
    if (QAccessible::isActive()) {
        QAccessibleInterface *known = QAccessible::queryAccessibleInterface(parent);
        if (known && !dynamic_cast<AccessibleContainer *>(known))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

// Only for plain containers that leave a child out: every other widget keeps the interface Qt
// gives its class.
QAccessibleInterface *AccessibleContainer::create(const QString &p_ClassName, QObject *p_Object)
{
    if (p_ClassName != QLatin1String("QWidget") || !p_Object->isWidgetType() ||
        qstrcmp(p_Object->metaObject()->className(), "QWidget") != 0 ||
        !p_Object->property(LeavesOut).toBool())
        return nullptr;
    return new AccessibleContainer(static_cast<QWidget *>(p_Object));
}

int AccessibleContainer::childCount() const
{
    return listedChildren().size();
}

QAccessibleInterface *AccessibleContainer::child(int p_Index) const
{
    const QList<QWidget *> children = listedChildren();
    if (p_Index < 0 || p_Index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(p_Index));
}

int AccessibleContainer::indexOfChild(const QAccessibleInterface *p_Child) const
{
    if (!p_Child)
        return -1;
    return listedChildren().indexOf(qobject_cast<QWidget *>(p_Child->object()));
}

// As Qt lists them: the child widgets that are not windows of their own.
QList<QWidget *> AccessibleContainer::listedChildren() const
{
    QList<QWidget *> listed;
    for (QObject *child : widget()->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow() && !childWidget->property(LeftOut).toBool())
            listed.append(childWidget);
    }
    return listed;
}
