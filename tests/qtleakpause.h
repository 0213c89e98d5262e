#ifndef QTLEAKPAUSE_H
#define QTLEAKPAUSE_H

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

// While one is alive, what this thread allocates is not reported as leaked; outside sanitizer
// builds it does nothing. Only for calls into Qt whose leaks cannot be suppressed by name.
//
// The one use: QRegExp's parser (Qt 5.15) allows 13 look-aheads in one expression, and at a
// 14th gives up without deleting the engine it has just built for that look-ahead. Debian's Qt
// has no symbols for the frames that allocate it. The search rejects such patterns without
// QRegExp, so only tests and fuzzers compile them, through referenceExpression below.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QTLEAKPAUSE_ACTIVE
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QTLEAKPAUSE_ACTIVE
#endif

#ifdef QTLEAKPAUSE_ACTIVE
#include <sanitizer/lsan_interface.h>

class QtLeakPause
{
public:
    QtLeakPause() { __lsan_disable(); }
    ~QtLeakPause() { __lsan_enable(); }
    QtLeakPause(const QtLeakPause &) = delete;
    QtLeakPause &operator=(const QtLeakPause &) = delete;
};
#else
class QtLeakPause
{};
#endif

// QRegExp's own reading of p_Pattern, case-insensitive as the search reads it, to check the
// search against. QRegExp compiles in its constructor, so only that needs the pause.
inline QRegExp referenceExpression(const QString &p_Pattern)
{
    [[maybe_unused]] const QtLeakPause pause;
    return QRegExp(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
}

// The texts that QRegExp's own reading of p_Pattern finds a match in, ascending; none when it
// rejects the pattern. What the search must answer, and the straightforward way it is timed
// against.
inline QVector<int> referenceHits(const QStringList &p_Texts, const QString &p_Pattern)
{
    QVector<int> hits;
    const QRegExp expression = referenceExpression(p_Pattern);
    if (!expression.isValid())
        return hits;
    for (int i = 0; i < p_Texts.size(); ++i)
        if (expression.indexIn(p_Texts.at(i)) != -1)
            hits.append(i);
    return hits;
}

#endif // QTLEAKPAUSE_H
