#include "taskrunner.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// The runner behind the search field, with tasks that the test holds at a gate: what is
// delivered, when, and what is cancelled.
class TestTaskRunner : public QObject
{
    Q_OBJECT

private slots:
    void quickTaskDeliveredWithinStart();
    void slowTaskDeliveredLater();
    void newerTaskCancelsOlder();
    void cancelDropsTheResult();
    void runnerGoneWhileTaskRuns();
};

namespace {

constexpr int Budget = 20;
// Long enough for a pool thread to come round on a loaded machine under the sanitizers.
constexpr int Patience = 30000;

// A task that waits at a gate the test opens, and reports what it saw.
struct GatedTask
{
    QSemaphore gate;
    QSemaphore ended;
    std::atomic<bool> sawCancel{false};

    static TaskRunner::Task make(const std::shared_ptr<GatedTask> &p_Task, int p_Result)
    {
        return [p_Task, p_Result](const std::atomic<bool> *p_Cancel) {
            p_Task->gate.acquire();
            p_Task->sawCancel = p_Cancel->load();
            p_Task->ended.release();
            return QVariant(p_Result);
        };
    }
};

// Until every task of p_Runner has left its thread, and what they posted has been handled.
bool allReportsHandled(const TaskRunner &p_Runner)
{
    QDeadlineTimer deadline(Patience);
    while (p_Runner.unfinishedTasks() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
    QCoreApplication::sendPostedEvents();
    return p_Runner.unfinishedTasks() == 0;
}

} // namespace

// The budget is the wait: a quick task, even one whose thread is slow to start, is delivered
// before start() returns.
void TestTaskRunner::quickTaskDeliveredWithinStart()
{
    TaskRunner runner(Patience);
    QSignalSpy finished(&runner, SIGNAL(finished(QVariant)));
    QSignalSpy running(&runner, SIGNAL(runningChanged(bool)));
    runner.start([](const std::atomic<bool> *) { return QVariant(7); });
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0), QVariant(7));
    QCOMPARE(running.count(), 0);
    QVERIFY(!runner.isRunning());
    // The thread's own report, handled later, delivers nothing twice.
    QVERIFY(allReportsHandled(runner));
    QCOMPARE(finished.count(), 1);
}

void TestTaskRunner::slowTaskDeliveredLater()
{
    TaskRunner runner(Budget);
    QSignalSpy finished(&runner, SIGNAL(finished(QVariant)));
    QSignalSpy running(&runner, SIGNAL(runningChanged(bool)));
    auto task = std::make_shared<GatedTask>();
    runner.start(GatedTask::make(task, 1));
    QCOMPARE(finished.count(), 0);
    QVERIFY(runner.isRunning());
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0), QVariant(true));

    task->gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, Patience);
    QCOMPARE(finished.at(0).at(0), QVariant(1));
    QVERIFY(!task->sawCancel);
    QVERIFY(!runner.isRunning());
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(1).at(0), QVariant(false));
}

// The older task is told to stop, and even when it ends after the newer one its result is
// never delivered; the running state does not flicker in between.
void TestTaskRunner::newerTaskCancelsOlder()
{
    TaskRunner runner(Budget);
    QSignalSpy finished(&runner, SIGNAL(finished(QVariant)));
    QSignalSpy running(&runner, SIGNAL(runningChanged(bool)));
    auto older = std::make_shared<GatedTask>();
    auto newer = std::make_shared<GatedTask>();
    runner.start(GatedTask::make(older, 1));
    runner.start(GatedTask::make(newer, 2));
    QCOMPARE(running.count(), 1);

    newer->gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, Patience);
    older->gate.release();
    QVERIFY(allReportsHandled(runner));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0), QVariant(2));
    QVERIFY(older->sawCancel);
    QVERIFY(!newer->sawCancel);
    QCOMPARE(running.count(), 2);
}

void TestTaskRunner::cancelDropsTheResult()
{
    TaskRunner runner(Budget);
    QSignalSpy finished(&runner, SIGNAL(finished(QVariant)));
    auto task = std::make_shared<GatedTask>();
    runner.start(GatedTask::make(task, 1));
    runner.cancel();
    QVERIFY(!runner.isRunning());
    task->gate.release();
    QVERIFY(allReportsHandled(runner));
    QCOMPARE(finished.count(), 0);
    QVERIFY(task->sawCancel);
}

// Destroying the runner does not wait for its task, which is told to stop and reports to no one.
void TestTaskRunner::runnerGoneWhileTaskRuns()
{
    auto task = std::make_shared<GatedTask>();
    auto *runner = new TaskRunner(Budget);
    runner->start(GatedTask::make(task, 1));
    delete runner;
    task->gate.release();
    QVERIFY(task->ended.tryAcquire(1, Patience));
    QVERIFY(task->sawCancel);
    // The thread lets go of the task just before it would report; a report to the runner gone
    // would reach freed memory, which the sanitizer build catches.
    QTRY_COMPARE_WITH_TIMEOUT(task.use_count(), 1L, Patience);
    QCoreApplication::sendPostedEvents();
}

QTEST_MAIN(TestTaskRunner)
#include "tst_taskrunner.moc"
