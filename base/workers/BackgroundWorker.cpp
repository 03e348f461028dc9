#include "base/workers/BackgroundWorker.h"

#include "base/workers/BackgroundThreadManager.h"

namespace lumio {

namespace {

constexpr const char* kThreadName = "BackgroundThread";
constexpr int32_t kThreadKind = 0;
constexpr uint32_t kDonePollMillis = 100;
constexpr uint32_t kAlivePollMillis = 10;
constexpr uint32_t kStopTimeoutMillis = 2000;

}  // namespace

BackgroundWorker::BackgroundWorker(const BackgroundThreadManager& pool) : pool_(pool), thread_(kThreadKind) {
    if (!thread_.start(&BackgroundWorker::threadEntry, this, 0, kThreadName, 0, nullptr)) return;
    // The body announces itself on doneEvent; a body the heap refused ends without doing so.
    while (!alive_ && thread_.isRunning()) static_cast<void>(doneEvent_.wait(kAlivePollMillis));
}

BackgroundWorker::~BackgroundWorker() {
    // Wake a thread that waits for a job so that it sees the stop.
    stopping_ = true;
    startEvent_.signal();
    static_cast<void>(thread_.stop(kStopTimeoutMillis));
}

bool BackgroundWorker::tryReserve() {
    if (!alive_ || busy_ || !available_) return false;
    busy_ = true;
    available_ = false;
    return true;
}

void BackgroundWorker::start(BackgroundJobKind kind, void* jobData) {
    // The job's record is written before the thread is woken; the event orders it for the worker.
    // doneEvent is not reset here (that would race with the worker's last signal): a stale signal only
    // makes waitUntilDone look at busy once more.
    jobKind_ = kind;
    jobData_ = jobData;
    startEvent_.signal();
}

void BackgroundWorker::waitUntilDone() {
    while (alive_ && busy_) static_cast<void>(doneEvent_.wait(kDonePollMillis));
    available_ = true;
}

void BackgroundWorker::threadEntry(void* worker) { static_cast<BackgroundWorker*>(worker)->runJobs(); }

void BackgroundWorker::runJobs() {
    if (thread_.isStopRequested()) return;
    alive_ = true;
    doneEvent_.signal();
    while (!stopping_) {
        static_cast<void>(startEvent_.wait(platform::PlatformEvent::kWaitForever));
        busy_ = true;
        if (!stopping_) pool_.runJob(jobKind_, jobData_);
        busy_ = false;
        doneEvent_.signal();
        if (thread_.isStopRequested()) break;
    }
    alive_ = false;
    // A caller waiting for this worker sees the thread gone.
    doneEvent_.signal();
}

}  // namespace lumio
