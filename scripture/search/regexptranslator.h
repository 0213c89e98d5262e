#ifndef REGEXPTRANSLATOR_H
#define REGEXPTRANSLATOR_H

#include <QString>

#include <bitset>
#include <string>
#include <vector>

// Reads a case-insensitive QRegExp pattern (RegExp syntax) once, token by token as QRegExp
// reads it, and says three things about it: whether QRegExp accepts it (and if not, QRegExp's
// own error text), what QRegExp's compile of it would cost, and the pattern restated in RE2
// syntax, for RE2 to run on one ASCII text at a time that has been lower-cased by lowerAscii().
//
// The reading stops at the first error, as QRegExp's verdict is decided there; so neither a
// damaged pattern nor thousands of nested look-aheads cost more than one pass. Its depth and
// sizes are bounded inside, so any input is safe to hand it.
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

    // The one lower-casing rule of the search: the index lowers its texts with it, and the
    // translation lowers its character sets with it, so the two always agree.
    static constexpr char lowerAscii(int p_Char)
    {
        return char(p_Char >= 'A' && p_Char <= 'Z' ? p_Char + ('a' - 'A') : p_Char);
    }

    struct Filter
    {
        std::string expression;            // RE2 syntax, for Latin-1 text, case-sensitive
        std::vector<CharSet> required;     // a matching text holds a character of each set
        std::vector<std::string> literals; // ... and each of these strings (lower case)
        int minLength = 0;                 // ... and at least this many characters
    };

    // What QRegExp's compile of a valid pattern would build: it writes out every count as
    // copies of its item and joins items by transitions between their end states, so optional
    // items in a row and back-references cost it the square or the cube of their number.
    struct Cost
    {
        double work = 0;        // steps of the compile
        double transitions = 0; // transitions stored, each a few dozen bytes
        double anchorTerms = 0; // terms of the largest combination of anchors
    };

    struct Translation
    {
        enum Verdict
        {
            Valid,
            Invalid, // QRegExp rejects the pattern; message is its error text
            Refused, // beyond what can be read safely; message says why
        };
        Verdict verdict = Valid;
        QString message;
        Cost cost; // when Valid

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
        // When the pattern is not exact but some of its top-level alternatives are: RE2
        // syntax for those alone; a text that matches it is a hit whatever the rest says.
        std::string exactAlternatives;
        // The single-character items of the pattern as QRegExp patterns of their own, each
        // once: a character beyond ASCII that every one of them treats as it treats some ASCII
        // character may stand in for it.
        std::vector<QString> items;
    };

    static Translation translate(const QString &p_Pattern);

    // Whether QRegExp compiles a pattern of this cost within about a second and a few hundred
    // megabytes.
    static bool affordable(const Cost &p_Cost);

    // The ASCII characters that the pattern p_Item (one character or class) matches, as
    // QRegExp answers for each of them.
    static CharSet asciiMatches(const QString &p_Item);
};

#endif // REGEXPTRANSLATOR_H
