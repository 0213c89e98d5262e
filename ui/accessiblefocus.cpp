#include "accessiblefocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTreeView>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler nextHandler = nullptr;
bool handlerInstalled = false;
QList<AccessibleFocus *> &instances()
{
    static QList<AccessibleFocus *> all;
    return all;
}

// What Qt does with an update when no handler is installed.
void deliver(QAccessibleEvent *p_Event)
{
    if (nextHandler) {
        nextHandler(p_Event);
        return;
    }
    if (!QAccessible::isActive())
        return;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility *platform = integration ? integration->accessibility() : nullptr)
        platform->notifyAccessibilityUpdate(p_Event);
}

} // namespace

AccessibleFocus::AccessibleFocus(QObject *p_Parent) : QObject(p_Parent)
{
    // Once for all windows, in front of whatever handler there was.
    if (!handlerInstalled) {
        nextHandler = QAccessible::installUpdateHandler(filterUpdate);
        handlerInstalled = true;
    }
    instances().append(this);
}

AccessibleFocus::~AccessibleFocus()
{
    instances().removeOne(this);
}

void AccessibleFocus::watch(QTreeView *p_Tree)
{
    m_Trees.append(p_Tree);
    p_Tree->installEventFilter(this);
}

QString AccessibleFocus::takeToldItem(const QAbstractItemView *p_View)
{
    QString told;
    if (m_ToldBy == p_View)
        told.swap(m_Told);
    forgetToldItem();
    return told;
}

void AccessibleFocus::forgetToldItem()
{
    m_Told.clear();
    m_ToldBy = nullptr;
}

// Qt tells of the tree's own focus after its focus event: the item comes after that.
bool AccessibleFocus::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(p_Event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
            m_Entered = static_cast<QTreeView *>(p_Watched);
            QMetaObject::invokeMethod(this, "tellCurrentItem", Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(p_Watched, p_Event);
}

// As the tree itself tells of a new current item: the child counts the header, hidden or not,
// and then the rows as shown.
void AccessibleFocus::tellCurrentItem()
{
    QTreeView *tree = m_Entered;
    m_Entered = nullptr;
    if (!tree || !tree->hasFocus() || !QAccessible::isActive())
        return;
    const QModelIndex current = tree->currentIndex();
    if (!current.isValid())
        return;
    int row = 0;
    for (QModelIndex above = tree->indexAbove(current); above.isValid();
         above = tree->indexAbove(above))
        ++row;
    const int columns = tree->model()->columnCount(current.parent());
    QAccessibleEvent event(tree, QAccessible::Focus);
    event.setChild((row + (tree->header() ? 1 : 0)) * columns + current.column());
    QAccessible::updateAccessibility(&event);
}

// Qt hands every update to an installed handler, also while no assistive tool listens: then
// nothing is looked at, so that no item's interface is made for nobody.
void AccessibleFocus::filterUpdate(QAccessibleEvent *p_Event)
{
    if (!QAccessible::isActive() && !nextHandler)
        return;
    if (p_Event->type() == QAccessible::Focus && p_Event->child() >= 0) {
        auto *view = qobject_cast<QAbstractItemView *>(p_Event->object());
        if (view && !view->hasFocus())
            return;
        if (view) {
            QAccessibleInterface *item = p_Event->accessibleInterface();
            const QString name = item ? item->text(QAccessible::Name) : QString();
            for (AccessibleFocus *instance : qAsConst(instances())) {
                if (view->window() != instance->parent())
                    continue;
                instance->m_Told = name;
                instance->m_ToldBy = view;
                // Only what is shown at once, in answer to the same event, was told by it.
                QMetaObject::invokeMethod(instance, "forgetToldItem", Qt::QueuedConnection);
                // Told already, by the tree itself.
                if (instance->m_Entered == view)
                    instance->m_Entered = nullptr;
            }
        }
    }
    deliver(p_Event);
}
