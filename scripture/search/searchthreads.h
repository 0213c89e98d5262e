#ifndef SEARCHTHREADS_H
#define SEARCHTHREADS_H

#include <atomic>
#include <functional>
#include <memory>

// The threads every search runs on: one bounded set for the whole process, each thread with the
// stack the deepest pattern allowed needs. However many searches are started, cancelled or still
// ending, no more threads than limit() ever live, so their stacks never outgrow the address
// space. A thread the system cannot start is no failure: the work waits for a thread that runs,
// or, where none does, the caller is told and answers on its own.
//
// The threads are never waited for without a bound: at the end of the process the work still
// queued or running is cancelled, and the process ends after a short grace whatever it does.
class SearchThreads
{
public:
    // The stack a thread needs to read, compile or search the deepest pattern allowed, also
    // with the sanitizers' larger frames. Only the pages used are ever touched.
    static constexpr unsigned Stack = 64u << 20;

    // Raised to ask the work to stop; the work reads it, the pool raises it at the end.
    using Cancel = std::shared_ptr<std::atomic<bool>>;

    // One piece of work handed to a thread.
    class Job
    {
    public:
        // Until the work has ended.
        void join();
        bool isDone();

        struct State; // shared with the thread

    private:
        friend class SearchThreads;
        explicit Job(std::shared_ptr<State> p_State) : m_State(std::move(p_State)) {}
        std::shared_ptr<State> m_State;
    };

    // Queues p_Work for the next free thread, starting one when fewer than limit() live. Null
    // when no thread lives and none can be started: then nothing is queued.
    static std::unique_ptr<Job> post(std::function<void()> p_Work, Cancel p_Cancel = nullptr);
    // Runs p_Work at once on a thread that is free now or can be started now; null when there
    // is none, and then the caller does the work itself.
    static std::unique_ptr<Job> startNow(std::function<void()> p_Work);

    // Whether the calling thread is one of these, with their stack.
    static bool isSearchThread();
    // The most threads that ever live at once.
    static int limit();
    // Threads alive now, idle ones included.
    static int liveThreads();
    // The most that were ever alive at once.
    static int mostLiveThreads();
};

#endif // SEARCHTHREADS_H
