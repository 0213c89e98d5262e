#ifndef MATCHMARKS_H
#define MATCHMARKS_H

#include <QMetaType>
#include <QString>
#include <QVector>

#include <atomic>

// Where a search pattern matched in one verse, and the verse with those places marked.
namespace MatchMarks {

struct Span
{
    int start;
    int length;
};

// QRegExp's own successive matches of p_Pattern (case-insensitive) in p_Text, empty ones left
// out; none when the pattern is invalid or too costly for QRegExp to compile. Stops early, with
// what it has, once *p_Cancel is set.
QVector<Span> find(const QString &p_Pattern, const QString &p_Text,
                   const std::atomic<bool> *p_Cancel = nullptr);

// p_Text as rich text, escaped, with each span underlined on a soft background.
QString markedHtml(const QString &p_Text, const QVector<Span> &p_Spans);

} // namespace MatchMarks

Q_DECLARE_METATYPE(QVector<MatchMarks::Span>)

#endif // MATCHMARKS_H
