#ifndef PATTERNTOKENIZER_H
#define PATTERNTOKENIZER_H

#include "regexptranslator.h"

#include <QString>

#include <map>

// QRegExp's tokenizer for its RegExp syntax, cutting a pattern into tokens as QRegExp does and
// stopping at the first error with QRegExp's own error text. The reader of the grammar drives
// it, and may also stop it for reasons of its own (a refusal).

constexpr int Eos = -1;
// QRegExp reads {n,} as this count, and refuses it written out.
constexpr int InfiniteRepeat = 1025;

// QRegExp's error texts, as it reports them (they are not translated).
constexpr char ErrorCharClass[] = "bad char class syntax";
constexpr char ErrorLookahead[] = "bad lookahead syntax";
constexpr char ErrorLookbehind[] = "lookbehinds not supported, see QTBUG-2371";
constexpr char ErrorRepetition[] = "bad repetition syntax";
constexpr char ErrorOctal[] = "invalid octal value";
constexpr char ErrorLeftDelimiter[] = "missing left delim";
constexpr char ErrorEnd[] = "unexpected end";
constexpr char ErrorLimit[] = "met internal limit";
constexpr char ErrorInterval[] = "invalid interval";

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
    int value = 0;                 // the character, or the back-reference's number
    int min = 0;                   // of a quantifier
    int max = 0;                   // ... InfiniteRepeat when unbounded
    RegExpTranslator::CharSet set; // the ASCII members of a class
    bool dot = false;              // the class is QRegExp's dot
    int start = 0;                 // where the token begins in the pattern
};

class PatternTokenizer
{
public:
    using CharSet = RegExpTranslator::CharSet;

    explicit PatternTokenizer(const QString &p_Pattern) : m_Pattern(p_Pattern) {}

    const QString &pattern() const { return m_Pattern; }
    // The token read last, and where reading goes on.
    const Token &token() const { return m_Token; }
    int position() const { return m_Pos; }
    void advance();
    // Goes on reading at p_Position, with p_Token as the current token.
    void seek(int p_Position, const Token &p_Token = Token())
    {
        m_Pos = p_Position;
        m_Token = p_Token;
    }

    // Stops at QRegExp's error p_Error; inside a look-ahead QRegExp reports its own instead.
    void fail(const char *p_Error);
    // Stops for a reason of the reader's, not QRegExp's.
    void refuse(const QString &p_Why);
    void stop() { m_Stopped = true; }
    void resume() { m_Stopped = false; }
    bool stopped() const { return m_Stopped; }
    const char *error() const { return m_Error; }
    const QString &refusal() const { return m_Refusal; }

    void enterLookahead() { ++m_LookaheadDepth; }
    void leaveLookahead() { --m_LookaheadDepth; }
    int lookaheadDepth() const { return m_LookaheadDepth; }

private:
    int at(int p_Index) const;
    int take();
    void readInterval();
    int readRepeat(int p_Absent);
    static bool isDigit(int p_Char) { return p_Char >= '0' && p_Char <= '9'; }
    static int hexValue(int p_Char);
    void readEscape();
    void readClass();

    const QString m_Pattern;
    int m_Pos = 0;
    Token m_Token;
    bool m_Stopped = false;
    const char *m_Error = nullptr;
    QString m_Refusal;
    int m_LookaheadDepth = 0;
    std::map<QString, CharSet> m_Classes;
};

#endif // PATTERNTOKENIZER_H
