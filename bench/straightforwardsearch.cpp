/*
 * Forwards the benchmarks' baseline searches to the shared reference functions, and flattens the
 * embedded data file into a plain list of verse texts.
 */
#include "straightforwardsearch.h"

#include "bibleelement.h"
#include "qtleakpause.h"
#include "referencespans.h"
#include "scripturedocument.h"

#include <QObject>

QVector<int> straightforwardSearch(const QStringList &p_Texts, const QString &p_Pattern)
{
    return referenceHits(p_Texts, p_Pattern);
}

QVector<MatchFinder::Span> straightforwardSpans(const QString &p_Text, const QString &p_Pattern)
{
    // The reference function takes the pattern first, the reverse of this function's order; both
    // are QStrings, so a swap would still compile.
    return referenceSpans(p_Pattern, p_Text);
}

QStringList shippedVerseTexts()
{
    QObject owner;
    QList<BibleElement *> books;
    ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")), &owner,
                             books);
    QStringList texts;
    // The list holds its own strings, so it outlives owner and books, which are destroyed on
    // return.
    for (BibleElement *book : qAsConst(books))
        for (BibleElement *chapter : book->elements())
            for (BibleElement *verse : chapter->elements())
                texts.append(verse->text(0));
    return texts;
}
