#ifndef QTLEAKPAUSE_H
#define QTLEAKPAUSE_H

// While one is alive, what this thread allocates is not reported as leaked; outside sanitizer
// builds it does nothing. Only for calls into Qt whose leaks cannot be suppressed by name.
//
// The one use: QRegExp's parser (Qt 5.15) drops the engine it made for a look-ahead when the
// rest of the pattern turns out invalid, and Debian's Qt has no symbols for the frames that
// allocate it. QRegExp keeps engines in a cache by pattern, so compiling a pattern once under
// a pause leaves any later QRegExp of the same pattern an engine that it only looks up.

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

#endif // QTLEAKPAUSE_H
