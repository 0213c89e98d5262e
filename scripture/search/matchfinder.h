#ifndef MATCHFINDER_H
#define MATCHFINDER_H

#include "compiledpattern.h"

#include <QMetaType>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

// Where a case-insensitive QRegExp pattern matches in one text: QRegExp's own successive
// matches, each the longest at the leftmost place left, empty ones left out. Where the
// pattern's RE2 translation is exact and the text is ASCII, RE2 finds the same spans in linear
// time; otherwise QRegExp itself finds them, unless compiling the pattern and matching this one
// text would take it seconds or gigabytes. Any number of threads may use one finder at once.
class MatchFinder
{
public:
    struct Span
    {
        int start;
        int length;
        bool operator==(const Span &p_Other) const
        {
            return start == p_Other.start && length == p_Other.length;
        }
    };

    explicit MatchFinder(const QString &p_Pattern);
    // With the pattern the search read already.
    explicit MatchFinder(std::shared_ptr<const CompiledPattern> p_Pattern);
    ~MatchFinder();
    MatchFinder(const MatchFinder &) = delete;
    MatchFinder &operator=(const MatchFinder &) = delete;

    // The spans in p_Text; none when the pattern is invalid or too costly for this text. Stops
    // early, with what it has, once *p_Cancel is set.
    QVector<Span> find(const QString &p_Text, const std::atomic<bool> *p_Cancel = nullptr) const;

    // Whether find() gives nothing for p_Text because the pattern is invalid, or because
    // QRegExp would have to find its spans there and that would cost it too much.
    bool refuses(const QString &p_Text) const;
    // Whether RE2 finds the spans in p_Text, rather than QRegExp.
    bool findsByRe2(const QString &p_Text) const;

private:
    QVector<Span> re2Spans(const QString &p_Text, const std::atomic<bool> *p_Cancel) const;
    QVector<Span> qregexpSpans(const QString &p_Text, const std::atomic<bool> *p_Cancel) const;

    const std::shared_ptr<const CompiledPattern> m_Pattern;
    const re2::RE2 *m_Exact; // when the translation is exact and RE2 takes it
};

Q_DECLARE_METATYPE(QVector<MatchFinder::Span>)

#endif // MATCHFINDER_H
