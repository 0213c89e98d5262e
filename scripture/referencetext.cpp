#include "referencetext.h"

#include <algorithm>

namespace {

// Punctuation a reader puts around a reference or pastes with it: brackets and quotes of every
// kind, the marks of formatted text ("**John 3:16**", "`John 3:16`") and symbols ("ESV®"),
// which never change what a reference means.
bool isBlank(QChar p_Char)
{
    switch (p_Char.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Symbol_Other:
        return true;
    default:
        return QStringLiteral("\"'*_`").contains(p_Char);
    }
}

// One spelling for the marks that come in several: dashes, the minus sign and colons.
QChar plainMark(QChar p_Char)
{
    if (p_Char.category() == QChar::Punctuation_Dash || p_Char == QChar(0x2212))
        return QLatin1Char('-');
    if (p_Char == QChar(0x2236) || p_Char == QChar(0xA789))
        return QLatin1Char(':');
    return p_Char;
}

ReferenceText::Token::Kind kindOf(QChar p_Char)
{
    if (p_Char.isDigit())
        return ReferenceText::Token::Number;
    if (p_Char.isLetter() || p_Char.isMark())
        return ReferenceText::Token::Word;
    return ReferenceText::Token::Mark;
}

QString asciiDigits(const QString &p_Digits)
{
    QString ascii(p_Digits.size(), Qt::Uninitialized);
    for (int i = 0; i < p_Digits.size(); ++i)
        ascii[i] = QLatin1Char(char('0' + p_Digits.at(i).digitValue()));
    return ascii;
}

// The text without format characters, with one blank for each run of blanks, and cut off at
// LongestReference characters; *p_Cut tells whether anything but blanks was cut off. Done
// before anything else, so that nothing after it costs more for a long paste.
QString compacted(const QString &p_Typed, bool *p_Cut)
{
    QString text;
    text.reserve(std::min(int(p_Typed.size()), ReferenceText::LongestReference));
    bool blank = false;
    for (int i = 0; i < p_Typed.size(); ++i) {
        const QChar c = p_Typed.at(i);
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (text.size() >= ReferenceText::LongestReference) {
            *p_Cut = true;
            break;
        }
        if (blank && !text.isEmpty())
            text += QLatin1Char(' ');
        blank = false;
        text += c;
    }
    return text;
}

} // namespace

ReferenceText::ReferenceText(const QString &p_Typed)
{
    bool cut = false;
    const QString compact = compacted(p_Typed, &cut);
    QString text = compact.normalized(QString::NormalizationForm_KC);
    for (QChar &c : text)
        c = plainMark(c);
    split(text);
    // What was cut off is read as a mark that no reference has, so that it is refused unless
    // it comes after the first reference of a list.
    if (cut) {
        Token token;
        token.text = token.folded = QString(QChar(0x2026));
        m_Tokens.append(token);
    }
}

const QVector<ReferenceText::Token> &ReferenceText::tokens() const
{
    return m_Tokens;
}

QString ReferenceText::typed(int p_First, int p_End) const
{
    QString text;
    for (int i = p_First; i < p_End && i < m_Tokens.size(); ++i) {
        if (i > p_First && m_Tokens.at(i).spaceBefore)
            text += QLatin1Char(' ');
        text += m_Tokens.at(i).text;
    }
    return text;
}

// Words are runs of letters, numbers runs of digits, and every other sign a mark of its own.
void ReferenceText::split(const QString &p_Text)
{
    bool space = false;
    int i = 0;
    while (i < p_Text.size()) {
        const QChar c = p_Text.at(i);
        if (isBlank(c)) {
            space = true;
            ++i;
            continue;
        }
        Token token;
        token.kind = kindOf(c);
        token.spaceBefore = space;
        int end = i + 1;
        if (token.kind != Token::Mark) {
            while (end < p_Text.size() && kindOf(p_Text.at(end)) == token.kind)
                ++end;
        }
        token.text = p_Text.mid(i, end - i);
        if (token.kind == Token::Number)
            token.folded = asciiDigits(token.text);
        else if (token.kind == Token::Word)
            token.folded = token.text.toCaseFolded();
        else
            token.folded = token.text;
        m_Tokens.append(token);
        space = false;
        i = end;
    }
}
