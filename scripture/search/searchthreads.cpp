#include "searchthreads.h"

#include <QThread>

#ifdef Q_OS_UNIX
#include <pthread.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct SearchThreads::Job::State
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

namespace {

// An idle thread ends after this long without work, giving back what its stack touched.
constexpr auto IdleExpiry = std::chrono::seconds(30);
// At the end of the process, how long cancelled work may take to stop before the process ends
// regardless.
constexpr auto ExitGrace = std::chrono::milliseconds(300);

thread_local bool onSearchThread = false;

struct Task
{
    std::function<void()> work;
    SearchThreads::Cancel cancel;
    std::shared_ptr<SearchThreads::Job::State> state;
};

class Pool
{
public:
    Pool() : m_Limit(std::max(4, std::min(QThread::idealThreadCount(), 6) + 2)) {}

    int limit() const { return m_Limit; }

    int live()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Live;
    }

    int mostLive()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        return m_MostLive;
    }

    // p_Now: only a thread that takes the task at once will do.
    std::shared_ptr<SearchThreads::Job::State> add(Task p_Task, bool p_Now)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Closing)
            return nullptr;
        reapEnded();
        const bool idleFree = m_Idle > int(m_Queue.size());
        if (!idleFree && (m_Live >= m_Limit || !startThread())) {
            if (p_Now || m_Live == 0)
                return nullptr;
        }
        p_Task.state = std::make_shared<SearchThreads::Job::State>();
        std::shared_ptr<SearchThreads::Job::State> state = p_Task.state;
        m_Queue.push_back(std::move(p_Task));
        if (m_Idle > 0)
            m_Wake.notify_one();
        return state;
    }

    // Cancels what is left and gives it a moment to stop.
    void close()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Closing = true;
        for (const Task &task : m_Queue)
            raise(task.cancel);
        for (const SearchThreads::Cancel &cancel : m_Running)
            raise(cancel);
        // Idle threads sleep on: waking them now would end them among the statics going away.
        m_Quiet.wait_for(lock, ExitGrace, [this] { return m_Busy == 0 && m_Queue.empty(); });
    }

private:
    static void raise(const SearchThreads::Cancel &p_Cancel)
    {
        if (p_Cancel)
            p_Cancel->store(true);
    }

    // Called with the mutex held; false when the system cannot start another thread.
    bool startThread()
    {
        QThread *thread = QThread::create([this] { serve(); });
        thread->setStackSize(SearchThreads::Stack);
        thread->start();
        // A thread that runs cannot finish before it has had the mutex held here; one that
        // could not be created is not running.
        if (!thread->isRunning()) {
            delete thread;
            return false;
        }
        ++m_Live;
        m_MostLive = std::max(m_MostLive, m_Live);
        return true;
    }

    // Threads that expired have left serve(); their objects go here, under the mutex.
    void reapEnded()
    {
        for (QThread *thread : m_Ended) {
            thread->wait();
            delete thread;
        }
        m_Ended.clear();
    }

    void serve()
    {
        onSearchThread = true;
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            ++m_Idle;
            const bool hasWork =
                m_Wake.wait_for(lock, IdleExpiry, [this] { return !m_Queue.empty(); });
            --m_Idle;
            if (!hasWork) {
                --m_Live;
                m_Ended.push_back(QThread::currentThread());
                return;
            }
            Task task = std::move(m_Queue.front());
            m_Queue.pop_front();
            ++m_Busy;
            m_Running.push_back(task.cancel);
            lock.unlock();
            run(task);
            lock.lock();
            m_Running.erase(std::find(m_Running.begin(), m_Running.end(), task.cancel));
            --m_Busy;
            if (m_Closing && m_Busy == 0 && m_Queue.empty())
                m_Quiet.notify_all();
        }
    }

    static void run(Task &p_Task)
    {
        p_Task.work();
        // What the work held is released here, on this thread.
        p_Task.work = nullptr;
        const std::lock_guard<std::mutex> lock(p_Task.state->mutex);
        p_Task.state->done = true;
        p_Task.state->ended.notify_all();
    }

    const int m_Limit;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Quiet;
    std::deque<Task> m_Queue;
    std::vector<SearchThreads::Cancel> m_Running;
    std::vector<QThread *> m_Ended;
    int m_Live = 0;
    int m_MostLive = 0;
    int m_Idle = 0;
    int m_Busy = 0;
    bool m_Closing = false;
};

// Made on first use and never destroyed: a thread may still be inside a search when the
// process ends, and a pool destroyed under it would be worse than a pool left.
Pool *instance = nullptr;

#ifdef Q_OS_UNIX
// A child made by fork() has none of the threads, and the pool's lock may have been held by one
// of them: it starts with a pool of its own. The old one is left, as it is at the end.
void poolAfterFork()
{
    instance = new Pool;
}
#endif

Pool &pool()
{
    static const bool made = [] {
        instance = new Pool;
#ifdef Q_OS_UNIX
        pthread_atfork(nullptr, nullptr, poolAfterFork);
#endif
        return true;
    }();
    Q_UNUSED(made);
    // Destroyed at the end of the process, before the statics made before the first search.
    static const struct Closer
    {
        ~Closer() { instance->close(); }
    } closer;
    return *instance;
}

} // namespace

void SearchThreads::Job::join()
{
    std::unique_lock<std::mutex> lock(m_State->mutex);
    m_State->ended.wait(lock, [this] { return m_State->done; });
}

bool SearchThreads::Job::isDone()
{
    const std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->done;
}

std::unique_ptr<SearchThreads::Job> SearchThreads::post(std::function<void()> p_Work,
                                                        Cancel p_Cancel)
{
    std::shared_ptr<Job::State> state =
        pool().add({std::move(p_Work), std::move(p_Cancel), {}}, false);
    return state ? std::unique_ptr<Job>(new Job(std::move(state))) : nullptr;
}

std::unique_ptr<SearchThreads::Job> SearchThreads::startNow(std::function<void()> p_Work)
{
    std::shared_ptr<Job::State> state = pool().add({std::move(p_Work), nullptr, {}}, true);
    return state ? std::unique_ptr<Job>(new Job(std::move(state))) : nullptr;
}

bool SearchThreads::isSearchThread()
{
    return onSearchThread;
}

int SearchThreads::limit()
{
    return pool().limit();
}

int SearchThreads::liveThreads()
{
    return pool().live();
}

int SearchThreads::mostLiveThreads()
{
    return pool().mostLive();
}
