#ifndef REGEXPTRANSLATOR_H
#define REGEXPTRANSLATOR_H

#include <QString>

#include <bitset>
#include <string>
#include <vector>

// Restates a case-insensitive QRegExp pattern (RegExp syntax) in RE2 syntax, for RE2 to run on
// one ASCII text at a time that has been lower-cased byte by byte.
//
// Only whether a text matches counts, not where or with which captures, so greediness and
// group numbers drop out. Every single-character item becomes an explicit byte class: its
// members are what QRegExp itself says the item matches among the 128 ASCII characters, so
// escapes, character classes and case folding keep QRegExp's meaning by construction. Anchors
// and \b, \B carry over unchanged (QRegExp's ^ and $ hold only at the ends of the whole text,
// and its word characters among ASCII are RE2's [0-9A-Za-z_]).
//
// What RE2 lacks is replaced by something that matches at least as much: a look-ahead by
// nothing, a back-reference by an optional copy of its group. Characters outside ASCII in the
// pattern are widened as well, because QRegExp compares them by different rules in different
// spots. Such a translation only picks candidates, and QRegExp has the last word on them.
class RegExpTranslator
{
public:
    // ASCII characters; in a translation only lower-case letters appear.
    using CharSet = std::bitset<128>;

    struct Filter
    {
        std::string expression;            // RE2 syntax, for Latin-1 text, case-sensitive
        std::vector<CharSet> required;     // a matching text holds a character of each set
        std::vector<std::string> literals; // ... and each of these strings (lower case)
        int minLength = 0;                 // ... and at least this many characters
    };

    struct Translation
    {
        // False when the pattern is beyond the translation: QRegExp must search on its own.
        bool translated = false;
        // True when a text that passes every filter is a hit; false when it is a candidate.
        bool exact = false;
        // The whole pattern first, then the bodies of the look-aheads that every match passes
        // through: a text must contain a match of each.
        std::vector<Filter> filters;
        // True when the pattern is a plain run of single characters, each of one letter, or
        // of at most one character: then the requirements of the filter decide alone.
        bool requirementsDecide = false;
    };

    static Translation translate(const QString &p_Pattern);

    // The ASCII characters that the pattern p_Item (one character or class) matches, as
    // QRegExp answers for each of them.
    static CharSet asciiMatches(const QString &p_Item);
};

#endif // REGEXPTRANSLATOR_H
