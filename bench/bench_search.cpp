// Times TextSearch against the straightforward search, one QRegExp tried on every verse, over
// the verse texts of a scripture document.
//
//     bench_search DOCUMENT.xml [RUNS] [--all] [--only TEXT]
//
// Prints, per expression, what the search answered, the hits and the median time of each way
// over RUNS runs (21 by default). A baseline that takes longer than a second is run once only,
// and marked so. Baselines known to take more than ten seconds, or to crash, are left out
// unless --all is given (the crashing ones always).

#include "median.h"
#include "straightforwardsearch.h"
#include "textsearch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QStringList verseTexts(const QString &p_Path)
{
    QStringList texts;
    QFile file(p_Path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("VERSE"))
            texts.append(reader.attributes().value(QLatin1String("TEXT")).toString());
    }
    return reader.hasError() ? QStringList() : texts;
}

// Median in milliseconds of p_Runs calls of p_Work.
template <typename Work> double medianMs(int p_Runs, Work p_Work)
{
    std::vector<double> times;
    for (int i = 0; i < p_Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        p_Work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

const char *statusName(TextSearch::Outcome::Status p_Status)
{
    switch (p_Status) {
    case TextSearch::Outcome::Found:
        return "found";
    case TextSearch::Outcome::Invalid:
        return "invalid";
    case TextSearch::Outcome::Refused:
        return "refused";
    case TextSearch::Outcome::Cancelled:
        break;
    }
    return "cancelled";
}

struct Case
{
    enum Baseline
    {
        Run,
        Slow,    // more than ten seconds
        Crashes, // or exhausts memory
    };
    Case(const QString &p_Pattern, const QString &p_Label = QString(), Baseline p_Baseline = Run,
         bool p_BeyondAscii = false)
        : pattern(p_Pattern), label(p_Label), baseline(p_Baseline), beyondAscii(p_BeyondAscii)
    {}

    QString pattern;
    QString label; // for long patterns
    Baseline baseline;
    bool beyondAscii; // searched over the verses with one that contains "café"
};

void time(const QStringList &p_Texts, const TextSearch &p_Search, const Case &p_Case, int p_Runs,
          bool p_All)
{
    const TextSearch::Outcome outcome = p_Search.search(p_Case.pattern);
    const double ours = medianMs(p_Runs, [&] { p_Search.search(p_Case.pattern); });
    const QString label = p_Case.label.isEmpty() ? p_Case.pattern : p_Case.label;
    std::printf("%-44s %-8s %7d %12.3f", qPrintable(label), statusName(outcome.status),
                int(outcome.hits.size()), ours);
    if (p_Case.baseline == Case::Crashes || (p_Case.baseline == Case::Slow && !p_All)) {
        std::printf("  %s\n", p_Case.baseline == Case::Crashes ? "(baseline crashes)"
                                                               : "(baseline > 10 s, see --all)");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const QVector<int> reference = straightforwardSearch(p_Texts, p_Case.pattern);
    double baseline = double(timer.nsecsElapsed()) / 1e6;
    const bool once = baseline > 1000;
    if (!once)
        baseline = medianMs(p_Runs, [&] { straightforwardSearch(p_Texts, p_Case.pattern); });
    const bool same = outcome.status != TextSearch::Outcome::Found || outcome.hits == reference;
    std::printf(" %12.3f %6.2f  %s%s\n", baseline, ours / baseline,
                once ? "(baseline: one run) " : "", same ? "" : "DIFFERENT HITS");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT.xml [RUNS] [--all]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it is measured
    bool all = false;
    int runs = 21;
    QString only; // --only TEXT: the expressions that contain TEXT
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0)
            all = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const QStringList texts = verseTexts(QString::fromLocal8Bit(argv[1]));
    if (texts.isEmpty()) {
        std::fprintf(stderr, "no verses read from %s\n", argv[1]);
        return 1;
    }
    qint64 characters = 0;
    for (const QString &text : texts)
        characters += text.size();
    std::printf("%d verses, %lld characters, %d runs\n\n", int(texts.size()),
                static_cast<long long>(characters), runs);

    // The index is built by the first search, so that is what is timed here (searching "x"
    // itself costs well under a millisecond).
    const long before = residentKb();
    TextSearch search;
    search.setTexts(texts);
    search.find(QStringLiteral("x"));
    const long after = residentKb();
    const double indexMs = medianMs(runs, [&] {
        TextSearch fresh;
        fresh.setTexts(texts);
        fresh.find(QStringLiteral("x"));
    });
    std::printf("first search, building the index: median %.2f ms, resident memory +%ld KiB\n\n",
                indexMs, after - before);

    QStringList withCafe = texts;
    withCafe[1] = QString::fromUtf8("And the caf\u00e9 was without form, and void");
    TextSearch searchWithCafe;
    searchWithCafe.setTexts(withCafe);
    searchWithCafe.prepare();

    const std::vector<Case> cases = {
        // everyday patterns
        {"love"},
        {"Jesus"},
        {"lovingkindness"},
        {"lo"},
        {"."},
        {""},
        {"^And"},
        {"[0-9]"},
        {"\\bgod\\b"},
        {"(.*)*x", "", Case::Slow},
        {"e.*e.*e.*e.*e.*z", "", Case::Slow},
        {"the(?!e)"},
        {"(?=\\w*z)\\w+"},
        {"(\\w)\\1"},
        {"\\w{1000}"},
        {"(\\w+ ){30}", "", Case::Slow},
        // the patterns that froze or crashed the reader
        {QStringLiteral("(?=").repeated(30), "(?= 30 times", Case::Crashes},
        {QStringLiteral("(\\w+) \\1|").repeated(500), "(\\w+) \\1| 500 times", Case::Slow},
        {"(\\w+) \\1 \\1 wept"},
        {QStringLiteral("[ab]?").repeated(2000), "[ab]? 2000 times", Case::Slow},
        {QStringLiteral("(a|b)?").repeated(1000), "(a|b)? 1000 times", Case::Slow},
        {"(\\w+) \\1"},
        {"\\b(\\w+)\\b.*\\b\\1\\b"},
        {"\\1{1000}"},
        {"\\1{1000}\\1{1000}", "", Case::Slow},
        {"\\1{1000}\\1{1000}\\1{1000}\\1{1000}\\1{999}", "", Case::Slow},
        {"(a{1000\\0){1000}"},
        {"(.?){1000}z", "", Case::Slow},
        {"(.?){1000}z", "(.?){1000}z, a verse with caf\u00e9", Case::Slow, true},
        {"(?:a?){1000}(?:a?){1000}", "", Case::Slow},
        {"\\b.{0,500}\\b.{0,500}\\bz", "", Case::Slow},
        {"(?=.*e)(?=.*t)(?=.*a)(?=.*o)\\w"},
        {"(?=.*the)(?=.*and)(?=.*of)(?=.*to)"},
        {QString::fromUtf8("caf\u00e9|\u017Fin")},
        {"(?=\\1{1000,}(?))", "", Case::Crashes},
        {"\\w.{100}"},
        {"[a-0].{100,200}"},
        {" .{150}"},
        {"e.{30}"},
        {"that|(\\w{100}){11}"},
        {"(a|b{0,40}){30}"},
        {"(a{0,10})\\1{200}"},
        {"a{1000}b{1000}c{1000}d{1000}e{1000}f{1000}|the"},
        // where one engine is much faster than the other on some verses only
        {"\\b.{0,25}\\b.{0,25}\\bagain"},
        {"e.{130}z"},
        {"\\b.{0,15}\\b.{0,15}\\bPO$SSESS"},
        {"(?:a|b|c|d).{30}q"},
        {"(?:.{,140}){,9}#", "", Case::Slow},
        // counted back-references and deep nesting that QRegExp answers within a second
        {"love\\1{1000}"},
        {"z\\1{1000}"},
        {"x\\1{0,1000}"},
        {QString(1000, QLatin1Char('(')) + "love" + QString(1000, QLatin1Char(')')),
         "love in 1,000 nested groups"},
        {QString(6000, QLatin1Char('(')) + "love" + QString(6000, QLatin1Char(')')),
         "love in 6,000 nested groups"}};

    std::printf("%-44s %-8s %7s %12s %12s %6s\n", "expression", "answer", "hits", "ours ms",
                "QRegExp ms", "ratio");
    for (const Case &c : cases)
        if (c.pattern.contains(only))
            time(c.beyondAscii ? withCafe : texts, c.beyondAscii ? searchWithCafe : search, c, runs,
                 all);
    return 0;
}
