#include "matchfinder.h"

#include <QRegExp>

#include <re2/re2.h>

#include <algorithm>
#include <string>

namespace {

// What QRegExp spends on its compile: about 40 ns a step of work, and up to a microsecond and
// 200 bytes a transition stored (nested counts). Within these it compiles in well under a
// second and 200 MB.
constexpr double CompileWorkLimit = 1e7;
constexpr double TransitionLimit = 1e6;
constexpr double AnchorTermLimit = 1e5;
// Matching one text tries each start in turn, and each character of a try may pass through
// every transition: at most about 12 ns for each of length² × transitions. This keeps one
// text's matches well under a second.
constexpr double MatchStepLimit = 5e7;

bool isAscii(const QString &p_Text)
{
    return std::all_of(p_Text.begin(), p_Text.end(),
                       [](QChar p_Char) { return p_Char.unicode() < 128; });
}

std::string loweredAscii(const QString &p_Text)
{
    std::string lowered;
    lowered.reserve(size_t(p_Text.size()));
    for (const QChar c : p_Text)
        lowered += RegExpTranslator::lowerAscii(c.unicode());
    return lowered;
}

bool isCancelled(const std::atomic<bool> *p_Cancel)
{
    return p_Cancel && p_Cancel->load(std::memory_order_relaxed);
}

} // namespace

MatchFinder::MatchFinder(const QString &p_Pattern)
    : MatchFinder(std::make_shared<const CompiledPattern>(p_Pattern))
{}

MatchFinder::MatchFinder(std::shared_ptr<const CompiledPattern> p_Pattern)
    : m_Pattern(std::move(p_Pattern)), m_Exact(m_Pattern->longestMatch())
{}

MatchFinder::~MatchFinder() = default;

QVector<MatchFinder::Span> MatchFinder::find(const QString &p_Text,
                                             const std::atomic<bool> *p_Cancel) const
{
    if (findsByRe2(p_Text))
        return re2Spans(p_Text, p_Cancel);
    if (refuses(p_Text))
        return {};
    return qregexpSpans(p_Text, p_Cancel);
}

bool MatchFinder::findsByRe2(const QString &p_Text) const
{
    return m_Exact && isAscii(p_Text);
}

// Invalid patterns are never compiled to learn that they are: on some QRegExp's parser leaks.
bool MatchFinder::refuses(const QString &p_Text) const
{
    if (!m_Pattern->isValid())
        return true;
    if (findsByRe2(p_Text))
        return false;
    const RegExpTranslator::Cost &cost = m_Pattern->translation().cost;
    const double length = std::max(1, p_Text.size());
    return cost.work > CompileWorkLimit || cost.transitions > TransitionLimit ||
           cost.anchorTerms > AnchorTermLimit ||
           length * length * std::max(1.0, cost.transitions) > MatchStepLimit;
}

QVector<MatchFinder::Span> MatchFinder::re2Spans(const QString &p_Text,
                                                 const std::atomic<bool> *p_Cancel) const
{
    QVector<Span> spans;
    const std::string text = loweredAscii(p_Text);
    const re2::StringPiece whole(text);
    size_t from = 0;
    re2::StringPiece match;
    // The text before the start stays in view, so ^ and \b judge a place as QRegExp does.
    while (from <= text.size() && !isCancelled(p_Cancel) &&
           m_Exact->Match(whole, from, text.size(), RE2::UNANCHORED, &match, 1)) {
        const int at = int(match.data() - text.data());
        const int length = int(match.size());
        if (length > 0)
            spans.append({at, length});
        // An empty match marks nothing; the next try starts one character on.
        from = size_t(at + std::max(length, 1));
    }
    return spans;
}

QVector<MatchFinder::Span> MatchFinder::qregexpSpans(const QString &p_Text,
                                                     const std::atomic<bool> *p_Cancel) const
{
    QVector<Span> spans;
    const QRegExp expression(m_Pattern->text(), Qt::CaseInsensitive, QRegExp::RegExp);
    int from = 0;
    while (from <= p_Text.size() && !isCancelled(p_Cancel)) {
        const int at = expression.indexIn(p_Text, from);
        if (at < 0)
            break;
        const int length = expression.matchedLength();
        if (length > 0)
            spans.append({at, length});
        from = at + std::max(length, 1);
    }
    return spans;
}
