#ifndef MATCHMARKS_H
#define MATCHMARKS_H

#include "matchfinder.h"

#include <QString>
#include <QVector>

// A verse with the places a search pattern matched marked.
namespace MatchMarks {

// p_Text as rich text, escaped, with each span underlined on a soft background and a line
// ending before each place of p_Breaks (ascending).
QString markedHtml(const QString &p_Text, const QVector<MatchFinder::Span> &p_Spans,
                   const QVector<int> &p_Breaks = {});

} // namespace MatchMarks

#endif // MATCHMARKS_H
