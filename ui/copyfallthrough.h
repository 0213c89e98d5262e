#ifndef COPYFALLTHROUGH_H
#define COPYFALLTHROUGH_H

#include <QObject>

// Lets the copy key reach the window's own copy shortcut from a text widget (line edit or
// selectable label) that has nothing selected; with a selection the widget copies it as usual.
class CopyFallThrough : public QObject
{
    Q_OBJECT

public:
    explicit CopyFallThrough(QObject *p_Parent);

    void watch(QWidget *p_Widget);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;
};

#endif // COPYFALLTHROUGH_H
