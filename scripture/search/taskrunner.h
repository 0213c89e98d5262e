#ifndef TASKRUNNER_H
#define TASKRUNNER_H

#include <QObject>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

// Runs the latest of a series of tasks off the GUI thread, on the search's threads
// (SearchThreads), so that none of them keeps the window from answering. Starting a task
// cancels the one before it, whose result is then never delivered. A task that ends within the budget is delivered before start() returns, so quick
// answers appear within the same keystroke as their cause; a later one is delivered from the
// event loop.
//
// Tasks own or share whatever they read: a task still running when its runner is destroyed is
// cancelled and left to end on its own, so that closing the window never waits for one.
class TaskRunner : public QObject
{
    Q_OBJECT

public:
    using Task = std::function<QVariant(const std::atomic<bool> *p_Cancel)>;

    explicit TaskRunner(int p_BudgetMs, QObject *p_Parent = nullptr);
    ~TaskRunner() override;

    void start(Task p_Task);
    // Drops the current task, if any; its result is never delivered.
    void cancel();
    // Tasks started from now on wait, before they run, until release() or their cancel: for
    // tests that need a task still running whatever the machine's speed.
    void hold();
    void release();
    // Whether a task outlived its budget and has not been delivered or cancelled yet.
    bool isRunning() const { return m_Running; }
    // The tasks of this runner still on a thread, cancelled ones included: once it is 0, every
    // report they post has been posted.
    int unfinishedTasks() const;
    // The same over every runner, destroyed ones included.
    static int unfinishedTasksOfAllRunners();

signals:
    void runningChanged(bool p_Running);
    void finished(const QVariant &p_Result);

private slots:
    void collect();

private:
    struct Run;
    struct Mailbox;
    struct Gate;

    void abandon();
    void deliver();
    void setRunning(bool p_Running);

    const int m_BudgetMs;
    std::shared_ptr<Run> m_Current;
    std::shared_ptr<Mailbox> m_Mailbox;
    std::shared_ptr<Gate> m_Gate; // while held
    bool m_Running = false;
};

#endif // TASKRUNNER_H
