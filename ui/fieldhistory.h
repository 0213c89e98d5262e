#ifndef FIELDHISTORY_H
#define FIELDHISTORY_H

#include <QObject>

class QLineEdit;

// Keeps a line edit's undo history to what the reader did since the field was last entered
// with its text selected to be typed over, or emptied: a line edit otherwise keeps every
// change, a pasted text's letters one by one, for as long as the program runs.
class FieldHistory : public QObject
{
    Q_OBJECT

public:
    explicit FieldHistory(QObject *p_Parent);

    // Installed after any other filter on the field's focus, which would see the reason first.
    void watch(QLineEdit *p_Field);
    // A new history that starts from the field's text, cursor and selection as they are.
    static void restart(QLineEdit *p_Field);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void restartWhenEmptied(const QString &p_Text);
};

#endif // FIELDHISTORY_H
