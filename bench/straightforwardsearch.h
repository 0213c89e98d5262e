#ifndef STRAIGHTFORWARDSEARCH_H
#define STRAIGHTFORWARDSEARCH_H

#include "matchfinder.h"

#include <QString>
#include <QStringList>
#include <QVector>

// What the search benchmarks measure against: one case-insensitive QRegExp tried on every text.

// Ascending indices of the texts in which the pattern finds a match; none when it is invalid.
QVector<int> straightforwardSearch(const QStringList &p_Texts, const QString &p_Pattern);

// Where the pattern matches in the text, by QRegExp's successive matches.
QVector<MatchFinder::Span> straightforwardSpans(const QString &p_Text, const QString &p_Pattern);

// The verse texts of the program's own data file, in document order.
QStringList shippedVerseTexts();

#endif // STRAIGHTFORWARDSEARCH_H
