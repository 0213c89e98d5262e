// Times TextSearch against the straightforward search, one QRegExp tried on every verse, over
// the verse texts of a scripture document.
//
//     bench_search DOCUMENT.xml [RUNS]
//
// Prints, per expression, the hits and the median time of each way over RUNS runs (21 by
// default). A baseline that takes longer than a second is run once only, and marked so.

#include "textsearch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegExp>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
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
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QVector<int> straightforward(const QStringList &p_Texts, const QString &p_Pattern)
{
    QVector<int> hits;
    const QRegExp expression(p_Pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    if (!expression.isValid())
        return hits;
    for (int i = 0; i < p_Texts.size(); ++i)
        if (expression.indexIn(p_Texts.at(i)) != -1)
            hits.append(i);
    return hits;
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT.xml [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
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

    const QStringList patterns = {
        "love", "Jesus", "lovingkindness", "lo", ".", "", "^And", "[0-9]", "\\bgod\\b",
        "(\\w+) \\1", "(.*)*x", "e.*e.*e.*e.*e.*z",
        // beyond the brief's list: what falls back to QRegExp, and long counts
        "the(?!e)", "(?=\\w*z)\\w+", "\\b(\\w+)\\b.*\\b\\1\\b", "(\\w)\\1", "\\w{1000}",
        "(\\w+ ){30}"};
    std::printf("%-24s %7s %14s %14s  %s\n", "expression", "hits", "TextSearch ms", "QRegExp ms",
                "");
    for (const QString &pattern : patterns) {
        const QVector<int> hits = search.find(pattern);
        const double ours = medianMs(runs, [&] { search.find(pattern); });

        QElapsedTimer timer;
        timer.start();
        const QVector<int> reference = straightforward(texts, pattern);
        double baseline = double(timer.nsecsElapsed()) / 1e6;
        const bool once = baseline > 1000;
        if (!once)
            baseline = medianMs(runs, [&] { straightforward(texts, pattern); });

        std::printf("%-24s %7d %14.3f %14.3f  %s%s\n", qPrintable(pattern), int(hits.size()), ours,
                    baseline, once ? "(baseline: one run) " : "",
                    hits == reference ? "" : "DIFFERENT HITS");
    }
    return 0;
}
