#include "straightforwardsearch.h"

#include "bibleelement.h"
#include "scripturedocument.h"

#include <QObject>
#include <QRegExp>

QVector<int> straightforwardSearch(const QStringList &p_Texts, const QString &p_Pattern)
{
    QVector<int> hits;
    const QRegExp expression(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    if (!expression.isValid())
        return hits;
    for (int i = 0; i < p_Texts.size(); ++i)
        if (expression.indexIn(p_Texts.at(i)) != -1)
            hits.append(i);
    return hits;
}

QStringList shippedVerseTexts()
{
    QObject owner;
    QList<BibleElement *> books;
    ScriptureDocument::parse(ScriptureDocument::load(QStringLiteral(":/data/bible.dat")), &owner,
                             books);
    QStringList texts;
    for (BibleElement *book : qAsConst(books))
        for (BibleElement *chapter : book->elements())
            for (BibleElement *verse : chapter->elements())
                texts.append(verse->text(0));
    return texts;
}
