#ifndef QTLEAKPAUSE_H
#define QTLEAKPAUSE_H

#include <QRegExp>
#include <QString>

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

#endif // QTLEAKPAUSE_H
