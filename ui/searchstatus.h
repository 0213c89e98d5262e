#ifndef SEARCHSTATUS_H
#define SEARCHSTATUS_H

#include "textsearch.h"

#include <QLabel>

class QLineEdit;

// A quiet note at the right end of the search field: that a search is running (and, once it
// takes long, the share of verses decided), how many verses it found, or that the pattern is
// invalid or too costly, with the reason in its tool tip. It sits inside the field, which keeps
// its place and size in the form and leaves room for it, and for the field's clear button.
class SearchStatus : public QLabel
{
    Q_OBJECT

public:
    explicit SearchStatus(QLineEdit *p_Field);

    void showSearching();
    // How far a long search has come; not news to be spoken.
    void showProgress(int p_Decided, int p_Total);
    // p_Reference is the verse the go-to field would open for the searched text, if any: with
    // no verses found the note points there.
    void showOutcome(const TextSearch::Outcome &p_Outcome, const QString &p_Reference);

signals:
    // The note a search ended with, to be spoken; empty while a search runs or was cancelled.
    void outcomeShown(const QString &p_Note);

protected:
    bool eventFilter(QObject *p_Watched, QEvent *p_Event) override;

private slots:
    void offerClearing(const QString &p_Text);

private:
    void showNote(const QString &p_Text, const QString &p_ToolTip, bool p_Warning);
    void place();

    QLineEdit *m_Field;
    QString m_Spoken; // the outcome as read aloud
};

#endif // SEARCHSTATUS_H
