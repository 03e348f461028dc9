#include "api/net/URLStreamThreads.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/os/TlsClientContext.h"

namespace lumio {

// What the threads share. A thread holds it as long as it runs, so a thread still busy when the process
// ends (and the pool goes) never touches freed state.
struct URLStreamThreads::Pool::State {
    struct Worker {
        std::thread thread;
        // Running a job, or not yet started.
        bool busy = true;
    };

    // The loop of the thread self.
    void serve(std::list<Worker>::iterator self);

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::list<Worker> workers;
    // Threads running no job, each about to take one or waiting for one.
    int free = 0;
    bool stopping = false;
};

void URLStreamThreads::Pool::State::serve(std::list<Worker>::iterator self) {
    std::unique_lock hold(lock);
    for (;;) {
        self->busy = false;
        wake.wait(hold, [this] { return !jobs.empty() || stopping; });
        // Jobs still queued at the end stay behind: a load not yet begun never holds up the exit.
        if (stopping) return;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        --free;
        self->busy = true;
        hold.unlock();
        job();
        job = nullptr;
        hold.lock();
        // Busy when the pool ended, so already let go.
        if (stopping) return;
        if (free >= URLStreamThreads::kKeptWaiting) {
            // Enough threads wait: this one is let go now, so that its stack goes as it ends, and it
            // keeps the state until it has returned.
            self->thread.detach();
            workers.erase(self);
            return;
        }
        ++free;
    }
}

URLStreamThreads::Pool::Pool(Starter starter) : state_(std::make_shared<State>()), starter_(std::move(starter)) {}

URLStreamThreads::Pool::~Pool() {
    std::vector<std::thread> joined;
    {
        std::lock_guard hold(state_->lock);
        state_->stopping = true;
        for (State::Worker& worker : state_->workers) {
            if (worker.busy) {
                worker.thread.detach();
            } else {
                joined.push_back(std::move(worker.thread));
            }
        }
    }
    state_->wake.notify_all();
    for (std::thread& thread : joined) thread.join();
}

bool URLStreamThreads::Pool::add(std::optional<std::function<void()>> job) {
    {
        std::lock_guard hold(state_->lock);
        if (job) state_->jobs.push_back(std::move(*job));
        if (static_cast<int>(state_->jobs.size()) >= state_->free + (job ? 1 : 0) && !state_->stopping) {
            auto self = state_->workers.emplace(state_->workers.end());
            try {
                self->thread = starter_([state = state_, self] { state->serve(self); });
            } catch (const std::system_error&) {
                // No thread for the job: it goes, and the pool stays as it was before it came.
                state_->workers.erase(self);
                if (job) state_->jobs.pop_back();
                return false;
            }
            ++state_->free;
        }
    }
    if (job) state_->wake.notify_one();
    return true;
}

std::size_t URLStreamThreads::Pool::threads() const {
    std::lock_guard hold(state_->lock);
    return state_->workers.size();
}

std::thread URLStreamThreads::Pool::startThread(std::function<void()> body) { return std::thread(std::move(body)); }

namespace {

URLStreamThreads::Pool& pool() {
    // Before the pool, so that the pool goes first at exit (see prepareTlsLibrary).
    static const bool tlsPrepared = platform::prepareTlsLibrary();
    (void)tlsPrepared;
    static URLStreamThreads::Pool threads;
    return threads;
}

}  // namespace

// A thread that fails to start here is tried again by the next job.
void URLStreamThreads::prepare() { pool().add(std::nullopt); }

bool URLStreamThreads::run(std::function<void()> job) { return pool().add(std::move(job)); }

}  // namespace lumio
