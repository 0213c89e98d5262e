#include "textsearch.h"

#include "compiledpattern.h"
#include "regexptranslator.h"
#include "searchquery.h"
#include "searchthreads.h"
#include "standins.h"

#include <QElapsedTimer>
#include <QRegExp>

#include <re2/re2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using CharSet = RegExpTranslator::CharSet;

// Texts are decided in chunks of this many, the unit two threads share and each way is timed
// by.
constexpr int ChunkSize = 32;
// Below this many texts a second thread costs more than it saves.
constexpr int ParallelTexts = 2048;
// No QRegExp search of a character takes less than this (ns); RE2 below it is plainly faster.
constexpr double QRegExpFloor = 0.5;
// Each way decides this many characters before its speed counts.
constexpr double SampleCharacters = 4000;
// The slower way is tried again whenever the time it has had falls below this share of all.
constexpr double ProbeShare = 0.04;
// The faster way takes over only when it is faster by more than this factor.
constexpr double SwitchMargin = 0.9;
// A rate forgets this share of what it knew with each chunk measured, so it follows the texts.
constexpr double RateDecay = 0.15;

// The pattern reader and QRegExp's compile each take about a kilobyte and a half of stack per
// nested group at most; above this many levels the search does not trust the caller's stack.
constexpr int CallerDepth = 1000;

// A bound on how deep the groups and look-aheads of p_Pattern nest, without reading it.
int nestingBound(const QString &p_Pattern)
{
    int depth = 0;
    int deepest = 0;
    const int size = p_Pattern.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = p_Pattern.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            // A class runs to the first ] after its first member, as QRegExp reads it; a
            // parenthesis inside is no group.
            int next = i + 1;
            if (next < size && p_Pattern.at(next) == QLatin1Char('^'))
                ++next;
            do
                next += next < size && p_Pattern.at(next) == QLatin1Char('\\') ? 2 : 1;
            while (next < size && p_Pattern.at(next) != QLatin1Char(']'));
            i = next; // its ], or the end
        } else if (c == QLatin1Char('(')) {
            deepest = std::max(deepest, ++depth);
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

enum class Method
{
    ByRe2,
    ByQRegExp,
};

} // namespace

// One search of one valid pattern over the indexed texts: which way decides each text, and the
// two threads that share the texts.
class TextSearch::Run
{
public:
    Run(const TextSearch &p_Search, const CompiledPattern &p_Pattern,
        const std::atomic<bool> *p_Cancel, std::atomic<int> *p_Decided);

    // False when RE2 cannot decide every text and QRegExp's compile of the pattern would cost
    // seconds or gigabytes.
    bool affordable() const;
    // Decides every text; false when cancelled first.
    bool decideAll();
    QVector<int> hits() const;

private:
    // Each thread has its own QRegExp: they are not safe to share.
    struct Worker
    {
        QRegExp expression;
        bool built = false;
        int asked = 0; // texts QRegExp has decided
    };

    // How fast one way has decided texts lately, over both threads.
    struct Rate
    {
        double ns = 0;         // decayed sums
        double characters = 0; // ... of what was timed
        qint64 spent = 0;      // ns in all
        double perCharacter() const { return characters > 0 ? ns / characters : -1; }
    };

    void lowerTextsBeyondAscii();
    bool isCancelled();
    void build(Worker &p_Worker);
    bool qregexpFinds(Worker &p_Worker, int p_Index);
    char decide(Worker &p_Worker, Method p_Method, int p_Index);
    int decideRange(Worker &p_Worker, Method p_Method, int p_Begin, int p_End, qint64 p_Budget = -1,
                    qint64 *p_Characters = nullptr);
    bool qregexpWorthTrying() const;
    Method nextMethod(qint64 &p_Budget);
    void record(Method p_Method, qint64 p_Ns, qint64 p_Characters);
    void decideTimed(Worker &p_Worker, int p_Begin, int p_End);
    void decideChunks(Worker &p_Worker);

    const TextSearch &m_Search;
    const QString &m_Pattern;
    const RegExpTranslator::Translation &m_Translation;
    const std::atomic<bool> *m_Cancel;
    std::atomic<int> *m_Decided;
    const SearchQuery m_Query;
    // Texts beyond ASCII, lower-cased with stand-ins where the pattern allows.
    std::map<int, std::pair<std::string, CharSet>> m_BeyondAscii;
    bool m_AllStandIn = true;
    std::vector<char> m_Found;
    std::atomic<bool> m_Cancelled{false};
    // The way that decides the texts; while m_Comparing, both ways are timed and the faster
    // one decides, the other tried now and then in case the texts favour it later.
    std::atomic<Method> m_Method;
    std::atomic<bool> m_Comparing{false};
    std::mutex m_RatesMutex;
    Rate m_Rates[2];
    qint64 m_Spent = 0; // ns of all timed chunks
    qint64 m_Characters = 0;
    std::atomic<int> m_NextText{0};
};

TextSearch::Run::Run(const TextSearch &p_Search, const CompiledPattern &p_Pattern,
                     const std::atomic<bool> *p_Cancel, std::atomic<int> *p_Decided)
    : m_Search(p_Search), m_Pattern(p_Pattern.text()), m_Translation(p_Pattern.translation()),
      m_Cancel(p_Cancel), m_Decided(p_Decided), m_Query(p_Pattern),
      m_Found(size_t(p_Search.m_Texts.size()), 0),
      m_Method(m_Query.usable() ? Method::ByRe2 : Method::ByQRegExp)
{
    if (!m_Search.m_AllAscii && m_Query.usable() && m_Query.exact())
        lowerTextsBeyondAscii();
    m_Characters = m_Search.m_Characters;
    m_Comparing = m_Query.usable();
}

void TextSearch::Run::lowerTextsBeyondAscii()
{
    StandIns standIns(m_Translation.items);
    for (int i = 0; i < m_Search.m_Texts.size(); ++i) {
        if (m_Search.m_Entries[size_t(i)].start >= 0)
            continue;
        std::pair<std::string, CharSet> lowered;
        if (standIns.lowered(m_Search.m_Texts.at(i), lowered.first, lowered.second))
            m_BeyondAscii.emplace(i, std::move(lowered));
        else
            m_AllStandIn = false;
    }
}

bool TextSearch::Run::affordable() const
{
    const bool re2Decides =
        m_Query.usable() && m_Query.exact() && (m_Search.m_AllAscii || m_AllStandIn);
    return re2Decides || RegExpTranslator::affordable(m_Translation.cost);
}

bool TextSearch::Run::isCancelled()
{
    if (m_Cancel && m_Cancel->load(std::memory_order_relaxed))
        m_Cancelled.store(true, std::memory_order_relaxed);
    return m_Cancelled.load(std::memory_order_relaxed);
}

void TextSearch::Run::build(Worker &p_Worker)
{
    if (!p_Worker.built) {
        p_Worker.expression = QRegExp(m_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
        p_Worker.expression.isValid(); // compiles it
        p_Worker.built = true;
    }
}

bool TextSearch::Run::qregexpFinds(Worker &p_Worker, int p_Index)
{
    build(p_Worker);
    ++p_Worker.asked;
    return p_Worker.expression.indexIn(m_Search.m_Texts.at(p_Index)) != -1;
}

char TextSearch::Run::decide(Worker &p_Worker, Method p_Method, int p_Index)
{
    const Entry &entry = m_Search.m_Entries[size_t(p_Index)];
    std::string_view text;
    const CharSet *present = &entry.present;
    if (entry.start >= 0)
        text = std::string_view(m_Search.m_Lowered.data() + entry.start, size_t(entry.length));
    if (p_Method == Method::ByQRegExp) {
        // What a match needs rules most texts out in a few steps, whichever way decides.
        if (entry.start >= 0 && !m_Query.mayMatch(text, *present))
            return 0;
        return qregexpFinds(p_Worker, p_Index);
    }
    if (entry.start < 0) {
        const auto standIn = m_BeyondAscii.find(p_Index);
        if (standIn == m_BeyondAscii.end())
            return qregexpFinds(p_Worker, p_Index);
        text = standIn->second.first;
        present = &standIn->second.second;
    }
    switch (m_Query.answer(text, *present)) {
    case SearchQuery::No:
        return 0;
    case SearchQuery::Yes:
        return 1;
    case SearchQuery::Ask:
        break;
    }
    return qregexpFinds(p_Worker, p_Index);
}

// Decides texts from p_Begin on, up to p_End or until p_Budget nanoseconds have passed; returns
// where it stopped.
int TextSearch::Run::decideRange(Worker &p_Worker, Method p_Method, int p_Begin, int p_End,
                                 qint64 p_Budget, qint64 *p_Characters)
{
    QElapsedTimer timer;
    timer.start();
    int i = p_Begin;
    int unreported = 0;
    for (; i < p_End && !isCancelled(); ++i) {
        const int asked = p_Worker.asked;
        m_Found[size_t(i)] = decide(p_Worker, p_Method, i);
        ++unreported;
        if (p_Characters)
            *p_Characters += m_Search.m_Entries[size_t(i)].length;
        // QRegExp may spend seconds on a chunk: each text it decides is reported at once.
        if (m_Decided && p_Worker.asked != asked) {
            m_Decided->fetch_add(unreported, std::memory_order_relaxed);
            unreported = 0;
        }
        if (p_Budget >= 0 && timer.nsecsElapsed() > p_Budget) {
            ++i;
            break;
        }
    }
    if (m_Decided && unreported > 0)
        m_Decided->fetch_add(unreported, std::memory_order_relaxed);
    return i;
}

// Whether QRegExp's compile could pay for itself against RE2 on all the texts: it is timed
// apart from the matching, but still has to be paid once.
bool TextSearch::Run::qregexpWorthTrying() const
{
    if (!m_Query.exact())
        return true; // QRegExp confirms candidates anyway
    if (!RegExpTranslator::affordable(m_Translation.cost))
        return false;
    // About what bench_qregexpcost measures for the dearest shapes.
    const double compileNs = 200 * m_Translation.cost.work + 1500 * m_Translation.cost.transitions;
    const double re2Ns = m_Rates[int(Method::ByRe2)].perCharacter() * double(m_Characters);
    return compileNs < 0.25 * re2Ns;
}

// Which way decides the next chunk, and the time a trial of the slower way may take (-1: no
// limit). Called only while comparing.
Method TextSearch::Run::nextMethod(qint64 &p_Budget)
{
    p_Budget = -1;
    const Method preferred = m_Method.load();
    // Never waits for the other thread: a thread put to sleep on a busy machine may not run
    // again for milliseconds, more than many searches take.
    const std::unique_lock<std::mutex> lock(m_RatesMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return preferred;
    const Method other = preferred == Method::ByRe2 ? Method::ByQRegExp : Method::ByRe2;
    const Rate &own = m_Rates[int(preferred)];
    if (own.characters < SampleCharacters)
        return preferred;
    // While RE2 is this fast QRegExp cannot win; RE2's automaton may still fill up later on.
    if (preferred == Method::ByRe2 && (own.perCharacter() <= QRegExpFloor || !qregexpWorthTrying()))
        return preferred;
    const Rate &trial = m_Rates[int(other)];
    if (trial.characters >= SampleCharacters && double(trial.spent) > ProbeShare * double(m_Spent))
        return preferred;
    // A trial stops once it has taken what two chunks of the faster way take.
    p_Budget =
        qint64(2 * own.perCharacter() * double(m_Characters) / double(m_Found.size()) * ChunkSize) +
        1;
    return other;
}

void TextSearch::Run::record(Method p_Method, qint64 p_Ns, qint64 p_Characters)
{
    // A chunk measured while the other thread records is left out rather than waited for.
    const std::unique_lock<std::mutex> lock(m_RatesMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    Rate &rate = m_Rates[int(p_Method)];
    rate.ns = (1 - RateDecay) * rate.ns + double(p_Ns);
    rate.characters = (1 - RateDecay) * rate.characters + double(p_Characters);
    rate.spent += p_Ns;
    m_Spent += p_Ns;
    const Method preferred = m_Method.load();
    const Method other = preferred == Method::ByRe2 ? Method::ByQRegExp : Method::ByRe2;
    const Rate &mine = m_Rates[int(preferred)];
    const Rate &theirs = m_Rates[int(other)];
    if (mine.characters > 0 && theirs.characters > 0 &&
        theirs.perCharacter() < SwitchMargin * mine.perCharacter())
        m_Method = other;
}

// Decides the chunk from p_Begin to p_End by the way nextMethod() picks, timing it; a trial cut
// short leaves the rest of the chunk to the preferred way.
void TextSearch::Run::decideTimed(Worker &p_Worker, int p_Begin, int p_End)
{
    int from = p_Begin;
    while (from < p_End && !isCancelled()) {
        qint64 budget = -1;
        const Method method = from == p_Begin ? nextMethod(budget) : m_Method.load();
        // The compile is paid once, and timed apart from the matching.
        if (method == Method::ByQRegExp || !m_Query.exact())
            build(p_Worker);
        QElapsedTimer timer;
        timer.start();
        qint64 characters = 0;
        const int to = decideRange(p_Worker, method, from, p_End, budget, &characters);
        if (!isCancelled())
            record(method, timer.nsecsElapsed(), characters);
        from = to;
    }
}

// Takes chunks of texts until none is left; shared by both threads.
void TextSearch::Run::decideChunks(Worker &p_Worker)
{
    const int count = int(m_Found.size());
    for (;;) {
        const int begin = m_NextText.fetch_add(ChunkSize);
        if (begin >= count || isCancelled())
            return;
        const int end = std::min(count, begin + ChunkSize);
        if (m_Comparing.load(std::memory_order_relaxed))
            decideTimed(p_Worker, begin, end);
        else
            decideRange(p_Worker, m_Method.load(), begin, end);
    }
}

bool TextSearch::Run::decideAll()
{
    Worker own;
    // A second thread only where one is free: without it the texts are all decided here.
    std::unique_ptr<SearchThreads::Job> helper;
    if (int(m_Found.size()) >= ParallelTexts && std::thread::hardware_concurrency() > 1) {
        helper = SearchThreads::startNow([this] {
            Worker worker;
            decideChunks(worker);
        });
    }
    decideChunks(own);
    if (helper)
        helper->join();
    return !isCancelled();
}

QVector<int> TextSearch::Run::hits() const
{
    QVector<int> hits;
    for (int i = 0; i < int(m_Found.size()); ++i)
        if (m_Found[size_t(i)])
            hits.append(i);
    return hits;
}

TextSearch::TextSearch() = default;
TextSearch::~TextSearch() = default;

void TextSearch::setTexts(const QStringList &p_Texts)
{
    m_Texts = p_Texts;
    m_Indexed = false;
    m_Lowered.clear();
    m_Entries.clear();
}

// Built on the first search rather than at start-up, where nobody may search at all.
void TextSearch::buildIndex() const
{
    m_Indexed = true;
    m_AllAscii = true;
    m_Lowered.clear();
    qsizetype characters = 0;
    for (const QString &text : m_Texts)
        characters += text.size();
    m_Lowered.reserve(size_t(characters));
    m_Characters = characters;
    m_Entries.assign(size_t(m_Texts.size()), Entry());
    for (int i = 0; i < m_Texts.size(); ++i) {
        const QString &text = m_Texts.at(i);
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](QChar p_Char) { return p_Char.unicode() < 128; });
        Entry &entry = m_Entries[size_t(i)];
        entry.length = text.size();
        if (!ascii) {
            m_AllAscii = false;
            continue;
        }
        entry.start = int(m_Lowered.size());
        for (const QChar c : text) {
            const char lower = RegExpTranslator::lowerAscii(c.unicode());
            m_Lowered += lower;
            entry.present.set(size_t(lower));
        }
    }
}

void TextSearch::prepare() const
{
    if (!m_Indexed)
        buildIndex();
}

QVector<int> TextSearch::find(const QString &p_Pattern) const
{
    return search(p_Pattern).hits;
}

int TextSearch::textCount() const
{
    return m_Texts.size();
}

TextSearch::Outcome TextSearch::search(const QString &p_Pattern, const std::atomic<bool> *p_Cancel,
                                       std::atomic<int> *p_Decided) const
{
    return onStack(p_Pattern,
                   [&] { return searchHere(CompiledPattern(p_Pattern), p_Cancel, p_Decided); });
}

TextSearch::Outcome TextSearch::search(const CompiledPattern &p_Pattern,
                                       const std::atomic<bool> *p_Cancel,
                                       std::atomic<int> *p_Decided) const
{
    return onStack(p_Pattern.text(), [&] { return searchHere(p_Pattern, p_Cancel, p_Decided); });
}

TextSearch::Outcome TextSearch::onStack(const QString &p_Pattern,
                                        const std::function<Outcome()> &p_Search)
{
    if (SearchThreads::isSearchThread() || nestingBound(p_Pattern) <= CallerDepth)
        return p_Search();
    // Deep nesting takes the reader and QRegExp more stack than the caller's thread may have.
    Outcome outcome;
    const std::unique_ptr<SearchThreads::Job> job =
        SearchThreads::post([&] { outcome = p_Search(); });
    if (!job) {
        outcome.status = Outcome::Refused;
        outcome.message = QStringLiteral("no thread with the stack this pattern's nesting needs "
                                         "could be started");
        return outcome;
    }
    job->join();
    return outcome;
}

TextSearch::Outcome TextSearch::searchHere(const CompiledPattern &p_Pattern,
                                           const std::atomic<bool> *p_Cancel,
                                           std::atomic<int> *p_Decided) const
{
    Outcome outcome;
    if (p_Decided)
        p_Decided->store(0, std::memory_order_relaxed);
    // The translation reads the pattern as QRegExp would and stops at its first error, so
    // validity and cost are known before QRegExp ever sees the pattern.
    const RegExpTranslator::Translation &translation = p_Pattern.translation();
    if (translation.verdict != RegExpTranslator::Translation::Valid) {
        outcome.status = translation.verdict == RegExpTranslator::Translation::Invalid
                             ? Outcome::Invalid
                             : Outcome::Refused;
        outcome.message = translation.message;
        return outcome;
    }
    prepare();
    Run run(*this, p_Pattern, p_Cancel, p_Decided);
    if (!run.affordable()) {
        outcome.status = Outcome::Refused;
        outcome.message = QStringLiteral("pattern too costly: QRegExp would take seconds or "
                                         "gigabytes to compile its counts");
        return outcome;
    }
    if (!run.decideAll()) {
        outcome.status = Outcome::Cancelled;
        return outcome;
    }
    outcome.hits = run.hits();
    return outcome;
}
