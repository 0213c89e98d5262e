#include "taskrunner.h"
#include "searchthreads.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

namespace {

std::atomic<int> unfinishedEverywhere{0};

} // namespace

// One task and its answer, shared by the runner and the thread that runs it.
struct TaskRunner::Run
{
    Task task;
    std::atomic<bool> cancel{false};
    QMutex mutex;
    QWaitCondition ended;
    bool done = false;
    QVariant result;
};

// Where a thread reports an ended task; empty once the runner is gone.
struct TaskRunner::Mailbox
{
    QMutex mutex;
    TaskRunner *receiver = nullptr;
    std::atomic<int> unfinished{0};
};

// Where held tasks wait.
struct TaskRunner::Gate
{
    QMutex mutex;
    QWaitCondition opened;
    bool open = false;

    void pass(const std::atomic<bool> &p_Cancel)
    {
        QMutexLocker locker(&mutex);
        // A cancel is a flag, not a wake-up: it is looked at every few milliseconds.
        while (!open && !p_Cancel.load())
            opened.wait(&mutex, 5);
    }
};

TaskRunner::TaskRunner(int p_BudgetMs, QObject *p_Parent)
    : QObject(p_Parent), m_BudgetMs(p_BudgetMs), m_Mailbox(std::make_shared<Mailbox>())
{
    m_Mailbox->receiver = this;
}

TaskRunner::~TaskRunner()
{
    abandon();
    // After this no thread posts to us; what was posted before goes with the object.
    QMutexLocker locker(&m_Mailbox->mutex);
    m_Mailbox->receiver = nullptr;
}

void TaskRunner::start(Task p_Task)
{
    abandon();
    auto run = std::make_shared<Run>();
    run->task = std::move(p_Task);
    m_Current = run;

    const std::shared_ptr<Mailbox> mailbox = m_Mailbox;
    ++mailbox->unfinished;
    ++unfinishedEverywhere;
    const std::shared_ptr<Gate> gate = m_Gate;
    const auto work = [run, mailbox, gate] {
        if (gate)
            gate->pass(run->cancel);
        QVariant result;
        if (!run->cancel.load())
            result = run->task(&run->cancel);
        // Whatever the task holds is released here, off the GUI thread.
        run->task = nullptr;
        {
            QMutexLocker locker(&run->mutex);
            run->result = result;
            run->done = true;
            run->ended.wakeAll();
        }
        {
            QMutexLocker locker(&mailbox->mutex);
            if (mailbox->receiver)
                QMetaObject::invokeMethod(mailbox->receiver, "collect", Qt::QueuedConnection);
        }
        --mailbox->unfinished;
        --unfinishedEverywhere;
    };
    // Where the system starts no thread at all, the task runs here: late, but answered.
    if (!SearchThreads::post(work, SearchThreads::Cancel(run, &run->cancel)))
        work();

    bool done = false;
    {
        QMutexLocker locker(&run->mutex);
        const QDeadlineTimer deadline(m_BudgetMs);
        while (!run->done && run->ended.wait(&run->mutex, deadline)) {
        }
        done = run->done;
    }
    if (done)
        deliver();
    else
        setRunning(true);
}

int TaskRunner::unfinishedTasks() const
{
    return m_Mailbox->unfinished.load();
}

int TaskRunner::unfinishedTasksOfAllRunners()
{
    return unfinishedEverywhere.load();
}

void TaskRunner::cancel()
{
    abandon();
    setRunning(false);
}

void TaskRunner::hold()
{
    if (!m_Gate)
        m_Gate = std::make_shared<Gate>();
}

void TaskRunner::release()
{
    if (!m_Gate)
        return;
    QMutexLocker locker(&m_Gate->mutex);
    m_Gate->open = true;
    m_Gate->opened.wakeAll();
    locker.unlock();
    m_Gate.reset();
}

void TaskRunner::abandon()
{
    if (!m_Current)
        return;
    m_Current->cancel.store(true);
    m_Current.reset();
}

// Reports of earlier tasks, and of one already delivered within its budget, find nothing to do.
void TaskRunner::collect()
{
    if (!m_Current)
        return;
    bool done = false;
    {
        QMutexLocker locker(&m_Current->mutex);
        done = m_Current->done;
    }
    if (done)
        deliver();
}

void TaskRunner::deliver()
{
    const std::shared_ptr<Run> run = std::move(m_Current);
    m_Current.reset();
    QVariant result;
    {
        QMutexLocker locker(&run->mutex);
        result = run->result;
    }
    setRunning(false);
    emit finished(result);
}

void TaskRunner::setRunning(bool p_Running)
{
    if (m_Running == p_Running)
        return;
    m_Running = p_Running;
    emit runningChanged(p_Running);
}
