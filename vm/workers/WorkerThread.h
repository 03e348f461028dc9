#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace vexcore {

class WorkerContext;

// The thread of one worker: runs the context's run() on a joinable thread with a 2 MiB stack, named
// "Thread-<n>". The object never goes away while its thread's body still runs: destruction joins the
// thread first (or, on the thread itself, lets it finish detached).
class WorkerThread {
public:
    static constexpr size_t kStackBytes = 2 * 1024 * 1024;

    explicit WorkerThread(WorkerContext& context);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False when the thread was started before or the system refused it.
    [[nodiscard]] bool start();
    // Waits until the body has returned (at once when it never started or was joined already). A thread
    // taking part in safepoints counts as blocked meanwhile. Not for the thread itself.
    void join();
    [[nodiscard]] bool isCurrentThread() const;
    [[nodiscard]] const char* name() const { return name_; }

private:
    static void* body(void* argument);

    WorkerContext& context_;
    char name_[24] = {};
    pthread_t handle_{};
    bool started_ = false;
    bool joined_ = false;
};

}  // namespace vexcore
