#include "fieldhistory.h"

#include <QFocusEvent>
#include <QLineEdit>

FieldHistory::FieldHistory(QObject *p_Parent) : QObject(p_Parent) {}

void FieldHistory::watch(QLineEdit *p_Field)
{
    p_Field->installEventFilter(this);
    connect(p_Field, SIGNAL(textChanged(QString)), this, SLOT(restartWhenEmptied(QString)));
}

// A line edit drops its history whenever its text is set; the same text changes nothing else.
void FieldHistory::restart(QLineEdit *p_Field)
{
    if (!p_Field->isUndoAvailable() && !p_Field->isRedoAvailable())
        return;
    const int start = p_Field->selectionStart();
    const int length = p_Field->selectedText().size();
    const int cursor = p_Field->cursorPosition();
    const bool modified = p_Field->isModified();
    p_Field->setText(p_Field->text());
    if (length == 0)
        p_Field->setCursorPosition(cursor);
    else if (cursor == start)
        p_Field->setSelection(start + length, -length);
    else
        p_Field->setSelection(start, length);
    p_Field->setModified(modified);
}

// Entered by Tab or a shortcut, a line edit selects its text for the reader to type over.
bool FieldHistory::eventFilter(QObject *p_Watched, QEvent *p_Event)
{
    if (p_Event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(p_Event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            restart(static_cast<QLineEdit *>(p_Watched));
    }
    return QObject::eventFilter(p_Watched, p_Event);
}

void FieldHistory::restartWhenEmptied(const QString &p_Text)
{
    if (p_Text.isEmpty())
        restart(qobject_cast<QLineEdit *>(sender()));
}
