// What QRegExp itself spends on the patterns the search's cost verdict is about: per pattern,
// the verdict and the estimate of the search's own reading, QRegExp's compile time, the memory
// its compile and its loop over the whole text take, the loop's time, and the stack QRegExp's
// compile and the search's reading use. Each pattern runs in a child process of its own, so a
// crash or an exhausted memory shows as such and leaves the others measured.
//
//     bench_qregexpcost [--timeout S] [--only TEXT]

#include "regexptranslator.h"
#include "straightforwardsearch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegExp>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

long statusKb(const char *p_Field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(p_Field))
            return line.mid(int(std::strlen(p_Field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The stack p_Work uses, in KiB: it runs on a thread whose stack is filled with a known byte
// first, and the deepest byte changed tells.
constexpr size_t ProbeStack = size_t(512) << 20;

long stackKb(const std::function<void()> &p_Work)
{
    void *stack = mmap(nullptr, ProbeStack, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (stack == MAP_FAILED)
        return -1;
    std::memset(stack, 0xa5, ProbeStack);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, ProbeStack);
    pthread_t thread;
    auto run = [](void *p_Work) -> void * {
        (*static_cast<const std::function<void()> *>(p_Work))();
        return nullptr;
    };
    pthread_create(&thread, &attributes, run, const_cast<std::function<void()> *>(&p_Work));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    const unsigned char *bytes = static_cast<const unsigned char *>(stack);
    size_t untouched = 0;
    while (untouched < ProbeStack && bytes[untouched] == 0xa5)
        ++untouched;
    munmap(stack, ProbeStack);
    return long((ProbeStack - untouched) >> 10);
}

struct Measure
{
    double compileMs = -1;
    double loopMs = -1;
    long memoryKb = -1;
    long qregexpStackKb = -1;
    long readerStackKb = -1;
    int hits = -1;
};

// In the child: everything measured, written to p_Fd as one record.
void measure(const QStringList &p_Texts, const QString &p_Pattern, int p_Fd)
{
    Measure out;
    out.readerStackKb = stackKb([&] { RegExpTranslator::translate(p_Pattern); });
    out.qregexpStackKb = stackKb([&] { QRegExp(p_Pattern, Qt::CaseInsensitive).isValid(); });
    if (write(p_Fd, &out, sizeof out) < 0)
        return;
    // The probes' stacks count in the peak; this starts it again from what is resident now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const long before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // A fresh pattern text each time, so QRegExp's cache of engines does not answer.
    const QRegExp expression(p_Pattern + QStringLiteral("(?:)"), Qt::CaseInsensitive);
    expression.isValid();
    out.compileMs = double(timer.nsecsElapsed()) / 1e6;
    if (write(p_Fd, &out, sizeof out) < 0)
        return;
    timer.restart();
    out.hits = straightforwardSearch(p_Texts, p_Pattern).size();
    out.loopMs = double(timer.nsecsElapsed()) / 1e6;
    out.memoryKb = statusKb("VmHWM:") - before;
    if (write(p_Fd, &out, sizeof out) < 0)
        return;
}

void run(const QStringList &p_Texts, const QString &p_Label, const QString &p_Pattern,
         int p_Timeout)
{
    const RegExpTranslator::Translation translation = RegExpTranslator::translate(p_Pattern);
    const char *verdict = translation.verdict == RegExpTranslator::Translation::Invalid ? "invalid"
                          : translation.verdict == RegExpTranslator::Translation::Refused
                              ? "refused"
                          : RegExpTranslator::affordable(translation.cost) ? "affordable"
                                                                           : "too costly";
    std::printf("%-28s %-10s %9.3g %9.3g %9.3g", qPrintable(p_Label), verdict,
                translation.cost.work, translation.cost.transitions, translation.cost.anchorTerms);
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        alarm(unsigned(p_Timeout));
        measure(p_Texts, p_Pattern, fds[1]);
        _exit(0);
    }
    close(fds[1]);
    Measure got;
    Measure record;
    while (read(fds[0], &record, sizeof record) == ssize_t(sizeof record))
        got = record;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf(" %9.1f %9.1f %9ld %7ld %7ld %7d", got.compileMs, got.loopMs, got.memoryKb,
                got.qregexpStackKb, got.readerStackKb, got.hits);
    if (WIFSIGNALED(status))
        std::printf("  (%s)",
                    WTERMSIG(status) == SIGALRM ? "timed out" : strsignal(WTERMSIG(status)));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int timeout = 30;
    QString only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--timeout") == 0)
            timeout = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QStringList texts = shippedVerseTexts();
    std::vector<std::pair<QString, QString>> cases;
    const auto add = [&](const QString &p_Label, const QString &p_Pattern) {
        cases.emplace_back(p_Label, p_Pattern);
    };
    for (const char *shape : {"\\1{%1}", "love\\1{%1}", "z\\1{%1}", "x\\1{0,%1}", "(a)\\1{%1}"})
        for (const int count : {250, 500, 710, 1000, 1024})
            add(QString::fromLatin1(shape).arg(count), QString::fromLatin1(shape).arg(count));
    add("\\1{1000}\\1{1000}", "\\1{1000}\\1{1000}");
    add("\\1{500}\\1{500}", "\\1{500}\\1{500}");
    for (const int depth : {1000, 3000, 4000}) {
        add(QStringLiteral("look-aheads %1 deep").arg(depth),
            QStringLiteral("(?=").repeated(depth) + "love" + QString(depth, QLatin1Char(')')));
    }
    for (const int depth : {1000, 2000, 5000, 6000, 8000, 10000, 15000, 20000}) {
        const QString open(depth, QLatin1Char('('));
        const QString close(depth, QLatin1Char(')'));
        add(QStringLiteral("depth %1").arg(depth), open + "love" + close);
        add(QStringLiteral("depth %1 (?:").arg(depth),
            QStringLiteral("(?:").repeated(depth) + "love" + close);
    }
    for (const int count : {10, 30, 100, 300, 1000}) {
        add(QStringLiteral("((a){%1}){%1}").arg(count), QStringLiteral("((a){%1}){%1}").arg(count));
        add(QStringLiteral("(a?){%1}b").arg(count), QStringLiteral("(a?){%1}b").arg(count));
        add(QStringLiteral("((x?){%1}){3}y").arg(count),
            QStringLiteral("((x?){%1}){3}y").arg(count));
    }
    std::printf("%d verses; timeout %d s per pattern\n\n", int(texts.size()), timeout);
    std::printf("%-28s %-10s %9s %9s %9s %9s %9s %9s %7s %7s %7s\n", "pattern", "verdict", "work",
                "trans", "anchors", "compile", "loop ms", "mem KiB", "Qstack", "Rstack", "hits");
    for (const auto &c : cases)
        if (c.first.contains(only))
            run(texts, c.first, c.second, timeout);
    return 0;
}
