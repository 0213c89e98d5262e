#include "matchmarks.h"

#include "regexptranslator.h"

#include <QRegExp>

namespace MatchMarks {

QVector<Span> find(const QString &p_Pattern, const QString &p_Text,
                   const std::atomic<bool> *p_Cancel)
{
    QVector<Span> spans;
    // The search may have answered without QRegExp a pattern whose compile would take QRegExp
    // seconds or gigabytes; the search's own reading of the pattern says so before compiling.
    const RegExpTranslator::Translation translation = RegExpTranslator::translate(p_Pattern);
    if (translation.verdict != RegExpTranslator::Translation::Valid ||
        !RegExpTranslator::affordable(translation.cost))
        return spans;
    const QRegExp expression(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    int from = 0;
    while (from <= p_Text.size()) {
        if (p_Cancel && p_Cancel->load(std::memory_order_relaxed))
            break;
        const int at = expression.indexIn(p_Text, from);
        if (at < 0)
            break;
        const int length = expression.matchedLength();
        if (length > 0)
            spans.append({at, length});
        // An empty match marks nothing; the next try starts one character on.
        from = at + qMax(length, 1);
    }
    return spans;
}

QString markedHtml(const QString &p_Text, const QVector<Span> &p_Spans)
{
    // Underlined as well as tinted, so the mark does not rest on colour alone.
    static const QString open =
        QStringLiteral("<span style=\"background-color:#f1d98a; text-decoration:underline;\">");
    static const QString close = QStringLiteral("</span>");
    QString html;
    int done = 0;
    for (const Span &span : p_Spans) {
        html += p_Text.mid(done, span.start - done).toHtmlEscaped();
        html += open + p_Text.mid(span.start, span.length).toHtmlEscaped() + close;
        done = span.start + span.length;
    }
    html += p_Text.mid(done).toHtmlEscaped();
    return html;
}

} // namespace MatchMarks
