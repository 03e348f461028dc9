#include "vm/workers/WorkerThread.h"

#include "platform/os/ThreadPrimitives.h"
#include "vm/workers/SafepointBlocking.h"
#include "vm/workers/WorkerContext.h"

#include <cstdio>

namespace vexcore {

namespace {

std::atomic<int32_t> threadCounter{0};

}  // namespace

WorkerThread::WorkerThread(WorkerContext& context) : context_(context) {
    std::snprintf(name_, sizeof name_, "Thread-%d", threadCounter.fetch_add(1, std::memory_order_relaxed) + 1);
}

WorkerThread::~WorkerThread() {
    if (!started_ || joined_) return;
    if (isCurrentThread()) {
        // The body is still on this very stack: it finishes detached, touching nothing of this object.
        pthread_detach(handle_);
        return;
    }
    join();
}

bool WorkerThread::start() {
    if (started_) return false;
    platform::ThreadAttributes attributes;
    if (!platform::threadAttributesInit(attributes)) return false;
    bool created = platform::threadAttributesSetStackSize(attributes, kStackBytes) &&
                   platform::threadCreate(handle_, &attributes, body, this);
    pthread_attr_destroy(&attributes);
    started_ = created;
    return created;
}

void* WorkerThread::body(void* argument) {
    auto* thread = static_cast<WorkerThread*>(argument);
    pthread_setname_np(pthread_self(), thread->name_);
    // The object stays alive until this body has been joined, so the context reference is safe to use.
    thread->context_.run();
    return nullptr;
}

void WorkerThread::join() {
    if (!started_ || joined_ || isCurrentThread()) return;
    runSafepointAware([this] { pthread_join(handle_, nullptr); });
    joined_ = true;
}

bool WorkerThread::isCurrentThread() const { return started_ && pthread_equal(handle_, pthread_self()); }

}  // namespace vexcore
