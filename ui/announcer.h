#ifndef ANNOUNCER_H
#define ANNOUNCER_H

#include <QString>
#include <QWidget>

class QLineEdit;
class QModelIndex;
class QTimer;
class QTreeView;

// Tells a screen reader what changed away from where the reader is, without moving the focus:
// a search's count, a message of the go-to field. Screen readers speak a notification as it is
// shown, and speak it alone, without its role, inside a status bar; so the announcer is an
// invisible status bar whose one notification is shown anew with each message.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    // How long announceWhenQuiet waits for a newer text.
    static constexpr int QuietMs = 500;

    explicit Announcer(QWidget *p_Parent);

    QString lastAnnouncement() const;
    // A line edit reached by Tab or a shortcut selects its text as the focus arrives, and tells
    // of the selection before Qt tells of the focus; a screen reader then moves there silently.
    // While a screen reader listens, p_Edit selects its text just after instead.
    void announceFocusOf(QLineEdit *p_Edit);
    // A group of p_Tree that the reader opens or closes there is told of: Qt tells nothing.
    void announceExpansionIn(QTreeView *p_Tree);

public slots:
    void announce(const QString &p_Text);
    // Only the last of several texts given in quick succession is spoken, once no newer one
    // has come for a moment: a count per keystroke would drown out the typing. An empty text
    // withdraws the one waiting.
    void announceWhenQuiet(const QString &p_Text);
    // As the trees say a verse: its reference, then its words.
    void announceVerse(const QString &p_Reference, const QString &p_Text);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void announcePending();
    void announceExpanded(const QModelIndex &p_Index);
    void announceCollapsed(const QModelIndex &p_Index);

private:
    QWidget *m_Notice;
    QTimer *m_Quiet;
    QString m_Pending;
};

#endif // ANNOUNCER_H
