#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace lumio {

// The threads URL streams fetch and read on. A job goes to a thread waiting for work, or to a new one
// when every thread is busy, so loads never wait for each other; starting a thread costs far more than
// waking one, and it is the larger part of a load's time to its first byte. A thread that finishes a
// job waits for the next, unless enough threads already wait: then it ends and is let go. At the
// process's end the waiting threads are joined and the jobs still queued stay behind; a thread still busy
// then ends after its job (each job watches its stream's cancel flag).
class URLStreamThreads {
public:
    // Threads kept waiting for work; more may run while loads are in flight.
    static constexpr int kKeptWaiting = 4;

    // Makes sure a thread is free for the next job, so that starting one overlaps the time until the
    // job comes.
    static void prepare();
    // Runs job on one of the process's threads; false when the thread it needed failed to start (the
    // job is dropped).
    [[nodiscard]] static bool run(std::function<void()> job);

    // A set of such threads: the process has one; tests make their own.
    class Pool {
    public:
        // Starts a thread that runs body.
        using Starter = std::function<std::thread(std::function<void()> body)>;

        explicit Pool(Starter starter = startThread);
        ~Pool();
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        // Queues job, when there is one, and starts a thread when fewer are free than jobs wait (or, for
        // none, when no thread is free). False when that thread failed to start: the job is dropped.
        bool add(std::optional<std::function<void()>> job);
        // The threads the pool holds: those running a job or waiting for one.
        [[nodiscard]] std::size_t threads() const;

    private:
        struct State;
        static std::thread startThread(std::function<void()> body);

        std::shared_ptr<State> state_;
        Starter starter_;
    };
};

}  // namespace lumio
