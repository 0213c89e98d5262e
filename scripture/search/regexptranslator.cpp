#include "regexptranslator.h"

#include <QRegExp>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

using CharSet = RegExpTranslator::CharSet;
using Cost = RegExpTranslator::Cost;
using Filter = RegExpTranslator::Filter;
using Translation = RegExpTranslator::Translation;

constexpr int Eos = -1;
constexpr int Unbounded = -1;
// QRegExp reads {n,} as this count, and refuses it written out.
constexpr int InfiniteRepeat = 1025;
// RE2 refuses larger counts.
constexpr int MaxRepeat = 1000;
// QRegExp's own limits per compiled expression; a look-ahead is an expression of its own.
constexpr int MaxLookaheads = 13;
constexpr int MaxBackReferences = 14;
// Groups nest no deeper than this: the reading descends once per group, as QRegExp's compile
// does, and each level costs either of them about 0.8 KiB of stack (a look-ahead about 1.3 KiB,
// so it counts as two levels). At the limit both stay within 5 MiB, safe on the usual 8 MiB
// of a main thread; the search itself runs deep patterns on threads of its own with more.
constexpr int MaxDepth = 6000;
// A back-reference's stand-in beyond this size is replaced by "anything": copies of long
// groups would make the translation grow with the square of the pattern.
constexpr size_t MaxCopySize = 2000;

// QRegExp's error texts, as it reports them (they are not translated).
const char *const ErrorCharClass = "bad char class syntax";
const char *const ErrorLookahead = "bad lookahead syntax";
const char *const ErrorLookbehind = "lookbehinds not supported, see QTBUG-2371";
const char *const ErrorRepetition = "bad repetition syntax";
const char *const ErrorOctal = "invalid octal value";
const char *const ErrorLeftDelimiter = "missing left delim";
const char *const ErrorEnd = "unexpected end";
const char *const ErrorLimit = "met internal limit";
const char *const ErrorInterval = "invalid interval";

// What QRegExp's compile keeps of a part of the pattern: its entry and exit states, the
// largest number of transitions out of an exit state, whether it can match the empty text,
// and how many terms the anchors of that empty match combine.
struct Shape
{
    double left = 0;
    double right = 0;
    double degree = 0;
    bool nullable = true;
    double anchors = 0;
};

// A translated part of the pattern.
struct Piece
{
    std::string expression;
    std::vector<CharSet> required;     // every match of the part holds a character of each set
    std::vector<std::string> literals; // ... and each of these strings
    int minLength = 0;                 // ... and at least this many characters
    bool isRun = true;                 // only single characters, one after the other
    std::vector<CharSet> run;          // their sets, when it is a run
    Shape shape;
};

// QRegExp counts reach 1024 only, so this keeps minimum lengths far from overflow.
int cappedProduct(int p_A, int p_B)
{
    return int(std::min<long long>(1LL << 24, 1LL * p_A * p_B));
}

enum class Mode
{
    Normal,
    // The stand-in for a back-reference, which repeats the text its group captured. The
    // group's assertions held where the group matched, not where the text comes again, so
    // they are left out, and back-references inside match anything.
    Copy
};

char upperAscii(int p_Char)
{
    return char(p_Char >= 'a' && p_Char <= 'z' ? p_Char - ('a' - 'A') : p_Char);
}

bool isCaseClosed(const CharSet &p_Set)
{
    for (int c = 'A'; c <= 'Z'; ++c)
        if (p_Set[c] != p_Set[RegExpTranslator::lowerAscii(c)])
            return false;
    return true;
}

CharSet lowered(const CharSet &p_Set)
{
    CharSet out;
    for (int c = 0; c < 128; ++c)
        if (p_Set[c])
            out.set(RegExpTranslator::lowerAscii(c));
    return out;
}

char onlyMember(const CharSet &p_Set)
{
    for (int c = 0; c < 128; ++c)
        if (p_Set[c])
            return char(c);
    return 0;
}

std::string byteEscape(int p_Byte)
{
    static const char digits[] = "0123456789abcdef";
    return std::string("\\x{") + digits[p_Byte >> 4] + digits[p_Byte & 15] + '}';
}

std::string classExpression(const CharSet &p_Set)
{
    if (p_Set.none())
        return "[^\\x00-\\x{ff}]"; // matches nothing
    std::string out = "[";
    for (int c = 0; c < 128; ++c) {
        if (!p_Set[c])
            continue;
        int last = c;
        while (last + 1 < 128 && p_Set[last + 1])
            ++last;
        out += byteEscape(c);
        if (last > c)
            out += '-' + byteEscape(last);
        c = last;
    }
    return out + ']';
}

std::string repeated(const std::string &p_Item, int p_Min, int p_Max)
{
    const auto bounds = [](int p_Low, int p_High) {
        if (p_High == Unbounded)
            return '{' + std::to_string(p_Low) + ",}";
        return '{' + std::to_string(p_Low) + ',' + std::to_string(p_High) + '}';
    };
    const std::string item = "(?:" + p_Item + ')';
    if (p_Max == Unbounded ? p_Min <= MaxRepeat : p_Max <= MaxRepeat)
        return item + bounds(p_Min, p_Max);
    if (p_Max == Unbounded)
        return item + bounds(MaxRepeat, MaxRepeat) + item + bounds(p_Min - MaxRepeat, Unbounded);
    return item + bounds(std::min(p_Min, MaxRepeat), MaxRepeat) + item +
           bounds(std::max(p_Min - MaxRepeat, 0), p_Max - MaxRepeat);
}

// The ASCII characters that a character outside ASCII might match under any of the case
// mappings QRegExp uses: its matcher compares lower-case forms, its literal-string search
// compares folded forms (so U+212A KELVIN SIGN matches k, and U+017F LONG S matches s only in
// some patterns).
CharSet asciiRelatives(QChar p_Char)
{
    CharSet out;
    for (int c = 0; c < 128; ++c) {
        const QChar ascii(c);
        if (ascii.toLower() == p_Char.toLower() || ascii.toUpper() == p_Char.toUpper() ||
            ascii.toCaseFolded() == p_Char.toCaseFolded())
            out.set(c);
    }
    return out;
}

const CharSet &escapeClass(char p_Letter)
{
    static const std::map<char, CharSet> sets = [] {
        std::map<char, CharSet> out;
        for (const char letter : {'d', 'D', 's', 'S', 'w', 'W'})
            out[letter] = RegExpTranslator::asciiMatches(QString('\\') + QLatin1Char(letter));
        return out;
    }();
    return sets.at(p_Letter);
}

// One token of the pattern, as QRegExp's tokenizer cuts it.
struct Token
{
    enum Kind
    {
        End,
        Dollar,
        LeftParen,
        NonCapturingParen,
        PositiveLookahead,
        NegativeLookahead,
        RightParen,
        CharClass,
        Caret,
        Quantifier,
        Bar,
        WordBoundary,
        NonWordBoundary,
        Char,
        BackReference,
    };
    Kind kind = End;
    int value = 0;    // the character, or the back-reference's number
    int min = 0;      // of a quantifier
    int max = 0;      // ... InfiniteRepeat when unbounded
    CharSet set;      // the ASCII members of a class
    bool dot = false; // the class is QRegExp's dot
    int start = 0;    // where the token begins in the pattern
};

class Reader
{
public:
    explicit Reader(const QString &p_Pattern) : m_Pattern(p_Pattern) {}

    Translation read()
    {
        Translation out;
        advance();
        const Piece whole = parseExpression(Mode::Normal, true);
        if (!m_Stopped && m_Token.kind != Token::End)
            fail(ErrorLeftDelimiter); // a ) without its (
        if (m_Stopped) {
            out.verdict = m_Refusal.isEmpty() ? Translation::Invalid : Translation::Refused;
            out.message = m_Refusal.isEmpty() ? QString::fromLatin1(m_Error) : m_Refusal;
            return out;
        }
        out.cost = m_Cost;
        out.translated = true;
        out.exact = m_Exact;
        out.filters.push_back(filterOf(whole));
        out.filters.insert(out.filters.end(), m_Lookaheads.begin(), m_Lookaheads.end());
        out.requirementsDecide =
            out.filters.size() == 1 && whole.isRun &&
            (whole.run.size() <= 1 ||
             std::all_of(whole.run.begin(), whole.run.end(),
                         [](const CharSet &p_Set) { return p_Set.count() == 1; }));
        if (!m_Exact)
            out.exactAlternatives = m_ExactAlternatives;
        out.items.assign(m_Items.begin(), m_Items.end());
        return out;
    }

private:
    // --- the tokenizer: QRegExp's, stopping at its first error -------------------------

    int at(int p_Index) const
    {
        return p_Index < m_Pattern.size() ? m_Pattern.at(p_Index).unicode() : Eos;
    }
    // Reads one character; at the end it stays there, as QRegExp's reader does.
    int take()
    {
        const int c = at(m_Pos);
        if (c != Eos)
            ++m_Pos;
        return c;
    }

    void fail(const char *p_Error)
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        // QRegExp reports any failure inside a look-ahead as the look-ahead's.
        m_Error = m_LookaheadDepth > 0 ? ErrorLookahead : p_Error;
    }
    void refuse(const QString &p_Why)
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        m_Refusal = p_Why;
    }

    void advance()
    {
        Token &t = m_Token;
        t = Token();
        t.start = m_Pos;
        const int c = take();
        switch (c) {
        case Eos:
            t.kind = Token::End;
            return;
        case '$':
            t.kind = Token::Dollar;
            return;
        case '(':
            if (at(m_Pos) != '?') {
                t.kind = Token::LeftParen;
                return;
            }
            take();
            switch (take()) {
            case '!':
                t.kind = Token::NegativeLookahead;
                return;
            case '=':
                t.kind = Token::PositiveLookahead;
                return;
            case ':':
                t.kind = Token::NonCapturingParen;
                return;
            case '<':
                return fail(ErrorLookbehind);
            default:
                return fail(ErrorLookahead);
            }
        case ')':
            t.kind = Token::RightParen;
            return;
        case '*':
        case '+':
        case '?':
            t.kind = Token::Quantifier;
            t.min = c == '+' ? 1 : 0;
            t.max = c == '?' ? 1 : InfiniteRepeat;
            return;
        case '.':
            t.kind = Token::CharClass;
            t.set.set();
            t.dot = true;
            return;
        case '[':
            return readClass();
        case '\\':
            return readEscape();
        case ']':
        case '}':
            return fail(ErrorLeftDelimiter);
        case '^':
            t.kind = Token::Caret;
            return;
        case '{':
            return readInterval();
        case '|':
            t.kind = Token::Bar;
            return;
        default:
            t.kind = Token::Char;
            t.value = c;
            return;
        }
    }

    // {n}, {n,}, {,m}, {n,m}, {} and {,}: absent numbers read as 0, or after a comma as
    // unbounded. Whatever follows the numbers is taken for the closing brace, even when it is
    // not one: that is QRegExp's error, not a count of its own.
    void readInterval()
    {
        Token &t = m_Token;
        t.kind = Token::Quantifier;
        t.min = readRepeat(0);
        t.max = t.min;
        if (at(m_Pos) == ',') {
            take();
            t.max = readRepeat(InfiniteRepeat);
        }
        if (m_Stopped)
            return;
        if (t.max < t.min)
            return fail(ErrorInterval);
        if (take() != '}')
            return fail(ErrorRepetition);
    }

    int readRepeat(int p_Absent)
    {
        if (!isDigit(at(m_Pos)))
            return p_Absent;
        int value = 0;
        while (isDigit(at(m_Pos))) {
            value = 10 * value + take() - '0';
            if (value >= InfiniteRepeat) {
                fail(ErrorRepetition);
                return p_Absent;
            }
        }
        return value;
    }

    static bool isDigit(int p_Char) { return p_Char >= '0' && p_Char <= '9'; }
    static int hexValue(int p_Char)
    {
        if (p_Char == Eos)
            return -1;
        const int low = QChar(p_Char).toLower().unicode();
        return low >= '0' && low <= '9'   ? low - '0'
               : low >= 'a' && low <= 'f' ? low - 'a' + 10
                                          : -1;
    }

    // The escape after a backslash, as a token.
    void readEscape()
    {
        Token &t = m_Token;
        const int letter = take();
        if (letter == Eos)
            return fail(ErrorEnd);
        t.kind = Token::Char;
        switch (letter) {
        case 'a':
            t.value = 7;
            return;
        case 'f':
            t.value = 12;
            return;
        case 'n':
            t.value = 10;
            return;
        case 'r':
            t.value = 13;
            return;
        case 't':
            t.value = 9;
            return;
        case 'v':
            t.value = 11;
            return;
        case '0': {
            int value = 0;
            for (int i = 0; i < 3 && at(m_Pos) >= '0' && at(m_Pos) <= '7'; ++i)
                value = (value << 3) | (take() - '0');
            if (value > 0377)
                return fail(ErrorOctal);
            t.value = value;
            return;
        }
        case 'x': {
            int value = 0;
            for (int i = 0; i < 4 && hexValue(at(m_Pos)) >= 0; ++i)
                value = (value << 4) | hexValue(take());
            t.value = value;
            return;
        }
        case 'b':
            t.kind = Token::WordBoundary;
            return;
        case 'B':
            t.kind = Token::NonWordBoundary;
            return;
        case 'd':
        case 'D':
        case 's':
        case 'S':
        case 'w':
        case 'W':
            t.kind = Token::CharClass;
            t.set = escapeClass(char(letter));
            return;
        default:
            break;
        }
        if (letter >= '1' && letter <= '9') {
            // QRegExp keeps the number in 16 bits.
            unsigned number = unsigned(letter - '0');
            while (isDigit(at(m_Pos)))
                number = (number * 10 + unsigned(take() - '0')) & 0xffffu;
            t.kind = Token::BackReference;
            t.value = int(number);
            return;
        }
        t.value = letter; // QRegExp takes any other escaped character as itself
    }

    // Runs to the first ] after at least one member; its members among ASCII are what
    // QRegExp answers for the class alone.
    void readClass()
    {
        const int start = m_Token.start;
        if (at(m_Pos) == '^')
            take();
        do {
            if (at(m_Pos) == '\\') {
                take();
                readEscape();
                if (m_Stopped)
                    return;
                // QRegExp means \b in a class as the backspace but fails to read it as a
                // character, so it is as wrong there as \B and back-references.
                if (m_Token.kind == Token::WordBoundary || m_Token.kind == Token::NonWordBoundary ||
                    m_Token.kind == Token::BackReference)
                    return fail(ErrorCharClass);
            } else {
                take();
            }
        } while (at(m_Pos) != ']' && at(m_Pos) != Eos);
        if (take() == Eos)
            return fail(ErrorEnd);
        m_Token = Token();
        m_Token.start = start;
        m_Token.kind = Token::CharClass;
        const QString text = m_Pattern.mid(start, m_Pos - start);
        const auto known = m_Classes.find(text);
        m_Token.set =
            known != m_Classes.end()
                ? known->second
                : m_Classes.emplace(text, RegExpTranslator::asciiMatches(text)).first->second;
    }

    // --- what QRegExp's compile builds --------------------------------------------------

    void addWork(double p_Work, double p_Transitions = 0)
    {
        m_Cost.work += p_Work;
        m_Cost.transitions += p_Transitions;
    }

    static double combinedAnchors(double p_A, double p_B, bool p_Concatenated)
    {
        if (p_A == 0 || p_B == 0)
            return p_Concatenated ? std::max(p_A, p_B) : 0;
        if (!p_Concatenated)
            return p_A + p_B;
        return p_A == 1 && p_B == 1 ? 1 : p_A * p_B;
    }

    // Joins every exit of p_A to every entry of p_B; each exit's list of transitions is
    // merged anew, so a long list costs on every join.
    Shape concatenated(const Shape &p_A, const Shape &p_B)
    {
        const double pairs = p_A.right * p_B.left;
        addWork(p_A.right * p_A.degree + pairs, pairs);
        Shape out;
        out.left = p_A.nullable ? p_A.left + p_B.left : p_A.left;
        out.right = p_B.nullable ? p_A.right + p_B.right : p_B.right;
        out.degree = p_B.nullable ? std::max(p_A.degree + p_B.left, p_B.degree) : p_B.degree;
        out.nullable = p_A.nullable && p_B.nullable;
        out.anchors = out.nullable ? combinedAnchors(p_A.anchors, p_B.anchors, true) : 0;
        noteAnchors(combinedAnchors(p_A.anchors, p_B.anchors, true) * std::max(1.0, pairs));
        return out;
    }

    static Shape alternated(const Shape &p_A, const Shape &p_B)
    {
        Shape out;
        out.left = p_A.left + p_B.left;
        out.right = p_A.right + p_B.right;
        out.degree = std::max(p_A.degree, p_B.degree);
        out.nullable = p_A.nullable || p_B.nullable;
        if (p_A.nullable && p_B.nullable)
            out.anchors = combinedAnchors(p_A.anchors, p_B.anchors, false);
        else
            out.anchors = p_A.nullable ? p_A.anchors : p_B.nullable ? p_B.anchors : 0;
        return out;
    }

    void noteAnchors(double p_Terms)
    {
        m_Cost.anchorTerms = std::max(m_Cost.anchorTerms, p_Terms);
        addWork(p_Terms > 1 ? p_Terms : 0);
    }

    // --- the grammar: QRegExp's, building the translation and the cost ----------------

    static Filter filterOf(const Piece &p_Piece)
    {
        return {p_Piece.expression, p_Piece.required, p_Piece.literals, p_Piece.minLength};
    }

    // Look-aheads found since p_Mark turned out not to lie on every path of a match.
    void dropLookaheads(size_t p_Mark) { m_Lookaheads.resize(p_Mark); }

    bool endsTerm() const
    {
        return m_Token.kind == Token::End || m_Token.kind == Token::RightParen ||
               m_Token.kind == Token::Bar;
    }

    Piece parseExpression(Mode p_Mode, bool p_TopLevel = false)
    {
        // The whole pattern is one level; each group and look-ahead adds one.
        if (m_Depth > MaxDepth && p_Mode == Mode::Copy) {
            // A copy read deeper than any group of the pattern nests: it becomes "anything".
            m_CopyTooDeep = true;
            m_Stopped = true;
            return Piece();
        }
        if (m_Depth > MaxDepth) {
            refuse(QStringLiteral("groups nested more than %1 deep (a look-ahead counts as two)")
                       .arg(MaxDepth));
            return Piece();
        }
        ++m_Depth;
        const size_t mark = m_Lookaheads.size();
        std::vector<Piece> branches;
        std::vector<std::string> exactBranches;
        for (;;) {
            const bool exactSoFar = m_Exact;
            m_Exact = true;
            branches.push_back(parseTerm(p_Mode));
            if (m_Exact)
                exactBranches.push_back(branches.back().expression);
            m_Exact = exactSoFar && m_Exact;
            if (m_Stopped || m_Token.kind != Token::Bar)
                break;
            advance();
        }
        --m_Depth;
        if (p_TopLevel && !exactBranches.empty() && exactBranches.size() < branches.size()) {
            // Grouped, so that an empty alternative still makes a pattern that matches.
            for (size_t i = 0; i < exactBranches.size(); ++i)
                m_ExactAlternatives += (i ? "|(?:" : "(?:") + exactBranches[i] + ')';
        }
        if (branches.size() == 1)
            return branches.front();

        dropLookaheads(mark);
        Piece out;
        out.isRun = false;
        out.minLength = branches.front().minLength;
        out.shape = branches.front().shape;
        bool everyBranchRequires = true;
        CharSet either;
        for (size_t i = 0; i < branches.size(); ++i) {
            const Piece &branch = branches[i];
            out.expression += (i ? "|" : "") + branch.expression;
            out.minLength = std::min(out.minLength, branch.minLength);
            if (i)
                out.shape = alternated(out.shape, branch.shape);
            if (branch.required.empty()) {
                everyBranchRequires = false;
            } else {
                either |= *std::min_element(
                    branch.required.begin(), branch.required.end(),
                    [](const CharSet &a, const CharSet &b) { return a.count() < b.count(); });
            }
        }
        if (everyBranchRequires)
            out.required.push_back(either);
        return out;
    }

    Piece parseTerm(Mode p_Mode)
    {
        Piece out;
        std::string letters; // consecutive items of one character each: a required string
        const auto endLetters = [&] {
            if (letters.size() > 1) // single characters are in the required sets already
                out.literals.push_back(letters);
            letters.clear();
        };
        bool first = true;
        while (!m_Stopped && !endsTerm()) {
            const Piece factor = parseFactor(p_Mode);
            out.expression += factor.expression;
            out.required.insert(out.required.end(), factor.required.begin(), factor.required.end());
            out.minLength = std::min(1 << 24, out.minLength + factor.minLength);
            out.isRun = out.isRun && factor.isRun;
            out.run.insert(out.run.end(), factor.run.begin(), factor.run.end());
            out.shape = first ? factor.shape : concatenated(out.shape, factor.shape);
            first = false;
            if (factor.isRun && factor.run.size() == 1 && factor.run.front().count() == 1) {
                letters += onlyMember(factor.run.front());
            } else {
                endLetters();
                out.literals.insert(out.literals.end(), factor.literals.begin(),
                                    factor.literals.end());
            }
        }
        endLetters();
        return out;
    }

    Piece parseFactor(Mode p_Mode)
    {
        const size_t mark = m_Lookaheads.size();
        const Cost before = m_Cost;
        const int lookaheadsBefore = m_EngineLookaheads;
        Piece atom = parseAtom(p_Mode);
        if (m_Stopped || m_Token.kind != Token::Quantifier)
            return atom;
        const int min = m_Token.min;
        const int max = m_Token.max;

        // QRegExp reads the item again for each copy a count makes, look-aheads included, and
        // only then the token after the count: a limit met in the copies is its first error.
        const int mandatory = min == 0 ? 0 : min - 1;
        const int optional = max == InfiniteRepeat ? 0 : std::max(0, max - (mandatory + 1));
        const int copies = mandatory + optional;
        if (p_Mode == Mode::Normal) {
            addWork(copies * (m_Cost.work - before.work),
                    copies * (m_Cost.transitions - before.transitions));
            m_EngineLookaheads += copies * (m_EngineLookaheads - lookaheadsBefore);
            if (m_EngineLookaheads > MaxLookaheads) {
                fail(ErrorLimit);
                return atom;
            }
        }
        advance();
        if (m_Stopped)
            return atom;

        // Rewritten in place: a second piece here would cost the stack on every nested level.
        atom.isRun = false;
        atom.run.clear();
        atom.expression = repeated(atom.expression, min, max == InfiniteRepeat ? Unbounded : max);
        atom.minLength = cappedProduct(atom.minLength, min);
        atom.shape = p_Mode == Mode::Normal ? repeatedShape(atom.shape, min, max) : Shape();
        if (min == 0) {
            dropLookaheads(mark);
            atom.required.clear();
            atom.literals.clear();
        }
        return atom;
    }

    // The copies a count makes, joined as QRegExp joins them: the optional ones first, each
    // to all that follow it, then the mandatory ones, then the item itself.
    [[gnu::noinline]] Shape repeatedShape(const Shape &p_Item, int p_Min, int p_Max)
    {
        Shape item = p_Item;
        if (p_Max == InfiniteRepeat) {
            const double pairs = item.right * item.left;
            addWork(item.right * item.degree + pairs, pairs);
            item.degree += item.left;
        } else if (p_Max == 0) {
            item = Shape();
        }
        if (p_Min == 0) {
            item.nullable = true;
            item.anchors = 0;
        }
        const int mandatory = p_Min == 0 ? 0 : p_Min - 1;
        const int optional = p_Max == InfiniteRepeat ? 0 : std::max(0, p_Max - (mandatory + 1));
        Shape chain;
        for (int i = 0; i < optional + mandatory; ++i) {
            chain = concatenated(p_Item, chain);
            if (i < optional) {
                chain.nullable = true;
                chain.anchors = 0;
            }
        }
        return concatenated(chain, item);
    }

    Piece parseAtom(Mode p_Mode)
    {
        if (p_Mode == Mode::Normal &&
            (m_Token.kind == Token::Char || m_Token.kind == Token::CharClass))
            noteItem();
        Piece out = atom(p_Mode);
        if (!m_Stopped)
            advance();
        return out;
    }

    [[gnu::noinline]] void noteItem()
    {
        m_Items.insert(m_Pattern.mid(m_Token.start, m_Pos - m_Token.start));
    }

    // Each case returns its piece directly: this lies on the path of every nested group, and
    // a piece held twice here would cost the stack twice per level.
    Piece atom(Mode p_Mode)
    {
        switch (m_Token.kind) {
        case Token::Char:
            return literal(m_Token.value);
        case Token::Dollar:
            return assertion("$", p_Mode);
        case Token::Caret:
            return assertion("^", p_Mode);
        case Token::WordBoundary:
            // Inside a look-ahead QRegExp takes the character before it for a non-word one.
            return assertion(m_LookaheadDepth ? "" : "\\b", p_Mode);
        case Token::NonWordBoundary:
            return assertion(m_LookaheadDepth ? "" : "\\B", p_Mode);
        case Token::PositiveLookahead:
        case Token::NegativeLookahead:
            return parseLookahead(p_Mode);
        case Token::LeftParen:
        case Token::NonCapturingParen:
            return parseGroup(p_Mode);
        case Token::CharClass:
            addWork(1);
            return characterItem(m_Token.set);
        case Token::BackReference:
            return backReference(m_Token.value, p_Mode);
        default: // a quantifier with nothing to repeat
            fail(ErrorRepetition);
            return Piece();
        }
    }

    // The body of a look-ahead is an expression of QRegExp's own, read up to its closing
    // parenthesis, with limits and group numbers of its own.
    [[gnu::noinline]] Piece parseLookahead(Mode p_Mode)
    {
        const bool negative = m_Token.kind == Token::NegativeLookahead;
        m_Exact = false;
        const size_t mark = m_Lookaheads.size();
        const int outerLookaheads = std::exchange(m_EngineLookaheads, 0);
        const int outerBackReferences = std::exchange(m_EngineBackReferences, 0);
        ++m_LookaheadDepth;
        ++m_Depth;
        advance();
        Piece body;
        if (!m_Stopped)
            body = parseExpression(p_Mode);
        --m_Depth;
        --m_LookaheadDepth;
        m_EngineLookaheads = outerLookaheads;
        m_EngineBackReferences = outerBackReferences;
        if (m_Stopped)
            return Piece();
        if (p_Mode == Mode::Normal && ++m_EngineLookaheads > MaxLookaheads) {
            fail(ErrorLimit);
            return Piece();
        }
        if (m_Token.kind != Token::RightParen) {
            fail(ErrorLookahead);
            return Piece();
        }
        if (negative || p_Mode == Mode::Copy)
            dropLookaheads(mark);
        else
            m_Lookaheads.push_back(filterOf(body));
        Piece out;
        out.isRun = false;
        out.expression = "(?:)";
        out.shape.anchors = 1;
        return out;
    }

    Piece parseGroup(Mode p_Mode)
    {
        const bool capturing = m_Token.kind == Token::LeftParen;
        const int number =
            capturing && p_Mode == Mode::Normal && m_LookaheadDepth == 0 ? ++m_Groups : 0;
        advance();
        const int start = m_Token.start;
        if (m_Stopped)
            return Piece();
        Piece body = parseExpression(p_Mode);
        if (m_Stopped)
            return Piece();
        if (m_Token.kind != Token::RightParen) {
            fail(ErrorEnd);
            return Piece();
        }
        if (number)
            m_GroupBodies[number] = {start, m_Token.start};
        body.isRun = false;
        body.run.clear();
        body.expression.insert(0, "(?:");
        body.expression += ')';
        return body;
    }

    [[gnu::noinline]] Piece assertion(const char *p_Expression, Mode p_Mode)
    {
        Piece out;
        out.isRun = false;
        out.shape.anchors = 1;
        if (p_Mode == Mode::Normal)
            out.expression = p_Expression;
        return out;
    }

    // QRegExp compares a back-reference letter by letter without regard to case, and lets one
    // whose group has not matched (or does not exist) match the empty text.
    [[gnu::noinline]] Piece backReference(int p_Number, Mode p_Mode)
    {
        m_Exact = false;
        Piece out;
        out.isRun = false;
        out.shape = {1, 1, 0, true, 1};
        addWork(1);
        if (p_Mode == Mode::Normal) {
            if (p_Number == 0) {
                // A number that wraps around to 0 in QRegExp's 16 bits names no group at all
                // and makes its matcher read outside its tables.
                refuse(QStringLiteral("back-reference to group 0"));
                return out;
            }
            m_EngineBackReferences = std::max(m_EngineBackReferences, p_Number);
            if (m_EngineBackReferences > MaxBackReferences) {
                fail(ErrorLimit);
                return out;
            }
        }
        const auto body = m_GroupBodies.find(p_Number);
        if (p_Mode == Mode::Copy || m_LookaheadDepth > 0 || body == m_GroupBodies.end()) {
            out.expression = "(?s:.*)"; // inside its own group, or ahead of it: anything
            return out;
        }
        out.expression = "(?:" + copyOf(p_Number, body->second) + ")?";
        return out;
    }

    // The group's body read again as a copy, once per group however often it is referred to.
    const std::string &copyOf(int p_Number, std::pair<int, int> p_Body)
    {
        const auto known = m_Copies.find(p_Number);
        if (known != m_Copies.end())
            return known->second;
        const int resumePos = m_Pos;
        const Token resumeToken = m_Token;
        const Cost cost = m_Cost;
        const bool exact = m_Exact;
        const size_t lookaheads = m_Lookaheads.size();
        m_Pos = p_Body.first;
        advance();
        std::string copy = parseExpression(Mode::Copy).expression;
        if (m_CopyTooDeep || m_Token.start != p_Body.second || copy.size() > MaxCopySize)
            copy = "(?s:.*)";
        if (m_CopyTooDeep)
            m_Stopped = m_CopyTooDeep = false; // the group itself was read without an error
        m_Pos = resumePos;
        m_Token = resumeToken;
        m_Exact = exact;
        m_Cost = cost;
        dropLookaheads(lookaheads);
        return m_Copies.emplace(p_Number, copy).first->second;
    }

    [[gnu::noinline]] Piece literal(int p_Char)
    {
        CharSet set;
        if (p_Char < 128) {
            set.set(RegExpTranslator::lowerAscii(p_Char));
            set.set(upperAscii(p_Char));
        } else {
            m_Exact = false;
            set = asciiRelatives(QChar(p_Char));
        }
        addWork(1);
        return characterItem(set);
    }

    // The text is lower-cased, so each set is too; that keeps QRegExp's answer exactly only
    // when the set holds both cases of each letter or neither.
    [[gnu::noinline]] Piece characterItem(const CharSet &p_Set)
    {
        if (!isCaseClosed(p_Set))
            m_Exact = false;
        Piece out;
        const CharSet lower = lowered(p_Set);
        out.expression = classExpression(lower);
        out.required.push_back(lower);
        out.minLength = 1;
        out.run.push_back(lower);
        out.shape = {1, 1, 0, false, 0};
        return out;
    }

    const QString m_Pattern;
    int m_Pos = 0;
    Token m_Token;
    bool m_Stopped = false;
    bool m_CopyTooDeep = false;
    const char *m_Error = nullptr;
    QString m_Refusal;
    Cost m_Cost;
    bool m_Exact = true;
    int m_Depth = 0;
    int m_Groups = 0;
    int m_LookaheadDepth = 0;
    int m_EngineLookaheads = 0;     // in the expression being read, copies included
    int m_EngineBackReferences = 0; // the highest number it refers to
    std::map<int, std::pair<int, int>> m_GroupBodies; // closed groups: where their bodies lie
    std::map<int, std::string> m_Copies;
    std::map<QString, CharSet> m_Classes;
    std::set<QString> m_Items;
    std::vector<Filter> m_Lookaheads;
    std::string m_ExactAlternatives;
};

} // namespace

RegExpTranslator::Translation RegExpTranslator::translate(const QString &p_Pattern)
{
    return Reader(p_Pattern).read();
}

// Measured against QRegExp's own compile (bench_qregexpcost): a million transitions of nested
// counts take it about a second and 200 MB, counted back-references about 0.6 s; twenty
// million steps of optional items about 1.2 s.
bool RegExpTranslator::affordable(const Cost &p_Cost)
{
    return p_Cost.work <= 2e7 && p_Cost.transitions <= 1e6 && p_Cost.anchorTerms <= 1e5;
}

RegExpTranslator::CharSet RegExpTranslator::asciiMatches(const QString &p_Item)
{
    const QRegExp item(p_Item, Qt::CaseInsensitive, QRegExp::RegExp);
    CharSet out;
    for (int c = 0; c < 128; ++c)
        if (item.indexIn(QString(QChar(c))) != -1)
            out.set(c);
    return out;
}
