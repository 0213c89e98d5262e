#ifndef STANDINS_H
#define STANDINS_H

#include "regexptranslator.h"

#include <QRegExp>
#include <QString>

#include <map>
#include <string>
#include <vector>

// Stands ASCII characters in for the characters beyond ASCII of a text where the pattern cannot
// tell them apart: each of its items matches the stand-in exactly when it matches the
// character, under both of QRegExp's case rules, and both are word characters or neither. Then
// RE2 decides the text as it decides ASCII ones, and QRegExp's slow paths are not taken.
class StandIns
{
public:
    using CharSet = RegExpTranslator::CharSet;

    explicit StandIns(const std::vector<QString> &p_Items) : m_Items(p_Items) {}

    // The text lower-cased with its stand-ins, and its characters; false when some character
    // has no stand-in.
    bool lowered(const QString &p_Text, std::string &p_Lowered, CharSet &p_Present)
    {
        p_Lowered.clear();
        p_Present.reset();
        for (const QChar c : p_Text) {
            const int ascii = c.unicode() < 128 ? c.unicode() : standIn(c);
            if (ascii < 0)
                return false;
            const char lower = RegExpTranslator::lowerAscii(ascii);
            p_Lowered += lower;
            p_Present.set(size_t(lower));
        }
        return true;
    }

private:
    static bool isWord(QChar p_Char)
    {
        return p_Char.isLetterOrNumber() || p_Char.isMark() || p_Char == QLatin1Char('_');
    }

    int standIn(QChar p_Char)
    {
        const auto known = m_Known.find(p_Char.unicode());
        if (known != m_Known.end())
            return known->second;
        if (m_Matchers.empty()) {
            for (const QString &item : m_Items) {
                m_Matchers.emplace_back(QStringLiteral("(?:") + item + QLatin1Char(')'),
                                        Qt::CaseInsensitive, QRegExp::RegExp);
                // A pattern of one character is searched as a string, with folded case.
                m_Strings.emplace_back(item, Qt::CaseInsensitive, QRegExp::RegExp);
                m_Sets.push_back(RegExpTranslator::asciiMatches(m_Matchers.back().pattern()));
            }
        }
        const QString text(p_Char);
        CharSet candidates;
        for (int c = 0; c < 128; ++c)
            candidates[size_t(c)] = isWord(QChar(c)) == isWord(p_Char);
        for (size_t i = 0; i < m_Items.size() && candidates.any(); ++i) {
            const bool matched = m_Matchers[i].indexIn(text) != -1;
            if (matched != (m_Strings[i].indexIn(text) != -1))
                candidates.reset();
            candidates &= matched ? m_Sets[i] : ~m_Sets[i];
        }
        int found = -1;
        for (int c = 0; c < 128 && found < 0; ++c)
            if (candidates[size_t(c)])
                found = c;
        m_Known.emplace(p_Char.unicode(), found);
        return found;
    }

    const std::vector<QString> &m_Items;
    std::vector<QRegExp> m_Matchers;
    std::vector<QRegExp> m_Strings;
    std::vector<CharSet> m_Sets;
    std::map<ushort, int> m_Known;
};

#endif // STANDINS_H
