#ifndef SEARCHQUERY_H
#define SEARCHQUERY_H

#include "compiledpattern.h"
#include "regexptranslator.h"

#include <re2/re2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The translated pattern, compiled, with what a text must hold to be worth a look.
class SearchQuery
{
public:
    using CharSet = RegExpTranslator::CharSet;

    explicit SearchQuery(const CompiledPattern &p_Pattern)
        : m_Translation(p_Pattern.translation()), m_Filters(p_Pattern.filters()),
          m_ExactAlternatives(p_Pattern.exactAlternatives())
    {
        if (!m_Translation.translated)
            return;
        bool compiled = true;
        for (size_t i = 0; i < m_Translation.filters.size(); ++i) {
            const RegExpTranslator::Filter &filter = m_Translation.filters[i];
            // e.g. nested counts beyond RE2's limit; what a match needs holds all the same
            compiled = compiled && m_Filters[i];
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
        m_Usable = compiled;
    }

    // False when the pattern is beyond the translation or RE2, and QRegExp must search alone.
    bool usable() const { return m_Usable; }
    // Whether passing means a hit rather than a candidate.
    bool exact() const { return m_Translation.exact; }

    enum Answer
    {
        No,
        Yes,
        Ask, // only QRegExp can tell
    };

    Answer answer(std::string_view p_Text, const CharSet &p_Present) const
    {
        if (!passes(p_Text, p_Present))
            return No;
        if (exact())
            return Yes;
        if (m_ExactAlternatives &&
            RE2::PartialMatch(re2::StringPiece(p_Text.data(), p_Text.size()), *m_ExactAlternatives))
            return Yes;
        return Ask;
    }

    // Whether the lower-cased ASCII text p_Text, holding the characters p_Present, has what
    // every match needs: its characters, strings and length. False rules a match out, for RE2
    // and QRegExp alike.
    bool mayMatch(std::string_view p_Text, const CharSet &p_Present) const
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
        return true;
    }

private:
    // Whether the lower-cased ASCII text p_Text, holding the characters p_Present, passes.
    bool passes(std::string_view p_Text, const CharSet &p_Present) const
    {
        if (!mayMatch(p_Text, p_Present))
            return false;
        if (m_Translation.requirementsDecide)
            return true;
        const re2::StringPiece text(p_Text.data(), p_Text.size());
        for (const std::unique_ptr<RE2> &filter : m_Filters)
            if (!filter->Match(text, 0, text.size(), RE2::UNANCHORED, nullptr, 0))
                return false;
        return true;
    }

    const RegExpTranslator::Translation &m_Translation;
    const std::vector<std::unique_ptr<RE2>> &m_Filters;
    const RE2 *m_ExactAlternatives;
    CharSet m_AllOf;              // characters each passing text holds
    std::vector<CharSet> m_AnyOf; // sets that each passing text holds one character of
    std::vector<std::string> m_Literals;
    int m_MinLength = 0;
    bool m_Usable = false;
};

#endif // SEARCHQUERY_H
