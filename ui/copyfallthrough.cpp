#include "copyfallthrough.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

bool hasSelection(QObject *p_Widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(p_Widget))
        return edit->hasSelectedText();
    if (auto *label = qobject_cast<QLabel *>(p_Widget))
        return label->hasSelectedText();
    return false;
}

} // namespace

CopyFallThrough::CopyFallThrough(QObject *p_Parent) : QObject(p_Parent) {}

void CopyFallThrough::watch(QWidget *p_Widget)
{
    p_Widget->installEventFilter(this);
}

// A text widget claims the copy key before shortcuts are looked at; kept from it, the key goes
// on to the shortcut.
bool CopyFallThrough::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(p_Event)->matches(QKeySequence::Copy) && !hasSelection(p_Watched))
        return true;
    return QObject::eventFilter(p_Watched, p_Event);
}
