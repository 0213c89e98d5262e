#include "searchthreads.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

// The search's threads, with work the test holds at a gate: however much work is handed to them,
// no more threads live than the bound, and work beyond it waits for a thread rather than getting
// one of its own.
class TestSearchThreads : public QObject
{
    Q_OBJECT

private slots:
    void workRunsOnASearchThread();
    void threadsStayWithinTheirBound();
};

namespace {

// Long enough for a thread to come round on a loaded machine under the sanitizers.
constexpr int Patience = 60000;

} // namespace

void TestSearchThreads::workRunsOnASearchThread()
{
    QVERIFY(!SearchThreads::isSearchThread());
    std::atomic<bool> onSearchThread{false};
    const std::unique_ptr<SearchThreads::Job> job =
        SearchThreads::post([&] { onSearchThread = SearchThreads::isSearchThread(); });
    QVERIFY(job);
    job->join();
    QVERIFY(job->isDone());
    QVERIFY(onSearchThread);
}

void TestSearchThreads::threadsStayWithinTheirBound()
{
    const int limit = SearchThreads::limit();
    QSemaphore started;
    QSemaphore gate;
    std::vector<std::unique_ptr<SearchThreads::Job>> held;
    for (int i = 0; i < limit; ++i) {
        held.push_back(SearchThreads::post([&] {
            started.release();
            gate.acquire();
        }));
        QVERIFY(held.back());
    }
    QVERIFY(started.tryAcquire(limit, Patience));
    QCOMPARE(SearchThreads::liveThreads(), limit);

    // Every thread is busy: nothing starts at once, and queued work waits its turn.
    QVERIFY(!SearchThreads::startNow([] {}));
    std::atomic<bool> queuedRan{false};
    const std::unique_ptr<SearchThreads::Job> queued =
        SearchThreads::post([&] { queuedRan = true; });
    QVERIFY(queued);
    QVERIFY(!queued->isDone());
    QVERIFY(!queuedRan);
    QCOMPARE(SearchThreads::liveThreads(), limit);

    gate.release(limit);
    for (const std::unique_ptr<SearchThreads::Job> &job : held)
        job->join();
    queued->join();
    QVERIFY(queuedRan);
    QCOMPARE(SearchThreads::mostLiveThreads(), limit);
    // A free thread is taken at once again.
    const std::unique_ptr<SearchThreads::Job> now = SearchThreads::startNow([] {});
    QVERIFY(now);
    now->join();
}

QTEST_MAIN(TestSearchThreads)
#include "tst_searchthreads.moc"
