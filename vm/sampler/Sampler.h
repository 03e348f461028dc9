#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gc/GCObjectObserver.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCRoot.h"
#include "vm/core/ExecutionObserver.h"

namespace vexcore {

class CallFrameRecord;
class MethodEnv;
class SampleTimer;
class String;
class VmCore;

// One record of the sample buffer as the reader sees it.
struct SampleRecord {
    uint32_t code = 0;
    uint64_t time = 0;      // microseconds of the monotonic clock
    uint32_t depth = 0;     // frames, top of the stack first (none for a deletion)
    const uint8_t* frames = nullptr;
    uint64_t id = 0;        // allocation, new-object and deletion records
    uint64_t object = 0;    // allocation and new-object records: the object's address, 0 once it died
    uint64_t type = 0;      // new-object records: what the creating constructor reported
    uint64_t size = 0;
};

// One frame of a sample: a method, a pseudo frame's name, or a native identifier.
struct SampleFrame {
    uint64_t nativeId = 0;  // non-zero: a frame reported by identifier
    uint64_t method = 0;    // MethodInfo address, 0 for a pseudo frame
    uint32_t line = 0;
    uint64_t fakeName = 0;  // String address of a pseudo frame's name
    uint64_t file = 0;      // String address of the debugger's file
};

// The VM's sampling profiler, one per core (the host makes it and hands it to the core). A timer thread
// raises a sample-due flag every millisecond; the VM thread, at its safe points (call-stack records
// linked and unlinked, pseudo-frame names made), turns due ticks into stack samples in one large buffer.
// It also records allocations, new objects and deletions that the allocators report.
//
// Buffer records, each at an 8-byte boundary, in the machine's byte order:
//   stack sample 0x55555555: u64 time, u32 code, u32 depth, depth x frame
//   allocation   0xEEEEEEEE: the same, then u64 id, u64 object, u64 type (3 until known), u64 size
//   new object   0xAAAAAAAA: the allocation layout with the type filled in
//   deletion     0xDDDDDDDD: u64 time, u32 code, 4 bytes padding, u64 id, u64 size
// A frame is 32 bytes, top of the stack first: {u64 1, u32 line, u32 0, u64 identifier, u64 0} for a
// native identifier, else {u64 method, u32 line, u32 0, u64 fake name, u64 file}.
//
// States: disabled -> enabled idle (no buffer) -> sampling (buffer, timer) <-> paused (buffer kept);
// stop returns to idle; a buffer that cannot be had at all disables the sampler for good. Everything but
// the due flag belongs to the VM thread.
//
// Made, it becomes the core's execution observer unless another (a debugger) is set; while it holds a
// buffer, or a sampled object's deletion is still to be recorded, it is the object observer of the
// core's collector unless another is set (at other times allocations take the collector's unobserved
// paths, and compiled code may keep instances that never escape off the heap); destroyed, it
// detaches itself from both.
// While enabled it watches calls (they link call-stack records, and it counts the entries of every
// method environment) only once asked: from the start of sampling while it holds a buffer, and for
// good once a block that uses its script interface is parsed. Until then a call costs the core's
// one test of its call observer.
class Sampler final : public ExecutionObserver, public pelgc::GCObjectObserver {
public:
    static constexpr uint32_t kStackSample = 0x55555555;
    static constexpr uint32_t kAllocation = 0xEEEEEEEE;
    static constexpr uint32_t kNewObject = 0xAAAAAAAA;
    static constexpr uint32_t kDeletion = 0xDDDDDDDD;
    static constexpr uint64_t kUnknownType = 3;
    static constexpr std::size_t kFrameBytes = 32;
    static constexpr std::size_t kLargestBuffer = std::size_t{256} << 20;
    static constexpr std::size_t kSmallestBuffer = std::size_t{1} << 20;

    // bufferBytes: the buffer to try first (halved on failure down to 1 MB).
    explicit Sampler(VmCore& core, std::size_t bufferBytes = kLargestBuffer);
    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isSampling() const { return sampling_; }

    void startSampling();
    // Releases the buffer with every sample and stops the timer.
    void stopSampling();
    // Keeps the buffer and the timer; start goes on where it left off.
    void pauseSampling();
    // Empties the buffer (in any state); later deletions of sampled objects are still recorded.
    void clearSamples();
    void sampleInternalAllocs(bool record) { recordInternalAllocations_ = record; }

    // Turns due ticks into stack samples (at most one per millisecond since the last one).
    void takeDueSamples();
    // A call-stack record is linked or unlinked: one word test unless a tick is due.
    void onSafePoint() override {
        if (sampleDue_.load(std::memory_order_relaxed) != 0) takeDueSamples();
    }
    // Raises the due flag as the timer does (for hosts and tests that drive the clock themselves).
    void raiseSampleDue() { sampleDue_.store(1, std::memory_order_relaxed); }

    // The interned name of a pseudo frame, kept for the samples that name it; a safe point.
    [[nodiscard]] String* fakeFunctionName(const char* name);
    // Adds a pseudo-frame name the host shows its own work under ("[render]") to the sampler's list,
    // once, and answers its index there; -1 while the sampler is disabled.
    int32_t registerFakeName(const char* name);
    // The registered name at index, or null.
    [[nodiscard]] String* fakeNameAt(int32_t index) const;

    // What the allocators report: an allocation (its id, 0 when nothing was written), the object's type
    // once its constructor knows it (a dispatch table, or the code of a string or a namespace, which is
    // recorded with the toplevel of the running code), and its release.
    uint64_t onAllocation(const void* item, std::size_t size);
    void onNewObject(const void* item, uint64_t typeWord) override;
    void onRelease(const void* item, std::size_t size);
    // The collector's reports.
    void onObjectAllocated(const void* item, std::size_t size) override {
        lastAllocated_ = item;
        lastAllocatedSize_ = size;
        (void)onAllocation(item, size);
    }
    void onObjectReleased(const void* item, std::size_t size) override { onRelease(item, size); }

    // Before the collector sweeps: the types that new-object samples name are kept alive, so that a
    // reader can still resolve them; a collector being torn down ends sampling.
    void beforeSweep();

    // Counts the entry in the block's per-method counters (MethodEnv::invocationCount).
    void onMethodEntry(MethodEnv* env) override;
    [[nodiscard]] bool watchesCalls() const override;
    // A block that uses the sampler's script interface has calls watched from now on.
    void onBlockParsed(PoolObject& pool) override;

    // The object and type words of the new-object record with that id, while the buffer holds it; the
    // object word is 0 once the object is gone.
    struct NewObjectWords {
        const void* object = nullptr;
        uint64_t type = 0;
    };
    [[nodiscard]] bool newObjectWords(uint64_t id, NewObjectWords& words) const;

    // The samples: the buffer's first record and the number of records.
    [[nodiscard]] const uint8_t* samplesStart() const { return buffer_; }
    [[nodiscard]] int32_t sampleCount() const { return sampleCount_; }
    // Grows by one with every clear and every release of the buffer: a reader that remembered it knows
    // whether its records are still there.
    [[nodiscard]] uint64_t bufferId() const { return generation_; }
    // Reads the record at cursor and moves cursor past it.
    static SampleRecord readSample(const uint8_t*& cursor);
    // Frame i (0 = top) of a record.
    [[nodiscard]] static SampleFrame frameAt(const SampleRecord& record, uint32_t index);

private:
    [[nodiscard]] static uint64_t nowMicros();
    // Becomes or stops being the collector's object observer as the buffer and the sampled objects
    // still alive ask.
    void watchObjects();
    [[nodiscard]] bool hasRoomFor(uint32_t depth);
    [[nodiscard]] uint32_t stackDepth() const;
    // Time, code, depth and frames; the position then at the next 8-byte boundary.
    void writeHeader(uint64_t time, uint32_t code);
    void writeStackSample(uint64_t time);
    void writeU32(uint32_t value);
    void writeU64(uint64_t value);
    void align();
    void releaseBuffer();

    // Calls beforeSweep at the start of every sweep of the core's collector.
    class SweepObserver final : public pelgc::GCObserver {
    public:
        SweepObserver(pelgc::GC* gc, Sampler& sampler) : pelgc::GCObserver(gc), sampler_(sampler) {}
        void presweep() override { sampler_.beforeSweep(); }

    private:
        Sampler& sampler_;
    };

    // The pseudo-frame names samples refer to, each once, kept alive by the root over them.
    class FakeNameList final : public pelgc::GCRoot {
    public:
        explicit FakeNameList(pelgc::GC* gc) : pelgc::GCRoot(gc, this, sizeof(*this), true) {}
        // The index of name, added when new.
        int32_t indexOf(String* name);
        [[nodiscard]] String* at(int32_t index) const;
        bool trace(pelgc::GC* gc, std::size_t cursor) override;

    private:
        std::vector<String*> names_;
        std::unordered_map<const String*, int32_t> indexes_;
    };
    // The toplevel of the running code with a string's or a namespace's type code; any other type
    // word as it is.
    [[nodiscard]] uint64_t completeTypeWord(uint64_t typeWord) const;

    VmCore& core_;
    std::size_t requestedBytes_;
    uint64_t nextId_ = 1;
    uint64_t generation_ = 0;
    uint8_t* buffer_ = nullptr;
    uint8_t* position_ = nullptr;
    uint8_t* lastAllocation_ = nullptr;
    uint64_t lastSampleTime_ = 0;
    std::unique_ptr<SampleTimer> timer_;
    std::unordered_map<const void*, uint64_t> objectIds_;
    std::unordered_map<const void*, uint8_t*> objectRecords_;
    // The collector's latest allocation: a constructor reports its object right after it.
    const void* lastAllocated_ = nullptr;
    std::size_t lastAllocatedSize_ = 0;
    // The object word of each new-object record in the buffer, by id.
    std::unordered_map<uint64_t, uint8_t*> newObjectsById_;
    FakeNameList fakeNames_;
    SweepObserver sweepObserver_;
    std::atomic<int32_t> sampleDue_{0};
    int32_t sampleCount_ = 0;
    std::size_t bufferBytes_ = 0;
    bool sampling_ = false;
    bool recordInternalAllocations_ = false;
    bool enabled_ = true;
    // A block that uses the script interface was parsed.
    bool interfaceUsed_ = false;
};

}  // namespace vexcore
