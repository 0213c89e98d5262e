// Sanitizer builds only. Searches the pattern named on the command line with the search and the
// match marks, then compiles it with QRegExp itself, checking for leaks after each; says by its
// exit status what it saw:
//   0  both rejected the pattern as invalid and leaked nothing, and QRegExp's compile did leak
//   1  the search or the match marks did not reject the pattern
//   2  the search or the match marks leaked (the report is on standard error)
//   3  QRegExp's compile leaked nothing either, so the first check proved nothing
// A process of its own, because a leak check sees every thread of the process: a test's forked
// child lacks the threads its parent left behind, and what only they hold looks leaked.

#include "matchfinder.h"
#include "textsearch.h"

#include <QRegExp>
#include <QString>

#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>

int main(int p_Argc, char **p_Argv)
{
    if (p_Argc != 2)
        return 64;
    const QString pattern = QString::fromUtf8(p_Argv[1]);
    const QString text =
        QStringLiteral("Thy word is a lamp unto my feet, and a light unto my path.");
    TextSearch search;
    search.setTexts({text, QString::fromUtf8("caf\u00E9 \u017Fin")});
    if (search.search(pattern).status != TextSearch::Outcome::Invalid ||
        !MatchFinder(pattern).find(text).isEmpty())
        std::_Exit(1);
    if (__lsan_do_recoverable_leak_check() != 0)
        std::_Exit(2);
    // The leak made on purpose is not worth a report, now or at exit.
    if (!std::freopen("/dev/null", "w", stderr))
        std::_Exit(64);
    const QRegExp reference(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    std::_Exit(!reference.isValid() && __lsan_do_recoverable_leak_check() != 0 ? 0 : 3);
}
