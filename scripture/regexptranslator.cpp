#include "regexptranslator.h"

#include <QRegExp>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using CharSet = RegExpTranslator::CharSet;
using Filter = RegExpTranslator::Filter;

constexpr int Unbounded = -1;
// RE2 refuses larger counts; QRegExp allows up to 1024.
constexpr int MaxRepeat = 1000;

// A translated part of the pattern.
struct Piece
{
    std::string expression;
    std::vector<CharSet> required;     // every match of the part holds a character of each set
    std::vector<std::string> literals; // ... and each of these strings
    int minLength = 0;                 // ... and at least this many characters
    bool isRun = true;                 // only single characters, one after the other
    std::vector<CharSet> run;          // their sets, when it is a run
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

char lowerAscii(int p_Char)
{
    return char(p_Char >= 'A' && p_Char <= 'Z' ? p_Char + ('a' - 'A') : p_Char);
}

char upperAscii(int p_Char)
{
    return char(p_Char >= 'a' && p_Char <= 'z' ? p_Char - ('a' - 'A') : p_Char);
}

// The value of an ASCII digit in base p_Base, or -1.
int digitValue(QChar p_Char, int p_Base)
{
    const ushort c = p_Char.unicode();
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : p_Base;
    return value < p_Base ? value : -1;
}

bool isCaseClosed(const CharSet &p_Set)
{
    for (int c = 'A'; c <= 'Z'; ++c)
        if (p_Set[c] != p_Set[lowerAscii(c)])
            return false;
    return true;
}

CharSet lowered(const CharSet &p_Set)
{
    CharSet out;
    for (int c = 0; c < 128; ++c)
        if (p_Set[c])
            out.set(lowerAscii(c));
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

class Parser
{
public:
    explicit Parser(const QString &p_Pattern) : m_Pattern(p_Pattern) {}

    RegExpTranslator::Translation translate()
    {
        RegExpTranslator::Translation out;
        const Piece whole = parseAlternation(Mode::Normal);
        if (m_Failed || m_Pos != m_Pattern.size())
            return out;
        out.translated = true;
        out.exact = m_Exact;
        out.filters.push_back(filterOf(whole));
        out.filters.insert(out.filters.end(), m_Lookaheads.begin(), m_Lookaheads.end());
        out.requirementsDecide =
            out.filters.size() == 1 && whole.isRun &&
            (whole.run.size() <= 1 ||
             std::all_of(whole.run.begin(), whole.run.end(),
                         [](const CharSet &p_Set) { return p_Set.count() == 1; }));
        return out;
    }

private:
    bool atEnd() const { return m_Pos >= m_Pattern.size(); }
    QChar peek(int p_Ahead = 0) const
    {
        return m_Pos + p_Ahead < m_Pattern.size() ? m_Pattern.at(m_Pos + p_Ahead) : QChar();
    }
    static Filter filterOf(const Piece &p_Piece)
    {
        return {p_Piece.expression, p_Piece.required, p_Piece.literals, p_Piece.minLength};
    }

    Piece fail()
    {
        m_Failed = true;
        return Piece();
    }
    // Look-aheads found since p_Mark turned out not to lie on every path of a match.
    void dropLookaheads(size_t p_Mark) { m_Lookaheads.resize(p_Mark); }

    Piece parseAlternation(Mode p_Mode)
    {
        const size_t mark = m_Lookaheads.size();
        std::vector<Piece> branches{parseSequence(p_Mode)};
        while (!m_Failed && !atEnd() && peek() == QLatin1Char('|')) {
            ++m_Pos;
            branches.push_back(parseSequence(p_Mode));
        }
        if (branches.size() == 1)
            return branches.front();

        dropLookaheads(mark);
        Piece out;
        out.isRun = false;
        out.minLength = branches.front().minLength;
        bool everyBranchRequires = true;
        CharSet either;
        for (size_t i = 0; i < branches.size(); ++i) {
            const Piece &branch = branches[i];
            out.expression += (i ? "|" : "") + branch.expression;
            out.minLength = std::min(out.minLength, branch.minLength);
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

    Piece parseSequence(Mode p_Mode)
    {
        Piece out;
        std::string letters; // consecutive items of one character each: a required string
        const auto endLetters = [&] {
            if (letters.size() > 1) // single characters are in the required sets already
                out.literals.push_back(letters);
            letters.clear();
        };
        while (!m_Failed && !atEnd() && peek() != QLatin1Char('|') && peek() != QLatin1Char(')')) {
            const Piece factor = parseFactor(p_Mode);
            out.expression += factor.expression;
            out.required.insert(out.required.end(), factor.required.begin(), factor.required.end());
            out.minLength = std::min(1 << 24, out.minLength + factor.minLength);
            out.isRun = out.isRun && factor.isRun;
            out.run.insert(out.run.end(), factor.run.begin(), factor.run.end());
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
        Piece atom = parseAtom(p_Mode);
        int min = 0;
        int max = 0;
        if (m_Failed || !parseQuantifier(min, max))
            return atom;
        Piece out;
        out.isRun = false;
        out.expression = repeated(atom.expression, min, max);
        out.minLength = cappedProduct(atom.minLength, min);
        if (min == 0) {
            dropLookaheads(mark);
        } else {
            out.required = atom.required;
            out.literals = atom.literals;
        }
        return out;
    }

    // QRegExp allows one quantifier per item, also on assertions; {n} {n,} {,m} {n,m} {} {,}
    // with absent numbers read as 0 and, after a comma, as unbounded.
    bool parseQuantifier(int &p_Min, int &p_Max)
    {
        if (atEnd())
            return false;
        const QChar c = peek();
        if (c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?')) {
            ++m_Pos;
            p_Min = c == QLatin1Char('+') ? 1 : 0;
            p_Max = c == QLatin1Char('?') ? 1 : Unbounded;
            return true;
        }
        if (c != QLatin1Char('{'))
            return false;
        ++m_Pos;
        p_Min = readNumber(0);
        p_Max = p_Min;
        if (peek() == QLatin1Char(',')) {
            ++m_Pos;
            p_Max = readNumber(Unbounded);
        }
        if (peek() != QLatin1Char('}') || (p_Max != Unbounded && p_Max < p_Min)) {
            m_Failed = true;
            return false;
        }
        ++m_Pos;
        return true;
    }

    int readNumber(int p_Absent)
    {
        if (atEnd() || digitValue(peek(), 10) < 0)
            return p_Absent;
        int value = 0;
        for (; !atEnd() && digitValue(peek(), 10) >= 0; ++m_Pos)
            value = std::min(value * 10 + digitValue(peek(), 10), 1 << 20);
        return value;
    }

    Piece parseAtom(Mode p_Mode)
    {
        const QChar c = peek();
        ++m_Pos;
        switch (c.unicode()) {
        case '(':
            return parseGroup(p_Mode);
        case '^':
            return assertion("^", p_Mode);
        case '$':
            return assertion("$", p_Mode);
        case '.':
            return characterItem(CharSet().set()); // QRegExp's dot matches \n too
        case '[':
            return parseClass();
        case '\\':
            return parseEscape(p_Mode);
        case '*':
        case '+':
        case '?':
        case '{':
        case '}':
        case ']':
            return fail(); // QRegExp refuses these here
        default:
            return literal(c);
        }
    }

    Piece parseGroup(Mode p_Mode)
    {
        if (peek() == QLatin1Char('?')) {
            const QChar kind = peek(1);
            m_Pos += 2;
            if (kind == QLatin1Char(':')) {
                const Piece body = parseAlternation(p_Mode);
                if (!closeGroup())
                    return Piece();
                return wrapped(body);
            }
            if (kind != QLatin1Char('=') && kind != QLatin1Char('!'))
                return fail();
            m_Exact = false;
            const size_t mark = m_Lookaheads.size();
            // QRegExp does not number the groups inside a look-ahead.
            ++m_LookaheadDepth;
            const Piece body = parseAlternation(p_Mode);
            --m_LookaheadDepth;
            if (!closeGroup())
                return Piece();
            if (kind == QLatin1Char('!') || p_Mode == Mode::Copy)
                dropLookaheads(mark);
            else
                m_Lookaheads.push_back(filterOf(body));
            Piece out;
            out.isRun = false;
            out.expression = "(?:)";
            return out;
        }
        const int number = p_Mode == Mode::Normal && m_LookaheadDepth == 0 ? ++m_Groups : 0;
        const int start = m_Pos;
        const Piece body = parseAlternation(p_Mode);
        const int end = m_Pos;
        if (!closeGroup())
            return Piece();
        if (number)
            m_GroupBodies[number] = {start, end};
        return wrapped(body);
    }

    bool closeGroup()
    {
        if (m_Failed || peek() != QLatin1Char(')') || atEnd()) {
            m_Failed = true;
            return false;
        }
        ++m_Pos;
        return true;
    }

    static Piece wrapped(const Piece &p_Body)
    {
        Piece out;
        out.isRun = false;
        out.expression = "(?:" + p_Body.expression + ')';
        out.required = p_Body.required;
        out.literals = p_Body.literals;
        out.minLength = p_Body.minLength;
        return out;
    }

    // Runs to the first unescaped ] after the opening [, an optional ^ and a leading ].
    Piece parseClass()
    {
        const int start = m_Pos - 1;
        if (peek() == QLatin1Char('^'))
            ++m_Pos;
        if (peek() == QLatin1Char(']'))
            ++m_Pos;
        for (;;) {
            if (atEnd())
                return fail();
            const QChar c = m_Pattern.at(m_Pos++);
            if (c == QLatin1Char(']'))
                break;
            if (c == QLatin1Char('\\'))
                ++m_Pos;
        }
        return characterItem(RegExpTranslator::asciiMatches(m_Pattern.mid(start, m_Pos - start)));
    }

    Piece parseEscape(Mode p_Mode)
    {
        if (atEnd())
            return fail();
        const QChar letter = m_Pattern.at(m_Pos++);
        switch (letter.unicode()) {
        // Inside a look-ahead QRegExp takes the character before it for a non-word one.
        case 'b':
            return assertion(m_LookaheadDepth ? "" : "\\b", p_Mode);
        case 'B':
            return assertion(m_LookaheadDepth ? "" : "\\B", p_Mode);
        case 'd':
        case 'D':
        case 's':
        case 'S':
        case 'w':
        case 'W':
            return characterItem(escapeClass(char(letter.unicode())));
        case 'x':
            return literal(QChar(readCode(16, 4)));
        case '0':
            return literal(QChar(readCode(8, 3)));
        case 'a':
            return literal(QChar(7));
        case 'f':
            return literal(QChar(12));
        case 'n':
            return literal(QChar(10));
        case 'r':
            return literal(QChar(13));
        case 't':
            return literal(QChar(9));
        case 'v':
            return literal(QChar(11));
        default:
            break;
        }
        if (letter.unicode() >= '1' && letter.unicode() <= '9') {
            --m_Pos;
            return backReference(readNumber(0), p_Mode);
        }
        return literal(letter); // QRegExp takes any other escaped character as itself
    }

    // Up to p_Digits digits in base p_Base; none reads as 0, as in QRegExp.
    ushort readCode(int p_Base, int p_Digits)
    {
        int value = 0;
        for (int i = 0; i < p_Digits && !atEnd(); ++i) {
            const int digit = digitValue(peek(), p_Base);
            if (digit < 0)
                break;
            value = value * p_Base + digit;
            ++m_Pos;
        }
        return ushort(value);
    }

    Piece assertion(const char *p_Expression, Mode p_Mode)
    {
        Piece out;
        out.isRun = false;
        if (p_Mode == Mode::Normal)
            out.expression = p_Expression;
        return out;
    }

    // QRegExp compares a back-reference letter by letter without regard to case, and lets one
    // whose group has not matched (or does not exist) match the empty text.
    Piece backReference(int p_Number, Mode p_Mode)
    {
        m_Exact = false;
        Piece out;
        out.isRun = false;
        const auto body = m_GroupBodies.find(p_Number);
        if (p_Mode == Mode::Copy || body == m_GroupBodies.end()) {
            out.expression = "(?s:.*)"; // inside its own group, or ahead of it: anything
            return out;
        }
        const int resume = m_Pos;
        m_Pos = body->second.first;
        const Piece copy = parseAlternation(Mode::Copy);
        if (m_Pos != body->second.second)
            m_Failed = true;
        m_Pos = resume;
        out.expression = "(?:" + copy.expression + ")?";
        return out;
    }

    Piece literal(QChar p_Char)
    {
        CharSet set;
        if (p_Char.unicode() < 128) {
            set.set(lowerAscii(p_Char.unicode()));
            set.set(upperAscii(p_Char.unicode()));
        } else {
            m_Exact = false;
            set = asciiRelatives(p_Char);
        }
        return characterItem(set);
    }

    // The text is lower-cased, so each set is too; that keeps QRegExp's answer exactly only
    // when the set holds both cases of each letter or neither.
    Piece characterItem(const CharSet &p_Set)
    {
        if (!isCaseClosed(p_Set))
            m_Exact = false;
        Piece out;
        const CharSet lower = lowered(p_Set);
        out.expression = classExpression(lower);
        out.required.push_back(lower);
        out.minLength = 1;
        out.run.push_back(lower);
        return out;
    }

    const QString m_Pattern;
    int m_Pos = 0;
    bool m_Failed = false;
    bool m_Exact = true;
    int m_Groups = 0;
    int m_LookaheadDepth = 0;
    std::map<int, std::pair<int, int>> m_GroupBodies; // closed groups: where their bodies lie
    std::vector<Filter> m_Lookaheads;
};

} // namespace

RegExpTranslator::Translation RegExpTranslator::translate(const QString &p_Pattern)
{
    return Parser(p_Pattern).translate();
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
