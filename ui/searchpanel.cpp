#include "searchpanel.h"

#include "bibleelement.h"
#include "compiledpattern.h"
#include "elementitem.h"
#include "matchfinder.h"
#include "referencereader.h"
#include "scriptureindex.h"
#include "searchstatus.h"
#include "searchthreads.h"
#include "taskrunner.h"
#include "textsearch.h"
#include "versepage.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

// The search over the verse texts, with where each verse stands so that the hits can be grouped
// without walking the element tree: a search still running when the window goes reads only this.
struct SearchPanel::Index
{
    // The hits as the tree shows them, as detached items.
    QList<QTreeWidgetItem *> group(const QVector<int> &p_Hits,
                                   const std::atomic<bool> *p_Cancel) const;

    TextSearch search;
    std::shared_ptr<const ScriptureIndex> places; // a hit is the ordinal of its verse
};

namespace {

// The answer to one search, its hits grouped as the tree shows them. Items built off the GUI
// thread and never shown are freed with it.
struct SearchAnswer
{
    SearchAnswer() = default;
    SearchAnswer(const SearchAnswer &) = delete;
    SearchAnswer &operator=(const SearchAnswer &) = delete;
    ~SearchAnswer() { qDeleteAll(bookItems); }

    std::shared_ptr<const CompiledPattern> pattern; // read once, for the search and the marks
    TextSearch::Outcome outcome;
    QList<QTreeWidgetItem *> bookItems;
};

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<SearchAnswer>)

namespace {

// How long a keystroke may wait for its search, or a click for its marks, before the answer is
// left to come later: quick answers then show at once, and the window never stalls much longer.
constexpr int AnswerBudgetMs = 20;
// A search that has run this long shows how far it has come, a few times a second.
constexpr int ProgressAfterMs = 1000;
constexpr int ProgressEveryMs = 250;

} // namespace

// Hits come in document order, so each new book or chapter closes the previous group. Only the
// elements' addresses are used: the items read them when shown, on the GUI thread.
QList<QTreeWidgetItem *> SearchPanel::Index::group(const QVector<int> &p_Hits,
                                                   const std::atomic<bool> *p_Cancel) const
{
    QList<QTreeWidgetItem *> bookItems;
    QTreeWidgetItem *chapterItem = nullptr;
    int book = -1;
    int chapter = -1;
    for (int i = 0; i < p_Hits.size(); ++i) {
        if ((i & 1023) == 0 && p_Cancel->load(std::memory_order_relaxed))
            break;
        const int hit = p_Hits.at(i);
        const ScriptureIndex::Place place = places->placeOf(hit);
        if (place.book != book) {
            book = place.book;
            chapter = -1;
            bookItems.append(new ElementItem(places->book(book), ElementItem::NameOnly));
        }
        if (place.chapter != chapter) {
            chapter = place.chapter;
            chapterItem = new ElementItem(places->chapter(book, chapter), ElementItem::NameOnly);
            bookItems.last()->addChild(chapterItem);
        }
        chapterItem->addChild(new ElementItem(places->verse(hit), ElementItem::NameAndElement));
    }
    return bookItems;
}

SearchPanel::SearchPanel(QLineEdit *p_Field, QTreeWidget *p_Hits, VersePage *p_Page,
                         QObject *p_Parent)
    : QObject(p_Parent), m_Hits(p_Hits), m_Page(p_Page),
      m_SearchRunner(new TaskRunner(AnswerBudgetMs, this)),
      m_MarkRunner(new TaskRunner(AnswerBudgetMs, this)), m_Status(new SearchStatus(p_Field)),
      m_ProgressTimer(new QTimer(this))
{
    m_SearchRunner->setObjectName(QStringLiteral("search_runner"));
    m_MarkRunner->setObjectName(QStringLiteral("mark_runner"));
    m_ProgressTimer->setInterval(ProgressEveryMs);

    connect(m_SearchRunner, SIGNAL(finished(QVariant)), this, SLOT(showOutcome(QVariant)));
    connect(m_SearchRunner, SIGNAL(runningChanged(bool)), this, SLOT(showRunning(bool)));
    connect(m_MarkRunner, SIGNAL(finished(QVariant)), this, SLOT(showMarks(QVariant)));
    connect(m_ProgressTimer, SIGNAL(timeout()), this, SLOT(showProgress()));
    connect(m_Status, SIGNAL(outcomeShown(QString)), this, SIGNAL(outcomeShown(QString)));
}

SearchPanel::~SearchPanel() = default;

void SearchPanel::setReferenceReader(ReferenceReader *p_References)
{
    m_References = p_References;
}

void SearchPanel::setScripture(const std::shared_ptr<const ScriptureIndex> &p_Scripture)
{
    m_Scripture = p_Scripture;
    m_Index.reset();
}

// Built on the first search rather than at start-up, where nobody may search at all.
void SearchPanel::buildIndex()
{
    auto index = std::make_shared<Index>();
    index->places = m_Scripture ? m_Scripture : std::make_shared<ScriptureIndex>();
    index->search.setTexts(index->places->texts());
    // Built here so that the searches only read it, from any thread.
    index->search.prepare();
    m_Index = index;
}

// The search, and the grouping of its hits into detached items, run on a worker. A quick one is
// shown within this call; a slow one when it ends, unless a newer text has replaced it by then.
void SearchPanel::search(const QString &p_Pattern)
{
    if (!m_Index)
        buildIndex();
    m_SearchClock.start();
    m_Decided = std::make_shared<std::atomic<int>>(0);
    const std::shared_ptr<const Index> index = m_Index;
    const std::shared_ptr<std::atomic<int>> decided = m_Decided;
    m_SearchRunner->start([index, decided, p_Pattern](const std::atomic<bool> *p_Cancel) {
        auto answer = std::make_shared<SearchAnswer>();
        answer->pattern = std::make_shared<const CompiledPattern>(p_Pattern);
        answer->outcome = index->search.search(*answer->pattern, p_Cancel, decided.get());
        answer->bookItems = index->group(answer->outcome.hits, p_Cancel);
        return QVariant::fromValue(answer);
    });
    // The progress of the search it replaced is no news of this one.
    if (m_SearchRunner->isRunning())
        m_Status->showSearching();
}

// While a search runs the hits of the text before are dimmed, not presented as its answer.
void SearchPanel::showRunning(bool p_Running)
{
    m_Hits->setEnabled(!p_Running);
    if (p_Running)
        m_ProgressTimer->start();
    else
        m_ProgressTimer->stop();
}

void SearchPanel::showProgress()
{
    if (m_SearchClock.elapsed() >= ProgressAfterMs)
        m_Status->showProgress(m_Decided->load(std::memory_order_relaxed),
                               m_Index->search.textCount());
}

void SearchPanel::showOutcome(const QVariant &p_Result)
{
    const auto answer = p_Result.value<std::shared_ptr<SearchAnswer>>();
    const QList<QTreeWidgetItem *> former = m_Hits->invisibleRootItem()->takeChildren();
    m_Hits->setEnabled(true);
    m_Hits->addTopLevelItems(answer->bookItems);
    answer->bookItems.clear();

    // A reference typed into the search is found by the go-to field instead: the note says so.
    const bool none =
        answer->outcome.status == TextSearch::Outcome::Found && answer->outcome.hits.isEmpty();
    m_Status->showOutcome(answer->outcome, none && m_References
                                               ? m_References->verseNamed(answer->pattern->text())
                                               : QString());
    m_HitsListed = answer->outcome.status == TextSearch::Outcome::Found;
    std::shared_ptr<const CompiledPattern> unused = std::move(m_HitPattern);
    if (m_HitsListed)
        m_HitPattern = std::move(answer->pattern);
    followMarks(answer->outcome.status);
    // The former items, and the patterns no longer used with their compiled engines, are freed
    // on a worker: for a large result that is most of the cost.
    std::shared_ptr<const CompiledPattern> other = std::move(answer->pattern);
    if (former.isEmpty() && !unused && !other)
        return;
    // Moved, not copied, so that the last owner of each is the worker's task.
    if (!SearchThreads::post(
            [former, unused = std::move(unused), other = std::move(other)] { qDeleteAll(former); }))
        qDeleteAll(former);
}

// The marks of a hit the page shows follow the text searched now: its matches, or none where
// it finds nothing to mark. A search replaced before its end leaves them for the next.
void SearchPanel::followMarks(TextSearch::Outcome::Status p_Status)
{
    if (!m_MarkedVerse || p_Status == TextSearch::Outcome::Cancelled)
        return;
    if (m_HitsListed) {
        markMatches(m_MarkedVerse);
    } else {
        m_MarkRunner->cancel();
        m_Page->setMarks({});
    }
}

// The spans are found on a worker: by RE2 in a moment where it reads the pattern exactly, by
// QRegExp otherwise, which may take it a while on one verse.
void SearchPanel::markMatches(BibleElement *p_Verse)
{
    if (!m_HitsListed || !p_Verse)
        return;
    m_MarkedVerse = p_Verse;
    const std::shared_ptr<const CompiledPattern> pattern = m_HitPattern;
    const QString text = p_Verse->text(0);
    m_MarkRunner->start([pattern, text](const std::atomic<bool> *p_Cancel) {
        return QVariant::fromValue(MatchFinder(pattern).find(text, p_Cancel));
    });
}

void SearchPanel::dropMarks()
{
    m_MarkRunner->cancel();
    m_MarkedVerse = nullptr;
}

void SearchPanel::showMarks(const QVariant &p_Spans)
{
    if (m_MarkedVerse)
        m_Page->setMarks(p_Spans.value<QVector<MatchFinder::Span>>());
}
