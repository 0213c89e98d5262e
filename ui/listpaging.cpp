#include "listpaging.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ListPaging::ListPaging(QObject *p_Parent) : QObject(p_Parent) {}

void ListPaging::watch(QAbstractItemView *p_List)
{
    p_List->installEventFilter(this);
}

// A key whose override the focused widget accepts goes to it, never to a shortcut.
bool ListPaging::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(p_Event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
            modifiers == Qt::NoModifier) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(p_Watched, p_Event);
}
