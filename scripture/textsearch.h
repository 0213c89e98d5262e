/*
 * Tries one case-insensitive QRegExp on each stored text in order, so the hits are ascending
 * indices into the list last given to setTexts().
 */
#ifndef TEXTSEARCH_H
#define TEXTSEARCH_H

// Temporary stand-in until the fast search lands: the straightforward QRegExp loop.
#include <QRegExp>
#include <QStringList>
#include <QVector>

class TextSearch
{
public:
    void setTexts(const QStringList &p_Texts) { m_Texts = p_Texts; }
    QVector<int> find(const QString &p_Pattern) const
    {
        QVector<int> hits;
        QRegExp expression(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
        // An invalid pattern gives the same empty result as one that matches nothing.
        if (!expression.isValid())
            return hits;
        for (int i = 0; i < m_Texts.size(); ++i)
            if (m_Texts.at(i).indexOf(expression) != -1)
                hits.append(i);
        return hits;
    }

private:
    QStringList m_Texts;
};

#endif // TEXTSEARCH_H
