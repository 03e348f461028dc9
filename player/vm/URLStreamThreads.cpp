#include "player/vm/URLStreamThreads.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lumio {

namespace {

// What the threads share. A thread holds it as long as it runs, so a thread still busy when the process
// ends (and the pool goes) never touches freed state.
struct ThreadsState {
    struct Worker {
        std::thread thread;
        // Running a job, or not yet started.
        bool busy = true;
        bool ended = false;
    };

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::list<Worker> workers;
    // Threads running no job, each about to take one or waiting for one.
    int free = 0;
    bool stopping = false;
};

void serve(const std::shared_ptr<ThreadsState>& state, std::list<ThreadsState::Worker>::iterator self) {
    std::unique_lock hold(state->lock);
    for (;;) {
        self->busy = false;
        state->wake.wait(hold, [&state] { return !state->jobs.empty() || state->stopping; });
        if (state->jobs.empty()) break;
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        --state->free;
        self->busy = true;
        hold.unlock();
        job();
        job = nullptr;
        hold.lock();
        if (state->free >= URLStreamThreads::kKeptWaiting) break;
        ++state->free;
    }
    // Joined by the next run or at the end; nothing of the thread runs after this but its return.
    self->ended = true;
}

class ThreadsPool {
public:
    ~ThreadsPool() {
        std::vector<std::thread> joined;
        {
            std::lock_guard hold(state_->lock);
            state_->stopping = true;
            for (ThreadsState::Worker& worker : state_->workers) {
                if (worker.busy && !worker.ended) {
                    worker.thread.detach();
                } else {
                    joined.push_back(std::move(worker.thread));
                }
            }
        }
        state_->wake.notify_all();
        for (std::thread& thread : joined) thread.join();
    }

    // Queues job, when there is one, and starts a thread when fewer are free than jobs wait (or, for
    // none, when no thread is free).
    void add(std::optional<std::function<void()>> job) {
        std::vector<std::thread> ended;
        {
            std::lock_guard hold(state_->lock);
            for (auto worker = state_->workers.begin(); worker != state_->workers.end();) {
                if (!worker->ended) {
                    ++worker;
                    continue;
                }
                ended.push_back(std::move(worker->thread));
                worker = state_->workers.erase(worker);
            }
            if (job) state_->jobs.push_back(std::move(*job));
            if (static_cast<int>(state_->jobs.size()) >= state_->free + (job ? 1 : 0) && !state_->stopping) {
                ++state_->free;
                auto self = state_->workers.emplace(state_->workers.end());
                self->thread = std::thread(serve, state_, self);
            }
        }
        if (job) state_->wake.notify_one();
        for (std::thread& thread : ended) thread.join();
    }

private:
    std::shared_ptr<ThreadsState> state_ = std::make_shared<ThreadsState>();
};

ThreadsPool& pool() {
    static ThreadsPool threads;
    return threads;
}

}  // namespace

void URLStreamThreads::prepare() { pool().add(std::nullopt); }

void URLStreamThreads::run(std::function<void()> job) { pool().add(std::move(job)); }

}  // namespace lumio
