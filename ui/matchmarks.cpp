#include "matchmarks.h"

namespace MatchMarks {

QString markedHtml(const QString &p_Text, const QVector<MatchFinder::Span> &p_Spans)
{
    // Underlined as well as tinted, so the mark does not rest on colour alone.
    static const QString open =
        QStringLiteral("<span style=\"background-color:#f1d98a; text-decoration:underline;\">");
    static const QString close = QStringLiteral("</span>");
    QString html;
    int done = 0;
    for (const MatchFinder::Span &span : p_Spans) {
        html += p_Text.mid(done, span.start - done).toHtmlEscaped();
        html += open + p_Text.mid(span.start, span.length).toHtmlEscaped() + close;
        done = span.start + span.length;
    }
    html += p_Text.mid(done).toHtmlEscaped();
    return html;
}

} // namespace MatchMarks
