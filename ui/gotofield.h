#ifndef GOTOFIELD_H
#define GOTOFIELD_H

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;

// A small field laid over the foot of the page for typing a reference. Enter hands the text
// on; Esc, or the focus moving elsewhere, closes it and nothing changes.
class GoToField : public QFrame
{
    Q_OBJECT

public:
    // p_Page is the widget the field is laid over, along its bottom edge.
    GoToField(QWidget *p_Page, QWidget *p_Parent);

    QLineEdit *edit() const;
    QString message() const;
    // p_WentThere: the message tells how a reference was read that was gone to; it goes with
    // the field once the reader moves on from that verse.
    void showMessage(const QString &p_Message, bool p_WentThere = false);

signals:
    void referenceEntered(const QString &p_Text);
    // A message shown under the field, to be spoken: the focus stays in the field.
    void messageShown(const QString &p_Message);

public slots:
    void open();
    void dismiss();
    // Another verse is shown.
    void readerMovedOn();

protected:
    void keyPressEvent(QKeyEvent *p_Event) override;
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void enter();
    void clearMessage();

private:
    void nameClearButton();
    void place();

    QWidget *m_Page;
    QLineEdit *m_Edit;
    QLabel *m_Message;
    QPointer<QWidget> m_FocusBefore;
    bool m_WentThere = false;
};

#endif // GOTOFIELD_H
