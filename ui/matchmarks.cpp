#include "matchmarks.h"

namespace {

// p_Text from p_From to p_To, escaped, with the breaks that fall within it.
QString escaped(const QString &p_Text, int p_From, int p_To, const QVector<int> &p_Breaks)
{
    QString html;
    int done = p_From;
    for (int at : p_Breaks) {
        if (at < p_From || at >= p_To)
            continue;
        html += p_Text.mid(done, at - done).toHtmlEscaped() + QStringLiteral("<br />");
        done = at;
    }
    return html + p_Text.mid(done, p_To - done).toHtmlEscaped();
}

} // namespace

namespace MatchMarks {

QString markedHtml(const QString &p_Text, const QVector<MatchFinder::Span> &p_Spans,
                   const QVector<int> &p_Breaks)
{
    // Underlined as well as tinted, so the mark does not rest on colour alone.
    static const QString open =
        QStringLiteral("<span style=\"background-color:#f1d98a; text-decoration:underline;\">");
    static const QString close = QStringLiteral("</span>");
    QString html;
    int done = 0;
    for (const MatchFinder::Span &span : p_Spans) {
        html += escaped(p_Text, done, span.start, p_Breaks);
        html += open + escaped(p_Text, span.start, span.start + span.length, p_Breaks) + close;
        done = span.start + span.length;
    }
    html += escaped(p_Text, done, p_Text.size(), p_Breaks);
    return html;
}

} // namespace MatchMarks
