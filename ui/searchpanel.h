#ifndef SEARCHPANEL_H
#define SEARCHPANEL_H

#include "textsearch.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class BibleElement;
class CompiledPattern;
class QLineEdit;
class QTimer;
class QTreeWidget;
class ReferenceReader;
class ScriptureIndex;
class SearchStatus;
class TaskRunner;
class VersePage;

// The window's search: runs each text typed into the field off the GUI thread, lists the hits
// by book and chapter, keeps the note in the field up to date (with the share of verses decided
// while a search takes long), and marks the matches in a hit the page shows.
class SearchPanel : public QObject
{
    Q_OBJECT

public:
    // p_Page shows the verses whose matches are marked.
    SearchPanel(QLineEdit *p_Field, QTreeWidget *p_Hits, VersePage *p_Page, QObject *p_Parent);
    ~SearchPanel() override;

    // Where a text that finds nothing reads as a reference, the note names its verse.
    void setReferenceReader(ReferenceReader *p_References);
    // The text searched from now on, read on the next search.
    void setScripture(const std::shared_ptr<const ScriptureIndex> &p_Scripture);
    void search(const QString &p_Pattern);
    // Marks the listed hits' matches in p_Verse, which the page has just shown.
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
    void followMarks(TextSearch::Outcome::Status p_Status);

    QTreeWidget *m_Hits;
    VersePage *m_Page;
    std::shared_ptr<const ScriptureIndex> m_Scripture;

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
    ReferenceReader *m_References = nullptr;
};

#endif // SEARCHPANEL_H
