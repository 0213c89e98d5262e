#ifndef REFERENCESPANS_H
#define REFERENCESPANS_H

#include "matchfinder.h"
#include "qtleakpause.h"

#include <QString>
#include <QVector>

// QRegExp's own matches of p_Pattern in p_Text, one after the other, each from where the last one
// ended; empty ones mark nothing and move on by a character. What the marks must equal, and the
// straightforward way they are timed against.
inline QVector<MatchFinder::Span> referenceSpans(const QString &p_Pattern, const QString &p_Text)
{
    QVector<MatchFinder::Span> spans;
    const QRegExp expression = referenceExpression(p_Pattern);
    if (!expression.isValid())
        return spans;
    int from = 0;
    while (from <= p_Text.size()) {
        const int at = expression.indexIn(p_Text, from);
        if (at < 0)
            break;
        const int length = expression.matchedLength();
        if (length > 0)
            spans.append({at, length});
        from = at + qMax(length, 1);
    }
    return spans;
}

#endif // REFERENCESPANS_H
