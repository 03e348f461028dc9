#include "platform/system/TSafeThread.h"

#include "platform/gc/EnterFrame.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/ThreadList.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The longest name the system keeps for a thread (without the terminating NUL).
constexpr size_t kSystemThreadNameLength = 15;

void makeTimeCritical(ThreadHandle handle) {
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_max(SCHED_RR);
    if (int error = pthread_setschedparam(handle, SCHED_RR, &parameters); error != 0) {
        std::fprintf(stderr, "thread_policy_set: %s\n", std::strerror(error));
    }
}

}  // namespace

TSafeThread::TSafeThread(int32_t kind) : kind_(kind) {
    pthread_mutex_init(&suspendMutex_, nullptr);
    pthread_cond_init(&suspendCondition_, nullptr);
}

TSafeThread::~TSafeThread() {
    (void)stop(2000);
    // A body that did not end in time still uses the record: wait for it, releasing it if it is suspended.
    if (CriticalSectionLock hold(lock_); bodyActive_) resume();
    (void)bodyEnded_.waitUntil([](bool ended) { return ended; });
    releaseEndedThread();
    pthread_cond_destroy(&suspendCondition_);
    pthread_mutex_destroy(&suspendMutex_);
}

bool TSafeThread::start(Entry entry, void* argument, int priority, const char* name, int /*reserved*/,
                        ThreadList* ownerList) {
    // The lock is held to the end, so a body that ends at once clears the running flag only after it is set.
    CriticalSectionLock hold(lock_);
    // One body per record. A pending stop means the previous body has not ended yet: no new thread, and
    // the record counts as not running.
    if (bodyActive_) {
        if (stopRequested_) running_ = false;
        return false;
    }
    releaseEndedThread();
    entry_ = entry;
    argument_ = argument;
    if (ownerList != nullptr) {
        ownerList_ = ownerList;
        ownerList->add(this);
    }
    std::strncpy(name_, name != nullptr ? name : "", kMaxNameLength);
    name_[kMaxNameLength] = '\0';

    // Cleared before the thread exists, so that its end cannot come first.
    bodyEnded_.publish(false);
    if (!threadCreate(handle_, nullptr, &TSafeThread::body, this)) {
        bodyEnded_.publish(true);
        running_ = false;
        takeOutOfOwnerList();
        return false;
    }
    hasHandle_ = true;
    if (priority == kPriorityTimeCritical) makeTimeCritical(handle_);
    running_ = true;
    bodyActive_ = true;
    return true;
}

void* TSafeThread::body(void* record) {
    auto* self = static_cast<TSafeThread*>(record);
    char systemName[kSystemThreadNameLength + 1] = {};
    std::memcpy(systemName, self->name_, std::min(std::strlen(self->name_), kSystemThreadNameLength));
    pthread_setname_np(pthread_self(), systemName);

    // However the body ends (the entry returned, the heap refused the entry, an abort landed, the thread was
    // cancelled), the record learns that its body is over. After this the body no longer touches the record.
    struct EndOfBody {
        TSafeThread* self;
        ~EndOfBody() {
            {
                CriticalSectionLock hold(self->lock_);
                self->takeOutOfOwnerList();
                self->running_ = false;
                self->stopRequested_ = false;
                self->bodyActive_ = false;
            }
            self->bodyEnded_.publish(true);
        }
    } endOfBody{self};

    self->runEntry();
    return nullptr;
}

void TSafeThread::runEntry() {
    Entry entry = entry_;
    void* argument = argument_;
    (void)pelgc::runInsideHeap([entry, argument] { entry(argument); });
}

void TSafeThread::releaseEndedThread() {
    if (!hasHandle_) return;
    hasHandle_ = false;
    // A record destroyed by its own body's thread cannot wait for that thread: it ends on its own.
    if (isCurrentThread(handle_)) {
        (void)threadDetach(handle_);
    } else {
        (void)threadJoin(handle_);
    }
}

void TSafeThread::takeOutOfOwnerList() {
    if (ownerList_ != nullptr) ownerList_->remove(this);
}

bool TSafeThread::stop(uint32_t timeoutMillis) {
    {
        CriticalSectionLock hold(lock_);
        if (!running_) return true;
        stopRequested_ = true;
    }
    // The body's end publishes, so the wait ends with it.
    (void)bodyEnded_.waitUntil([](bool ended) { return ended; }, timeoutMillis);
    return !isRunning();
}

bool TSafeThread::isRunning() {
    CriticalSectionLock hold(lock_);
    return running_;
}

bool TSafeThread::isStopRequested() {
    CriticalSectionLock hold(lock_);
    return stopRequested_;
}

void TSafeThread::markSuspend() {
    pthread_mutex_lock(&suspendMutex_);
    suspendRequested_ = 1;
    pthread_mutex_unlock(&suspendMutex_);
}

void TSafeThread::checkSuspend() {
    pthread_mutex_lock(&suspendMutex_);
    while (suspendRequested_ != 0) conditionWait(suspendCondition_, suspendMutex_);
    pthread_mutex_unlock(&suspendMutex_);
}

void TSafeThread::resume() {
    pthread_mutex_lock(&suspendMutex_);
    suspendRequested_ = 0;
    conditionSignal(suspendCondition_);
    pthread_mutex_unlock(&suspendMutex_);
}

void TSafeThread::cancel() {
    CriticalSectionLock hold(lock_);
    // The handle names a live thread only while the body runs.
    if (hasHandle_ && bodyActive_) pthread_cancel(handle_);
}

}  // namespace platform
