#ifndef COMPILEDPATTERN_H
#define COMPILEDPATTERN_H

#include "regexptranslator.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace re2 {
class RE2;
}

// One typed pattern, read once: QRegExp's verdict on it, its translation, and the RE2
// expressions compiled from that, shared by the search over all the texts and by the marks of
// every hit it lists. Any number of threads may use one at once.
class CompiledPattern
{
public:
    explicit CompiledPattern(const QString &p_Pattern);
    ~CompiledPattern();
    CompiledPattern(const CompiledPattern &) = delete;
    CompiledPattern &operator=(const CompiledPattern &) = delete;

    const QString &text() const { return m_Text; }
    const RegExpTranslator::Translation &translation() const { return m_Translation; }
    bool isValid() const { return m_Translation.verdict == RegExpTranslator::Translation::Valid; }

    // The translation's filters compiled for the search, in its order; empty when the pattern
    // is beyond the translation, and null where RE2 refused one (e.g. nested counts beyond its
    // limit).
    const std::vector<std::unique_ptr<re2::RE2>> &filters() const;
    // The exact top-level alternatives, when the pattern is not exact but some of them are.
    const re2::RE2 *exactAlternatives() const;
    // When the translation is exact: the pattern for QRegExp's spans, the longest match at the
    // leftmost place; null otherwise, or when RE2 cannot take it.
    const re2::RE2 *longestMatch() const;

    // How many patterns have been read in this process, for the tests that count them.
    static int readCount();

private:
    const QString m_Text;
    const RegExpTranslator::Translation m_Translation;
    // Compiled when first asked for: a search needs only the first, marks only the second.
    mutable std::once_flag m_SearchCompiled;
    mutable std::vector<std::unique_ptr<re2::RE2>> m_Filters;
    mutable std::unique_ptr<re2::RE2> m_ExactAlternatives;
    mutable std::once_flag m_SpansCompiled;
    mutable std::unique_ptr<re2::RE2> m_LongestMatch;
};

#endif // COMPILEDPATTERN_H
