#ifndef MISSINGTOOL_H
#define MISSINGTOOL_H

#include <QtGlobal>
#include <QtTest>

// For a test that cannot run because a tool or service is missing: a run that checked nothing
// must not look like a pass, so under CI (CI=true) the test fails naming what is missing, and
// elsewhere it is skipped with that message. A macro, as QSKIP and QFAIL return from the test
// function.
#define LUMORIA_MISSING(p_What)                                                                    \
    do {                                                                                           \
        const QByteArray missingMessage = QByteArray("missing ") + (p_What);                       \
        if (qgetenv("CI") == "true")                                                               \
            QFAIL((missingMessage + " (CI=true: a test that cannot run fails)").constData());      \
        QSKIP(missingMessage.constData());                                                         \
    } while (false)

#endif // MISSINGTOOL_H
