// How long the window stops answering while a pattern is entered into its search field, and how
// long until the pattern's hits are shown, against the straightforward search (one QRegExp
// tried on every verse) in the same run.
//
//     bench_searchstall [RUNS] [--timeout SECONDS] [--only INDEX]
//
// Each pattern is typed key by key into the shown window (offscreen), 40 ms apart, or pasted in
// one step when longer than 40 characters, RUNS times (3 by default). While it is entered a
// timer ticks every millisecond; the stall is the longest the event loop went without ticking,
// from the first key until the hits are shown, less the tick's millisecond, and "of it busy" the
// most processor time the window's thread spent between two ticks (on a loaded machine the
// difference is other programs' turn). The time to hits runs
// from the last key to the moment the window has replaced its tree. "search" is TextSearch
// alone, synchronous; "QRegExp loop" is the straightforward search. Figures are medians.
//
// First the window is left alone for a second, to show what the machine's load alone makes of
// the stall. Every pattern runs in child processes of its own, with at most 3 GiB of address space
// and SECONDS (60 by default) of time each, so that a pattern that still explodes or runs away is
// reported as such and the table goes on.

#include "bibleelement.h"
#include "mainwindow.h"
#include "median.h"
#include "straightforwardsearch.h"
#include "taskrunner.h"
#include "textsearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Pattern
{
    const char *label; // as the table shows it
    QString text;
};

QString repeated(const QString &p_Item, int p_Times, const QString &p_Tail = QString())
{
    QString text;
    for (int i = 0; i < p_Times; ++i)
        text += p_Item;
    return text + p_Tail;
}

std::vector<Pattern> patterns()
{
    return {
        // The ordinary ones.
        {"love", "love"},
        {"Jesus", "Jesus"},
        {"lo", "lo"},
        {".", "."},
        {"^And", "^And"},
        {"[0-9]", "[0-9]"},
        {"\\bgod\\b", "\\bgod\\b"},
        {"(.*)*x", "(.*)*x"},
        {"e.*e.*e.*e.*e.*z", "e.*e.*e.*e.*e.*z"},
        {"(?=\\w*z)\\w+", "(?=\\w*z)\\w+"},
        {"(\\w+ ){30}", "(\\w+ ){30}"},
        // Back-references, look-aheads and large counts.
        {"(\\w+) \\1", "(\\w+) \\1"},
        {"\\b(\\w+)\\b.*\\b\\1\\b", "\\b(\\w+)\\b.*\\b\\1\\b"},
        {"(\\w+) \\1 \\1 wept", "(\\w+) \\1 \\1 wept"},
        {"(\\w+) \\1| x 500", repeated("(\\w+) \\1|", 500)},
        {"(?= x 30", repeated("(?=", 30)},
        {"[ab]? x 2000", repeated("[ab]?", 2000)},
        {"(a|b)? x 1000", repeated("(a|b)?", 1000)},
        {"\\1{1000}", "\\1{1000}"},
        {"\\1{1000}\\1{1000}", "\\1{1000}\\1{1000}"},
        {"\\1{1000} x 4 \\1{999}", repeated("\\1{1000}", 4, "\\1{999}")},
        {"(a{1000\\0){1000}", QStringLiteral("(a{1000\\0){1000}")},
        {"(?=\\1{1000,}(?))", "(?=\\1{1000,}(?))"},
        {"(.?){1000}z", "(.?){1000}z"},
        {"(?:a?){1000}(?:a?){1000}", "(?:a?){1000}(?:a?){1000}"},
        {"\\b.{0,500}\\b.{0,500}\\bz", "\\b.{0,500}\\b.{0,500}\\bz"},
        {"\\w.{100}", "\\w.{100}"},
        {"[a-0].{100,200}", "[a-0].{100,200}"},
        {" .{150}", " .{150}"},
        {"e.{30}", "e.{30}"},
        {"that|(\\w{100}){11}", "that|(\\w{100}){11}"},
        {"(a|b{0,40}){30}", "(a|b{0,40}){30}"},
        {"(a{0,10})\\1{200}", "(a{0,10})\\1{200}"},
        {"a{1000}..f{1000}|the", "a{1000}b{1000}c{1000}d{1000}e{1000}f{1000}|the"},
    };
}

constexpr int PasteBeyond = 40;
constexpr int KeyGapMs = 40;

double msSince(const QElapsedTimer &p_Clock)
{
    return double(p_Clock.nsecsElapsed()) / 1e6;
}

// The processor time of the calling thread: on a loaded machine a gap between ticks may be
// another program's turn, while this says how much of it the window itself spent.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Lets the event loop run for p_Ms.
void idle(int p_Ms)
{
    QEventLoop loop;
    QTimer::singleShot(p_Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window's side: the pattern entered RUNS times; then TextSearch alone.
int runWindow(const QString &p_Pattern, int p_Runs)
{
    MainWindow window;
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("search_edit"));
    auto *runner = window.findChild<TaskRunner *>(QStringLiteral("search_runner"));
    auto *status = field ? field->findChild<QLabel *>(QStringLiteral("search_status")) : nullptr;
    if (!field || !runner || !status) {
        std::fprintf(stderr, "the window lacks its search widgets\n");
        return 1;
    }
    window.show();
    field->setText(QStringLiteral("warm up"));
    idle(200);

    std::vector<double> stalls;
    std::vector<double> busies;
    std::vector<double> toHits;
    for (int run = 0; run < p_Runs; ++run) {
        field->clear();
        while (runner->isRunning())
            idle(20);
        // Room for a cancelled search of the previous run to end.
        idle(300);

        QElapsedTimer clock;
        clock.start();
        double lastBeat = 0;
        double longestGap = 0;
        double lastBeatCpu = 0;
        double longestBusy = 0;
        double lastKeyAt = -1;
        double shownAt = -1;
        QEventLoop loop;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const double now = msSince(clock);
            const double cpu = threadCpuMs();
            longestGap = std::max(longestGap, now - lastBeat);
            longestBusy = std::max(longestBusy, cpu - lastBeatCpu);
            lastBeat = now;
            lastBeatCpu = cpu;
        });
        // Connected after the window's own slot, so it runs once the tree is replaced.
        const QMetaObject::Connection shown = QObject::connect(runner, &TaskRunner::finished, [&] {
            if (lastKeyAt >= 0 && shownAt < 0) {
                shownAt = msSince(clock);
                longestGap = std::max(longestGap, shownAt - lastBeat);
                loop.quit();
            }
        });

        const bool paste = p_Pattern.size() > PasteBeyond;
        int typed = 0;
        QTimer keys;
        keys.setInterval(KeyGapMs);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            const bool last = paste || typed + 1 == p_Pattern.size();
            if (last) {
                keys.stop();
                lastKeyAt = msSince(clock);
            }
            if (paste) {
                field->insert(p_Pattern);
                return;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, p_Pattern.mid(typed++, 1));
            QApplication::sendEvent(field, &press);
        });
        QTimer::singleShot(0, &keys, [&] {
            lastBeat = msSince(clock);
            lastBeatCpu = threadCpuMs();
            beat.start();
            keys.start();
        });
        loop.exec();
        beat.stop();
        QObject::disconnect(shown);
        if (field->text() != p_Pattern) {
            std::fprintf(stderr, "the field holds something else\n");
            return 1;
        }
        stalls.push_back(std::max(0.0, longestGap - beat.interval()));
        busies.push_back(longestBusy);
        toHits.push_back(shownAt - lastKeyAt);
    }
    std::printf("WINDOW %.2f %.2f %s %.2f\n", median(stalls), median(toHits),
                qPrintable(status->text().replace(QLatin1Char(' '), QLatin1Char('_'))),
                median(busies));
    std::fflush(stdout);

    TextSearch search;
    search.setTexts(shippedVerseTexts());
    search.prepare();
    std::vector<double> times;
    for (int run = 0; run < p_Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        search.search(p_Pattern);
        times.push_back(msSince(timer));
    }
    std::printf("SEARCH %.2f\n", median(times));
    return 0;
}

// The longest gap between ticks of the shown window left alone for a second, RUNS times: what
// the machine's load alone makes of the stall.
int runIdle(int p_Runs)
{
    MainWindow window;
    window.show();
    idle(200);
    std::vector<double> gaps;
    for (int run = 0; run < p_Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        double lastBeat = 0;
        double longestGap = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const double now = msSince(clock);
            longestGap = std::max(longestGap, now - lastBeat);
            lastBeat = now;
        });
        beat.start();
        idle(1000);
        gaps.push_back(std::max(0.0, longestGap - beat.interval()));
    }
    std::printf("IDLE %.2f\n", median(gaps));
    return 0;
}

// The straightforward search, RUNS times unless one run takes more than a second.
int runBaseline(const QString &p_Pattern, int p_Runs)
{
    const QStringList texts = shippedVerseTexts();
    std::vector<double> times;
    int hits = 0;
    for (int run = 0; run < p_Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        hits = straightforwardSearch(texts, p_Pattern).size();
        times.push_back(msSince(timer));
        if (times.back() > 1000)
            break;
    }
    std::printf("BASELINE %.2f %d\n", median(times), hits);
    return 0;
}

// A child's report lines, or why there are none.
QString runChild(const QString &p_Mode, int p_Index, int p_Runs, int p_TimeoutS)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {p_Mode, QString::number(p_Index), QString::number(p_Runs)});
    if (!child.waitForFinished(p_TimeoutS * 1000)) {
        child.kill();
        child.waitForFinished();
        return QString::fromLocal8Bit(child.readAllStandardOutput()) +
               QStringLiteral("FAILED >%1s").arg(p_TimeoutS);
    }
    QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        out += QStringLiteral("FAILED crashed");
    return out;
}

QString field(const QString &p_Report, const QString &p_Tag, int p_Index)
{
    for (const QString &line : p_Report.split(QLatin1Char('\n')))
        if (line.startsWith(p_Tag + QLatin1Char(' ')))
            return line.split(QLatin1Char(' ')).value(p_Index + 1);
    return QString();
}

QString failure(const QString &p_Report)
{
    const int at = p_Report.indexOf(QLatin1String("FAILED "));
    return at < 0 ? QString() : p_Report.mid(at + 7).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A child measures one thing and never starts children of its own.
    const bool child = argc > 1 && (std::strcmp(argv[1], "--window") == 0 ||
                                    std::strcmp(argv[1], "--baseline") == 0 ||
                                    std::strcmp(argv[1], "--idle") == 0);
    if (child) {
        if (argc != 4)
            return 2;
        const rlimit cap{rlim_t(3) << 30, rlim_t(3) << 30};
        setrlimit(RLIMIT_AS, &cap);
        QApplication app(argc, argv);
        const Pattern pattern = patterns().at(size_t(std::atoi(argv[2])));
        const int runs = std::max(1, std::atoi(argv[3]));
        if (std::strcmp(argv[1], "--idle") == 0)
            return runIdle(runs);
        return std::strcmp(argv[1], "--window") == 0 ? runWindow(pattern.text, runs)
                                                     : runBaseline(pattern.text, runs);
    }

    QCoreApplication app(argc, argv);
    int runs = 3;
    int timeoutS = 60;
    int only = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeoutS = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else
            runs = std::max(1, std::atoi(argv[i]));
    }

    std::printf("%d runs, keys %d ms apart, pasted beyond %d characters (median ms)\n", runs,
                KeyGapMs, PasteBeyond);
    const QString idleReport = runChild(QStringLiteral("--idle"), 0, runs, timeoutS);
    std::printf("the window left alone: longest gap %s ms\n\n",
                qPrintable(field(idleReport, QStringLiteral("IDLE"), 0)));
    std::printf("| # | pattern | entered | stall | of it busy | time to hits | search | "
                "QRegExp loop | window says | QRegExp hits |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n");
    const std::vector<Pattern> all = patterns();
    for (int i = 0; i < int(all.size()); ++i) {
        if (only >= 0 && i != only)
            continue;
        const Pattern &pattern = all.at(size_t(i));
        const QString window = runChild(QStringLiteral("--window"), i, runs, timeoutS);
        const QString baseline = runChild(QStringLiteral("--baseline"), i, runs, timeoutS);
        const QString windowFailure = failure(window);
        const QString baselineFailure = failure(baseline);
        auto orFailure = [](const QString &p_Value, const QString &p_Failure) {
            return p_Value.isEmpty() ? p_Failure : p_Value;
        };
        std::printf(
            "| %d | `%s` | %s | %s | %s | %s | %s | %s | %s | %s |\n", i,
            qPrintable(QString::fromUtf8(pattern.label).replace(QLatin1Char('|'), "\\|")),
            pattern.text.size() > PasteBeyond ? "pasted" : "typed",
            qPrintable(orFailure(field(window, QStringLiteral("WINDOW"), 0), windowFailure)),
            qPrintable(orFailure(field(window, QStringLiteral("WINDOW"), 3), windowFailure)),
            qPrintable(orFailure(field(window, QStringLiteral("WINDOW"), 1), windowFailure)),
            qPrintable(orFailure(field(window, QStringLiteral("SEARCH"), 0), windowFailure)),
            qPrintable(orFailure(field(baseline, QStringLiteral("BASELINE"), 0), baselineFailure)),
            qPrintable(field(window, QStringLiteral("WINDOW"), 2)
                           .replace(QLatin1Char('_'), QLatin1Char(' '))),
            qPrintable(field(baseline, QStringLiteral("BASELINE"), 1)));
        std::fflush(stdout);
    }
    return 0;
}
