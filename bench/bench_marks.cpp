// How long a shown hit waits for its marks: the spans of the pattern in the verse, found as a
// click finds them (a finder made for the click, then its spans), against the straightforward
// way in the same run (a QRegExp made for the click, then its successive matches).
//
//     bench_marks [HITS]
//
// For each pattern the first HITS hits (20 by default) are timed, each once per way, and the
// straightforward way stops early once it has spent 30 s on a pattern. Figures are medians and
// the longest, in ms; "same" says whether both ways gave the same spans for every verse timed.

#include "matchfinder.h"
#include "median.h"
#include "straightforwardsearch.h"
#include "textsearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Spans = QVector<MatchFinder::Span>;

double msSince(const QElapsedTimer &p_Clock)
{
    return double(p_Clock.nsecsElapsed()) / 1e6;
}

double longest(const std::vector<double> &p_Values)
{
    return p_Values.empty() ? -1 : *std::max_element(p_Values.begin(), p_Values.end());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int hitsTimed = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    constexpr double PatienceMs = 30000;

    const QStringList texts = shippedVerseTexts();
    TextSearch search;
    search.setTexts(texts);
    search.prepare();

    const QStringList patterns = {"love",        "(\\w)\\1",    "wept(?=\\.)",  "(a?){1000}b",
                                  "(x?){1024}y", "(e?){1000}z", "(\\w?){700}x", "(.?){200}z"};
    std::printf("first %d hits of each pattern (ms)\n\n", hitsTimed);
    std::printf("| pattern | hits timed | ours: median | ours: longest | QRegExp loop: median | "
                "QRegExp loop: longest | same spans |\n|---|---|---|---|---|---|---|\n");
    for (const QString &pattern : patterns) {
        const QVector<int> hits = search.search(pattern).hits;
        std::vector<double> ours;
        std::vector<double> straightforward;
        double spent = 0;
        bool same = true;
        for (int i = 0; i < std::min(hitsTimed, int(hits.size())); ++i) {
            const QString &text = texts.at(hits.at(i));
            QElapsedTimer clock;
            clock.start();
            const Spans found = MatchFinder(pattern).find(text);
            ours.push_back(msSince(clock));
            if (spent > PatienceMs)
                continue;
            clock.restart();
            const Spans expected = straightforwardSpans(text, pattern);
            straightforward.push_back(msSince(clock));
            spent += straightforward.back();
            same = same && found == expected;
        }
        std::printf("| `%s` | %d | %.2f | %.2f | %.2f | %.2f | %s |\n", qPrintable(pattern),
                    int(ours.size()), median(ours), longest(ours), median(straightforward),
                    longest(straightforward), same ? "yes" : "NO");
        std::fflush(stdout);
    }
    return 0;
}
