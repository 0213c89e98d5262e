#include "textsearch.h"

#include "regexptranslator.h"

#include <QRegExp>

#include <re2/re2.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

using CharSet = RegExpTranslator::CharSet;

// The translated pattern, compiled, with what a text must hold to be worth a look.
class Query
{
public:
    explicit Query(const QString &p_Pattern) : m_Translation(RegExpTranslator::translate(p_Pattern))
    {
        if (!m_Translation.translated)
            return;
        RE2::Options options;
        options.set_encoding(RE2::Options::EncodingLatin1);
        options.set_log_errors(false);
        options.set_never_capture(true);
        // Large counts need more automaton states than RE2's default 8 MiB hold; short of
        // them it falls back to a much slower engine.
        options.set_max_mem(int64_t(64) << 20);
        for (const RegExpTranslator::Filter &filter : m_Translation.filters) {
            m_Filters.push_back(std::make_unique<RE2>(filter.expression, options));
            if (!m_Filters.back()->ok())
                return; // e.g. nested counts beyond RE2's limit
            for (const CharSet &set : filter.required) {
                if (set.count() == 1)
                    m_AllOf |= set;
                else
                    m_AnyOf.push_back(set);
            }
            // RE2 settles a pattern anchored at the start in a few steps; a search for its
            // strings would cost more than it saves.
            if (filter.expression.compare(0, 1, "^") != 0)
                m_Literals.insert(m_Literals.end(), filter.literals.begin(), filter.literals.end());
            m_MinLength = std::max(m_MinLength, filter.minLength);
        }
        m_Usable = true;
    }

    // False when the pattern is beyond the translation and QRegExp must search alone.
    bool usable() const { return m_Usable; }
    // Whether passing means a hit rather than a candidate.
    bool exact() const { return m_Translation.exact; }

    // Whether the lower-cased ASCII text p_Text, holding the characters p_Present, passes.
    bool passes(std::string_view p_Text, const CharSet &p_Present) const
    {
        // From the cheapest test to the dearest.
        if (p_Text.size() < size_t(m_MinLength) || (m_AllOf & ~p_Present).any())
            return false;
        for (const CharSet &set : m_AnyOf)
            if ((set & p_Present).none())
                return false;
        for (const std::string &literal : m_Literals)
            if (p_Text.find(literal) == std::string_view::npos)
                return false;
        if (m_Translation.requirementsDecide)
            return true;
        const re2::StringPiece text(p_Text.data(), p_Text.size());
        for (const std::unique_ptr<RE2> &filter : m_Filters)
            if (!filter->Match(text, 0, text.size(), RE2::UNANCHORED, nullptr, 0))
                return false;
        return true;
    }

private:
    const RegExpTranslator::Translation m_Translation;
    std::vector<std::unique_ptr<RE2>> m_Filters;
    CharSet m_AllOf;              // characters each passing text holds
    std::vector<CharSet> m_AnyOf; // sets that each passing text holds one character of
    std::vector<std::string> m_Literals;
    int m_MinLength = 0;
    bool m_Usable = false;
};

// Beyond this many copies made by counts QRegExp needs more than a few milliseconds to compile;
// a long pattern without counts costs it little.
constexpr qint64 MaxCopies = 5000;
// Groups nest no deeper than this: the translation descends once per group.
constexpr int MaxGroupDepth = 1000;

// The number of items that writing out every count {n,m} as copies of its item adds to a
// pattern, as QRegExp does, or more than MaxCopies when its groups nest too deep. Syntax
// errors are passed over: the estimate only has to be large where QRegExp's automaton is.
qint64 copiesMadeByCounts(const QString &p_Pattern)
{
    struct Group
    {
        qint64 size = 0;
        qint64 lastItem = 0; // the size of the item a quantifier would apply to
    };
    std::vector<Group> groups(1);
    qint64 copies = 0;
    const int length = p_Pattern.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = p_Pattern.at(i);
        Group &group = groups.back(); // not used past a push or pop below
        if (c == QLatin1Char('\\')) {
            ++i;
            group.size += 1;
            group.lastItem = 1;
        } else if (c == QLatin1Char('[')) {
            int j = i + 1;
            if (j < length && p_Pattern.at(j) == QLatin1Char('^'))
                ++j;
            if (j < length && p_Pattern.at(j) == QLatin1Char(']'))
                ++j;
            while (j < length && p_Pattern.at(j) != QLatin1Char(']'))
                j += p_Pattern.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j;
            group.size += 1;
            group.lastItem = 1;
        } else if (c == QLatin1Char('(')) {
            if (int(groups.size()) > MaxGroupDepth)
                return MaxCopies + 1;
            groups.emplace_back();
        } else if (c == QLatin1Char(')') && groups.size() > 1) {
            const qint64 inner = groups.back().size;
            groups.pop_back();
            groups.back().size += inner;
            groups.back().lastItem = inner;
        } else if (c == QLatin1Char('{')) {
            int j = i + 1;
            qint64 low = 0;
            qint64 high = 0;
            bool comma = false;
            bool unbounded = true;
            for (; j < length && p_Pattern.at(j) != QLatin1Char('}'); ++j) {
                const QChar d = p_Pattern.at(j);
                if (d == QLatin1Char(',')) {
                    comma = true;
                } else if (d.isDigit()) {
                    qint64 &number = comma ? high : low;
                    number = std::min<qint64>(number * 10 + d.digitValue(), MaxCopies + 1);
                    unbounded = unbounded && !comma;
                }
            }
            i = j;
            const qint64 times = std::max<qint64>(comma && !unbounded ? high : low, 1);
            copies += group.lastItem * (times - 1);
            group.size += group.lastItem * (times - 1);
            group.lastItem *= times;
        } else if (c != QLatin1Char('|') && c != QLatin1Char('*') && c != QLatin1Char('+') &&
                   c != QLatin1Char('?')) {
            group.size += 1;
            group.lastItem = 1;
        }
        if (copies > MaxCopies)
            return copies;
    }
    return copies;
}

} // namespace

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
    m_Lowered.clear();
    qsizetype characters = 0;
    for (const QString &text : m_Texts)
        characters += text.size();
    m_Lowered.reserve(size_t(characters));
    m_Entries.assign(size_t(m_Texts.size()), Entry());
    for (int i = 0; i < m_Texts.size(); ++i) {
        const QString &text = m_Texts.at(i);
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](QChar p_Char) { return p_Char.unicode() < 128; });
        if (!ascii)
            continue;
        Entry &entry = m_Entries[size_t(i)];
        entry.start = int(m_Lowered.size());
        entry.length = text.size();
        for (const QChar c : text) {
            const ushort u = c.unicode();
            const char lower = char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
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

TextSearch::Outcome TextSearch::search(const QString &p_Pattern,
                                       const std::atomic<bool> *p_Cancel) const
{
    Outcome outcome;
    // QRegExp unrolls every count, so nested counts make it build (or fail to allocate) an
    // automaton of millions of states before it matches anything; RE2 refuses such patterns
    // too. Both take seconds or crash, and so would thousands of nested groups.
    if (copiesMadeByCounts(p_Pattern) > MaxCopies) {
        outcome.status = Outcome::Refused;
        outcome.message = QStringLiteral("pattern too costly");
        return outcome;
    }
    const QRegExp reference(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    if (!reference.isValid()) {
        outcome.status = Outcome::Invalid;
        outcome.message = reference.errorString();
        return outcome;
    }
    const Query query(p_Pattern);
    if (!query.usable()) {
        outcome.status = Outcome::Refused;
        outcome.message = QStringLiteral("pattern too costly");
        return outcome;
    }
    prepare();
    for (int i = 0; i < m_Texts.size(); ++i) {
        if (p_Cancel && (i & 255) == 0 && p_Cancel->load(std::memory_order_relaxed)) {
            outcome.status = Outcome::Cancelled;
            outcome.hits.clear();
            return outcome;
        }
        const Entry &entry = m_Entries[size_t(i)];
        if (entry.start < 0) {
            if (reference.indexIn(m_Texts.at(i)) != -1)
                outcome.hits.append(i);
            continue;
        }
        const std::string_view text(m_Lowered.data() + entry.start, size_t(entry.length));
        if (query.passes(text, entry.present) &&
            (query.exact() || reference.indexIn(m_Texts.at(i)) != -1))
            outcome.hits.append(i);
    }
    return outcome;
}
