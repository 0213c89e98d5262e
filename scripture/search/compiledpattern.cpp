#include "compiledpattern.h"

#include <re2/re2.h>

#include <atomic>

namespace {

std::atomic<int> patternsRead{0};

RE2::Options searchOptions()
{
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    // Large counts need more automaton states than RE2's default 8 MiB hold; short of them it
    // falls back to a much slower engine.
    options.set_max_mem(int64_t(64) << 20);
    return options;
}

// A compiled expression, or null where RE2 refuses it.
std::unique_ptr<RE2> compiled(const std::string &p_Expression, const RE2::Options &p_Options)
{
    auto expression = std::make_unique<RE2>(p_Expression, p_Options);
    if (!expression->ok())
        expression.reset();
    return expression;
}

} // namespace

CompiledPattern::CompiledPattern(const QString &p_Pattern)
    : m_Text(p_Pattern), m_Translation(RegExpTranslator::translate(p_Pattern))
{
    ++patternsRead;
}

CompiledPattern::~CompiledPattern() = default;

const std::vector<std::unique_ptr<re2::RE2>> &CompiledPattern::filters() const
{
    std::call_once(m_SearchCompiled, [this] {
        if (!isValid() || !m_Translation.translated)
            return;
        RE2::Options options = searchOptions();
        options.set_never_capture(true);
        for (const RegExpTranslator::Filter &filter : m_Translation.filters)
            m_Filters.push_back(compiled(filter.expression, options));
        if (!m_Translation.exactAlternatives.empty())
            m_ExactAlternatives = compiled(m_Translation.exactAlternatives, options);
    });
    return m_Filters;
}

const re2::RE2 *CompiledPattern::exactAlternatives() const
{
    filters();
    return m_ExactAlternatives.get();
}

const re2::RE2 *CompiledPattern::longestMatch() const
{
    std::call_once(m_SpansCompiled, [this] {
        if (!isValid() || !m_Translation.translated || !m_Translation.exact)
            return;
        // QRegExp's match at a place is the longest there, and an exact translation matches
        // the same texts at the same places; so RE2's leftmost-longest match is QRegExp's.
        RE2::Options options = searchOptions();
        options.set_longest_match(true);
        m_LongestMatch = compiled(m_Translation.filters.front().expression, options);
    });
    return m_LongestMatch.get();
}

int CompiledPattern::readCount()
{
    return patternsRead.load();
}
