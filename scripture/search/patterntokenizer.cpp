#include "patterntokenizer.h"

namespace {

using CharSet = RegExpTranslator::CharSet;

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

} // namespace

int PatternTokenizer::at(int p_Index) const
{
    return p_Index < m_Pattern.size() ? m_Pattern.at(p_Index).unicode() : Eos;
}

// Reads one character; at the end it stays there, as QRegExp's reader does.
int PatternTokenizer::take()
{
    const int c = at(m_Pos);
    if (c != Eos)
        ++m_Pos;
    return c;
}

void PatternTokenizer::fail(const char *p_Error)
{
    if (m_Stopped)
        return;
    m_Stopped = true;
    // QRegExp reports any failure inside a look-ahead as the look-ahead's.
    m_Error = m_LookaheadDepth > 0 ? ErrorLookahead : p_Error;
}

void PatternTokenizer::refuse(const QString &p_Why)
{
    if (m_Stopped)
        return;
    m_Stopped = true;
    m_Refusal = p_Why;
}

void PatternTokenizer::advance()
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
void PatternTokenizer::readInterval()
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

int PatternTokenizer::readRepeat(int p_Absent)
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

int PatternTokenizer::hexValue(int p_Char)
{
    if (p_Char == Eos)
        return -1;
    const int low = QChar(p_Char).toLower().unicode();
    return low >= '0' && low <= '9' ? low - '0' : low >= 'a' && low <= 'f' ? low - 'a' + 10 : -1;
}

// The escape after a backslash, as a token.
void PatternTokenizer::readEscape()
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
void PatternTokenizer::readClass()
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
    m_Token.set = known != m_Classes.end()
                      ? known->second
                      : m_Classes.emplace(text, RegExpTranslator::asciiMatches(text)).first->second;
}
