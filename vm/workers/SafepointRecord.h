#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace vexcore {

class SafepointManager;

// What one thread publishes to its group's safepoint manager while it runs script code: whether it is
// running or blocked (its stack quiet and scannable from stackTop), and the word through which the
// manager asks it to stop at its next poll. A thread reaches its innermost record through current();
// threads outside every safepoint scope have none.
struct SafepointRecord {
    static constexpr int32_t kRunning = 0;
    static constexpr int32_t kBlocked = 1;
    // The request word's value that asks the thread to poll (the VM's safepoint-poll interrupt reason).
    static constexpr int32_t kPollRequested = 3;

    SafepointRecord() = default;
    SafepointRecord(const SafepointRecord&) = delete;
    SafepointRecord& operator=(const SafepointRecord&) = delete;

    [[nodiscard]] static SafepointRecord* current();
    static void setCurrent(SafepointRecord* record);

    [[nodiscard]] bool isBlocked() const { return state.load(std::memory_order_acquire) == kBlocked; }
    [[nodiscard]] bool isPollRequested() const {
        return requestWord->load(std::memory_order_acquire) == kPollRequested;
    }

    std::atomic<int32_t> state{kRunning};
    // While blocked: an address below the registers the thread saved, so that its stack from here up
    // holds every pointer it uses.
    std::atomic<void*> stackTop{nullptr};
    // The word the manager sets to kPollRequested: the record's own word unless the owner gave another
    // (a word of its VM's interrupt state).
    std::atomic<int32_t> ownRequestWord{0};
    std::atomic<int32_t>* requestWord = &ownRequestWord;
    SafepointManager* manager = nullptr;
    // The record the same thread entered before this one (it counts as blocked meanwhile).
    SafepointRecord* outer = nullptr;
    pthread_t owner{};
};

}  // namespace vexcore
