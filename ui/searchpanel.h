#ifndef SEARCHPANEL_H
#define SEARCHPANEL_H

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class BibleElement;
class CompiledPattern;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class SearchStatus;
class TaskRunner;

// The window's search: runs each text typed into the field off the GUI thread, lists the hits
// by book and chapter, keeps the note in the field up to date (with the share of verses decided
// while a search takes long), and marks the matches in a hit the page shows.
class SearchPanel : public QObject
{
    Q_OBJECT

public:
    // p_Books are the window's books, read on the first search; p_Verse is the page's verse.
    SearchPanel(QLineEdit *p_Field, QTreeWidget *p_Hits, QLabel *p_Verse,
                const QList<BibleElement *> &p_Books, QObject *p_Parent);
    ~SearchPanel() override;

    void search(const QString &p_Pattern);
    // Marks the listed hits' matches in p_Verse, which the page has just shown as plain text.
    void markMatches(BibleElement *p_Verse);
    // The page shows another verse: marks still being found belong to the one before.
    void dropMarks();

signals:
    // The note a search ended with, to be spoken; empty while a search runs or was cancelled.
    void outcomeShown(const QString &p_Note);

private slots:
    void showOutcome(const QVariant &p_Result);
    void showRunning(bool p_Running);
    void showProgress();
    void showMarks(const QVariant &p_Spans);

private:
    struct Index;

    void buildIndex();

    QTreeWidget *m_Hits;
    QLabel *m_Verse;
    const QList<BibleElement *> &m_Books;

    // Shared with the searches still running, which may outlive the panel.
    std::shared_ptr<const Index> m_Index;
    TaskRunner *m_SearchRunner;
    TaskRunner *m_MarkRunner;
    SearchStatus *m_Status;
    QTimer *m_ProgressTimer;
    QElapsedTimer m_SearchClock;                         // since the latest search started
    std::shared_ptr<std::atomic<int>> m_Decided;         // its texts decided so far
    std::shared_ptr<const CompiledPattern> m_HitPattern; // what the listed hits matched
    bool m_HitsListed = false;
    BibleElement *m_MarkedVerse = nullptr;
};

#endif // SEARCHPANEL_H
