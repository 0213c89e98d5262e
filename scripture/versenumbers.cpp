/*
 * Reads a chapter, the first verse and what follows them from a list of tokens, in one pass from
 * left to right. Reader::read() runs its steps in a fixed order, and they share the cursor m_At: a
 * step moves it past what it recognises and otherwise leaves the token for a later step. The first
 * problem stops the reading, as the later steps do nothing once one is set. Whatever readRest()
 * cannot place is reported as unreadable.
 */
#include "versenumbers.h"

#include "referencetext.h"

#include <QSet>

#include <cstring>

namespace {

using Token = ReferenceText::Token;

// Versions readers name after a reference; the reader sees the one text loaded whichever they
// name.
const QSet<QString> &versionNames()
{
    // Built once, on the first call. The entries are single words compared with a token's folded
    // text, so a full name passes word by word.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        const QString list = QStringLiteral(
            "kjv akjv nkjv kjva kj av rv niv nivuk nirv tniv esv esvuk nasb lsb nrsv nrsvue rsv "
            "asv nlt net csb hcsb amp ampc msg web ylt darby dra drb douay nab nabre njb jb reb "
            "neb gnt gnb tev cev ncv erv isv leb tlb phillips geneva gnv wyc "
            // and the words of their full names: "(King James Version)"
            "king james version new international english standard revised authorized "
            "authorised american living translation holy bible good news contemporary modern "
            "message amplified young literal the par parr");
        for (const QString &name : list.split(QLatin1Char(' ')))
            set.insert(name);
        return set;
    }();
    return names;
}

class Reader
{
public:
    Reader(const QVector<Token> &p_Tokens, int p_First) : m_Tokens(p_Tokens), m_At(p_First)
    {
        for (int i = 0; i < p_Tokens.size(); ++i) {
            if (p_Tokens.at(i).kind == Token::Number)
                m_LastNumber = i;
        }
    }

    VerseNumbers read();

private:
    bool atEnd() const { return m_At >= m_Tokens.size(); }
    bool isNumber(int p_Ahead = 0) const { return kindAt(p_Ahead) == Token::Number; }
    bool isMark(const char *p_Marks, int p_Ahead = 0) const;
    bool isWord(const char *p_Words, int p_Ahead = 0) const;
    bool isGlued(int p_Ahead = 0) const;
    // Past the last token this answers Mark, so isNumber() can look ahead without a bounds check;
    // at() has no such guard and needs a test first.
    Token::Kind kindAt(int p_Ahead) const;
    const Token &at(int p_Ahead = 0) const { return m_Tokens.at(m_At + p_Ahead); }

    void readVerse();
    void skipVersePart();
    void readRange();
    void readRest();
    bool hasNumberAfter() const;
    void fail(VerseNumbers::Problem p_Problem);

    // A reference, not a copy: the tokens must outlive the Reader.
    const QVector<Token> &m_Tokens;
    int m_At;
    // Index of the last number among all the tokens, found once so that hasNumberAfter() need not
    // scan; -1 when there is none.
    int m_LastNumber = -1;
    VerseNumbers m_Numbers;
};

Token::Kind Reader::kindAt(int p_Ahead) const
{
    const int i = m_At + p_Ahead;
    return i < m_Tokens.size() ? m_Tokens.at(i).kind : Token::Mark;
}

bool Reader::isMark(const char *p_Marks, int p_Ahead) const
{
    const int i = m_At + p_Ahead;
    if (i >= m_Tokens.size() || m_Tokens.at(i).kind != Token::Mark)
        return false;
    const QString &text = m_Tokens.at(i).text;
    // A character beyond Latin-1 would become 0 here, and strchr() finds the 0 that ends p_Marks;
    // the ASCII test keeps such characters from matching.
    return text.size() == 1 && text.at(0).unicode() < 128 &&
           std::strchr(p_Marks, text.at(0).toLatin1()) != nullptr;
}

bool Reader::isWord(const char *p_Words, int p_Ahead) const
{
    const int i = m_At + p_Ahead;
    if (i >= m_Tokens.size() || m_Tokens.at(i).kind != Token::Word)
        return false;
    // Read in place: this runs for every token of what was typed.
    const QString &word = m_Tokens.at(i).folded;
    // Compares whole words, so "v" does not match "vs"; p_Words must have exactly one blank
    // between words.
    for (const char *start = p_Words;;) {
        const char *end = std::strchr(start, ' ');
        const int length = end ? int(end - start) : int(std::strlen(start));
        if (word == QLatin1String(start, length))
            return true;
        if (!end)
            return false;
        start = end + 1;
    }
}

bool Reader::isGlued(int p_Ahead) const
{
    const int i = m_At + p_Ahead;
    return i < m_Tokens.size() && !m_Tokens.at(i).spaceBefore;
}

VerseNumbers Reader::read()
{
    // Nothing after the start is no problem: the chapter just stays empty.
    if (atEnd())
        return m_Numbers;
    if (!isNumber()) {
        fail(VerseNumbers::Unreadable);
        return m_Numbers;
    }
    m_Numbers.chapter = at().folded;
    ++m_At;
    readVerse();
    skipVersePart();
    readRange();
    readRest();
    return m_Numbers;
}

// "3:16", "3.16", "3 : 16", "3v16", "3 verse 16", "3 16", and "3,16" without blanks (as the
// verse is written in much of Europe); ", 16" with a blank starts a list.
void Reader::readVerse()
{
    // The number of tokens between the cursor and the verse. For "3:16" the cursor is on the
    // colon, skip is 1, and the cursor ends 2 further on, past the 16.
    int skip = 0;
    if (isMark(":.") && isNumber(1))
        skip = 1;
    else if (isMark(",") && isGlued() && isNumber(1) && isGlued(1))
        skip = 1;
    else if (isWord("v vs vv ver verse verses"))
        skip = isMark(".", 1) ? 2 : 1;
    else if (isMark(",") && isWord("v vs vv ver verse verses", 1)) // "Psalm 119, verse 105"
        skip = isMark(".", 2) ? 3 : 2;
    else if (isNumber())
        skip = 0;
    else if (isMark(":") && m_At + 1 == m_Tokens.size())
        return fail(VerseNumbers::Unfinished);
    else if (isMark(";") && isGlued() && isNumber(1) && isGlued(1))
        return fail(VerseNumbers::Unreadable); // "3;16" is more likely a slip for 3:16 than a list
    else
        return;
    // A verse word without a number stays unread, so "3 v" ends as unreadable in readRest().
    if (!isNumber(skip))
        return;
    m_Numbers.verse = at(skip).folded;
    m_At += skip + 1;
}

// "16a", "16b": the part of a verse; "16ff", "16 f.": the verses following.
void Reader::skipVersePart()
{
    if (m_Numbers.problem != VerseNumbers::NoProblem)
        return;
    // The letter must touch the number: "16a" is a verse part, while the "a" of "16 a" is left for
    // readRest() to reject.
    if (isWord("a b c d e") && isGlued())
        ++m_At;
    if (isWord("f ff")) {
        ++m_At;
        if (isMark("."))
            ++m_At;
        m_Numbers.follows = VerseNumbers::Range;
    }
}

// "-18", "- 4:2", "to 18", "through 4"; a dash that something else follows is a separator.
void Reader::readRange()
{
    if (m_Numbers.problem != VerseNumbers::NoProblem ||
        !(isMark("-") || isWord("to through thru till until")))
        return;
    // "3:16 -" is unfinished. With more behind it a dash is passed over, but a word such as "to"
    // stays for readRest(), which rejects it.
    if (!isNumber(1)) {
        if (m_At + 1 == m_Tokens.size())
            fail(VerseNumbers::Unfinished);
        else if (isMark("-"))
            ++m_At;
        return;
    }
    m_At += 2;
    // In "3:16-4:2" the cursor is now on the second colon, and this step takes it past the 2. The
    // end of the range is not kept, only that there is one.
    if (isMark(":.") && isNumber(1))
        m_At += 2;
    if (isWord("a b c d e") && isGlued())
        ++m_At;
    m_Numbers.follows = VerseNumbers::Range;
}

// After the first reference: a list, a version, closing marks; nothing else.
void Reader::readRest()
{
    while (m_Numbers.problem == VerseNumbers::NoProblem && !atEnd()) {
        // Tested before the closing marks, since a comma or semicolon can be either. A list
        // replaces a range noted earlier, and the jump to the end leaves its items unread and
        // unchecked.
        if ((isMark(",;&") || isWord("and")) && hasNumberAfter()) {
            m_Numbers.follows = VerseNumbers::List;
            m_At = m_Tokens.size();
        } else if (isMark(".,;!?-")) {
            ++m_At;
        } else if (at().kind == Token::Word && versionNames().contains(at().folded)) {
            ++m_At;
            if (isNumber() && (isGlued() || at().folded.size() == 4)) // "NASB95", "NIV 2011"
                ++m_At;
        } else {
            fail(VerseNumbers::Unreadable);
        }
    }
}

bool Reader::hasNumberAfter() const
{
    // A number anywhere later will do, not just in the next token, so a book's name may come
    // between, as in "; John 6:23".
    return m_LastNumber > m_At;
}

void Reader::fail(VerseNumbers::Problem p_Problem)
{
    m_Numbers.problem = p_Problem;
    // The cursor still stands on the token that could not be read, so callers must not move it
    // before failing.
    m_Numbers.problemToken = m_At;
}

} // namespace

VerseNumbers VerseNumbers::read(const ReferenceText &p_Text, int p_First)
{
    return Reader(p_Text.tokens(), p_First).read();
}
