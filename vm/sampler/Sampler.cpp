/*
 * Collects profiling records in one malloc'd buffer that is filled front to back at position_ and
 * read back by readSample and frameAt. Stack samples come from takeDueSamples at safe points,
 * while allocation, type and release reports append or patch records. Side maps lead from an
 * object's address to its id and to its object word in the buffer, so they must be emptied
 * whenever the buffer is cleared or freed. Each writer asks hasRoomFor first, and that call can
 * itself stop sampling and free the buffer.
 */
#include "vm/sampler/Sampler.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/gc/GC.h"
#include "vm/core/CallFrame.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/sampler/SampleTimer.h"
#include "vm/sampler/SamplerClients.h"

namespace vexcore {

namespace {

// Both the timer's interval and the divisor that turns elapsed time into ticks, so the two stay in
// step.
constexpr int32_t kTickMicros = 1000;
// Header and the largest fixed part of a record; frames come on top.
constexpr std::size_t kRecordReserve = 80;

// Copies the word out with memcpy, which needs no aligned or typed pointer, and advances the
// caller's cursor; the order of the calls is therefore the record layout.
uint64_t readU64(const uint8_t*& cursor) {
    uint64_t value;
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return value;
}

uint32_t readU32(const uint8_t*& cursor) {
    uint32_t value;
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return value;
}

// Rounds up to a multiple of 8: 0x1005 becomes 0x1008, and 0x1008 stays.
const uint8_t* alignUp(const uint8_t* cursor) {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(cursor) + 7) & ~uintptr_t{7});
}

}  // namespace

Sampler::Sampler(VmCore& core, std::size_t bufferBytes)
    : core_(core),
      requestedBytes_(bufferBytes),
      fakeNames_(core.gc()),
      sweepObserver_(core.gc(), *this) {
    if (core.executionObserver() == nullptr) core.setExecutionObserver(this);
}

Sampler::~Sampler() {
    // Each observer slot is cleared only while it still holds this sampler, so another observer
    // set there is left alone.
    if (core_.executionObserver() == this) core_.setExecutionObserver(nullptr);
    // A collector destroyed first has detached the sweep observer.
    if (pelgc::GC* gc = sweepObserver_.gc(); gc != nullptr && gc->objectObserver() == this) {
        gc->setObjectObserver(nullptr);
    }
    // The timer thread writes to sampleDue_, which is declared after timer_ and so destroyed
    // before it. The thread has to be joined here, while the flag still exists.
    timer_.reset();
    releaseBuffer();
}

uint64_t Sampler::nowMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

void Sampler::setEnabled(bool enabled) {
    enabled_ = enabled;
    // watchesCalls depends on enabled_, so the core has to ask it again.
    core_.updateCallObserver();
}

bool Sampler::watchesCalls() const { return enabled_ && (buffer_ != nullptr || interfaceUsed_); }

void Sampler::onBlockParsed(PoolObject& pool) {
    // interfaceUsed_ never goes back to false, so later blocks need no look.
    if (interfaceUsed_ || !usesSamplerInterface(core_, pool)) return;
    interfaceUsed_ = true;
    core_.updateCallObserver();
}

void Sampler::startSampling() {
    if (!enabled_ || sampling_) return;
    // A buffer kept by a pause is used again with its samples. Otherwise the default request tries
    // 256 MB, 128 MB and so on down to 1 MB; a request below kSmallestBuffer makes no try and ends
    // in the disabled state.
    if (buffer_ == nullptr) {
        // The largest buffer the system gives, down to the smallest useful one.
        for (std::size_t bytes = requestedBytes_; bytes >= kSmallestBuffer && buffer_ == nullptr; bytes /= 2) {
            buffer_ = static_cast<uint8_t*>(std::malloc(bytes));
            bufferBytes_ = buffer_ != nullptr ? bytes : 0;
        }
        if (buffer_ == nullptr) {
            setEnabled(false);
            return;
        }
        position_ = buffer_;
        lastAllocation_ = nullptr;
        core_.updateCallObserver();
    }
    sampling_ = true;
    watchObjects();
    // Restarts the tick count, so time spent idle or paused yields no samples.
    lastSampleTime_ = nowMicros();
    if (timer_ == nullptr) timer_ = std::make_unique<SampleTimer>(kTickMicros, sampleDue_);
}

void Sampler::stopSampling() {
    if (!enabled_) return;
    timer_.reset();
    releaseBuffer();
    sampling_ = false;
    lastSampleTime_ = 0;
    // Comes after the buffer is gone, because watchObjects looks at buffer_. The collector is then
    // observed only while objectIds_ still has entries.
    watchObjects();
}

void Sampler::watchObjects() {
    pelgc::GC* gc = sweepObserver_.gc();
    if (gc == nullptr) return;
    const bool watch = buffer_ != nullptr || !objectIds_.empty();
    if (watch && gc->objectObserver() == nullptr) {
        gc->setObjectObserver(this);
    } else if (!watch && gc->objectObserver() == this) {
        gc->setObjectObserver(nullptr);
    }
}

void Sampler::pauseSampling() {
    // The timer goes on raising the flag and takeDueSamples leaves it raised, so the first safe
    // point after a resume with a frame on the stack is already due.
    if (enabled_ && sampling_) sampling_ = false;
}

void Sampler::clearSamples() {
    position_ = buffer_;
    lastAllocation_ = nullptr;
    // These maps point into bytes that will be overwritten. objectIds_ holds no buffer pointers
    // and stays, so that later releases are still recognised.
    objectRecords_.clear();
    newObjectsById_.clear();
    sampleCount_ = 0;
    // Ticks are counted from now: a last time of 0 would make the next due tick write one sample per
    // millisecond since the clock's origin and fill the buffer.
    lastSampleTime_ = nowMicros();
    ++generation_;
}

void Sampler::releaseBuffer() {
    std::free(buffer_);
    buffer_ = nullptr;
    // Must follow the clearing of buffer_, which watchesCalls reads.
    core_.updateCallObserver();
    position_ = nullptr;
    lastAllocation_ = nullptr;
    bufferBytes_ = 0;
    sampleCount_ = 0;
    objectRecords_.clear();
    newObjectsById_.clear();
    ++generation_;
}

void Sampler::takeDueSamples() {
    if (!sampling_) return;
    const uint64_t now = nowMicros();
    if (sampleDue_.load(std::memory_order_relaxed) != 0 && core_.callStack().recordTop() != nullptr) {
        // One sample per whole millisecond since the last one (at least one), stamped 1 ms apart ending now.
        // After clearSamples there is no last one: counting from time 0 would fill the buffer, which
        // stops sampling and drops every sample.
        uint64_t ticks = lastSampleTime_ != 0 ? (now - lastSampleTime_) / kTickMicros : 1;
        if (ticks == 0) ticks = 1;
        // With the last time at 10,000 and now at 13,400, ticks is 3 and the samples are stamped
        // 11,400, 12,400 and 13,400, all with the present stack.
        for (uint64_t k = ticks; k >= 1; --k) {
            // A failed test has already freed the buffer, so the loop must end here.
            if (!hasRoomFor(stackDepth())) break;
            writeStackSample(now - (k - 1) * kTickMicros);
        }
    }
    sampleDue_.store(0, std::memory_order_relaxed);
    // Keeps the part of a millisecond not yet counted: in the example above 400 is carried over
    // and the last time becomes 13,000. This also runs when the call stack is empty, so those
    // ticks are dropped and not charged to later code.
    lastSampleTime_ = now - ((now - lastSampleTime_) % kTickMicros);
}

String* Sampler::fakeFunctionName(const char* name) {
    String* interned = core_.internConstantStringLatin1(name);
    (void)fakeNames_.indexOf(interned);
    if (sampleDue_.load(std::memory_order_relaxed) != 0) takeDueSamples();
    return interned;
}

int32_t Sampler::registerFakeName(const char* name) {
    if (!enabled_) return -1;
    return fakeNames_.indexOf(core_.internConstantStringLatin1(name));
}

String* Sampler::fakeNameAt(int32_t index) const { return fakeNames_.at(index); }

// Names are interned, so comparing pointers is enough. None is ever removed, which keeps an index
// valid: the third distinct name gets 2, and asking again gives 2.
int32_t Sampler::FakeNameList::indexOf(String* name) {
    auto [entry, added] = indexes_.try_emplace(name, static_cast<int32_t>(names_.size()));
    if (added) names_.push_back(name);
    return entry->second;
}

String* Sampler::FakeNameList::at(int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < names_.size() ? names_[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

bool Sampler::FakeNameList::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // The map's keys are these same pointers, so tracing the vector covers both. Samples hold the
    // names as plain addresses in malloc'd memory and rely on this root.
    for (String* name : names_) gc->traceObject(name);
    return false;
}

// Has to equal the number of records writeHeader walks, since readers skip depth times
// kFrameBytes.
uint32_t Sampler::stackDepth() const {
    const CallFrameRecord* top = core_.callStack().recordTop();
    return top != nullptr ? static_cast<uint32_t>(top->depth()) : 0;
}

bool Sampler::hasRoomFor(uint32_t depth) {
    if (buffer_ == nullptr) return false;
    // Ten frames ask for 320 + 80 = 400 bytes. The fixed part of an allocation record is 48 bytes,
    // so the reserve also covers the alignment.
    const std::size_t need = std::size_t{depth} * kFrameBytes + kRecordReserve;
    if (static_cast<std::size_t>(position_ - buffer_) + need <= bufferBytes_) return true;
    // A full buffer ends sampling; its samples go with it.
    stopSampling();
    return false;
}

void Sampler::writeU32(uint32_t value) {
    std::memcpy(position_, &value, sizeof value);
    position_ += sizeof value;
}

void Sampler::writeU64(uint64_t value) {
    std::memcpy(position_, &value, sizeof value);
    position_ += sizeof value;
}

void Sampler::align() { position_ = buffer_ + (alignUp(position_) - buffer_); }

void Sampler::writeHeader(uint64_t time, uint32_t code) {
    writeU64(time);
    writeU32(code);
    if (code == kDeletion) {
        // Fills the place of the depth, as a deletion has no frames.
        writeU32(0);
        return;
    }
    writeU32(stackDepth());
    for (const CallFrameRecord* record = core_.callStack().recordTop(); record != nullptr;
         record = record->previous()) {
        if (record->nativeId() != 0) {
            // The 1 tells frameAt that an identifier follows; other frames have a method address
            // or 0 here.
            writeU64(1);
            writeU32(static_cast<uint32_t>(record->line()));
            writeU32(0);
            writeU64(record->nativeId());
            writeU64(0);
        } else {
            writeU64(reinterpret_cast<uintptr_t>(record->method()));
            writeU32(static_cast<uint32_t>(record->line()));
            writeU32(0);
            writeU64(reinterpret_cast<uintptr_t>(record->fakeName()));
            writeU64(reinterpret_cast<uintptr_t>(record->file()));
        }
    }
}

void Sampler::writeStackSample(uint64_t time) {
    writeHeader(time, kStackSample);
    align();
    ++sampleCount_;
}

uint64_t Sampler::onAllocation(const void* item, std::size_t size) {
    // hasRoomFor comes last because it can end sampling, which must not happen for an allocation
    // that would not be recorded anyway.
    if (!enabled_ || !sampling_ || !recordInternalAllocations_ || !hasRoomFor(stackDepth())) return 0;
    lastAllocation_ = position_;
    const uint64_t id = nextId_++;
    writeHeader(nowMicros(), kAllocation);
    writeU64(id);
    writeU64(reinterpret_cast<uintptr_t>(item));
    writeU64(kUnknownType);
    writeU64(size);
    align();
    objectIds_[item] = id;
    ++sampleCount_;
    return id;
}

uint64_t Sampler::completeTypeWord(uint64_t typeWord) const {
    if (typeWord != kSampledStringType && typeWord != kSampledNamespaceType) return typeWord;
    const CallFrame* frame = core_.innermostFrame();
    const MethodEnv* env = frame != nullptr ? frame->methodEnv() : nullptr;
    // The type code fits into the low bits of the toplevel's address: 0x7000 with code 1 gives
    // 0x7001. Without running code the bare code is kept.
    return env != nullptr ? reinterpret_cast<uintptr_t>(env->toplevel()) | typeWord : typeWord;
}

// Turns the object's allocation record into a new-object record. Only the latest allocation record
// is considered, so an object reported after another allocation was recorded stays an untyped
// allocation.
void Sampler::onNewObject(const void* item, uint64_t typeWord) {
    if (!sampling_) return;
    typeWord = completeTypeWord(typeWord);
    // With internal allocations off the collector's report wrote nothing, so the allocation record
    // is made now, with the flag raised just long enough for onAllocation to accept it.
    if (!recordInternalAllocations_) {
        recordInternalAllocations_ = true;
        // The size is known when the object is the collector's latest allocation.
        const uint64_t id = onAllocation(item, item == lastAllocated_ ? lastAllocatedSize_ : 0);
        recordInternalAllocations_ = false;
        if (id == 0) return;
    }
    if (lastAllocation_ == nullptr) return;
    const uint8_t* cursor = lastAllocation_;
    const SampleRecord allocation = readSample(cursor);
    if (allocation.object != reinterpret_cast<uintptr_t>(item)) return;
    if (cursor == position_) {
        // The last record: rewritten in place with the current stack and the type.
        if (!hasRoomFor(stackDepth())) return;
        // The id is reused and sampleCount_ stays, because this record replaces the allocation.
        // The room test had to come first, as it may free the buffer that lastAllocation_ points
        // into.
        position_ = lastAllocation_;
        writeHeader(nowMicros(), kNewObject);
        writeU64(allocation.id);
        objectRecords_[item] = position_;
        newObjectsById_[allocation.id] = position_;
        writeU64(allocation.object);
        writeU64(typeWord);
        writeU64(allocation.size);
        align();
        return;
    }
    // Records came after it: only its code and type change, its stack stays.
    uint8_t* record = lastAllocation_;
    const uint32_t code = kNewObject;
    std::memcpy(record + sizeof(uint64_t), &code, sizeof code);
    // Skips time, code and depth (16 bytes), the frames and the id. With two frames the object
    // word is at 16 + 64 + 8 = 88 and the type word at 96.
    uint8_t* objectWord = record + 16 + std::size_t{allocation.depth} * kFrameBytes + sizeof(uint64_t);
    objectRecords_[item] = objectWord;
    newObjectsById_[allocation.id] = objectWord;
    std::memcpy(objectWord + sizeof(uint64_t), &typeWord, sizeof typeWord);
}

void Sampler::onMethodEntry(MethodEnv* env) {
    if (enabled_) env->debugEnter();
}

void Sampler::beforeSweep() {
    pelgc::GC& gc = *core_.gc();
    const uint8_t* cursor = buffer_;
    while (cursor != nullptr && cursor < position_) {
        const SampleRecord record = readSample(cursor);
        if (record.code != kNewObject) continue;
        // A dispatch table, or a toplevel tagged with a type code in its low bits.
        void* type = reinterpret_cast<void*>(static_cast<uintptr_t>(record.type & ~kSampledTypeCodeMask));
        // Only a word that is exactly the start of a collector object is kept alive.
        if (type != nullptr && gc.findBeginning(type, false) == type) gc.keepAliveForPresweep(type);
    }
    // Comes after the walk, since stopping frees the buffer being read.
    if (gc.isDestroying()) stopSampling();
}

void Sampler::onRelease(const void* item, std::size_t size) {
    if (objectIds_.empty()) return;
    auto known = objectIds_.find(item);
    if (known == objectIds_.end()) return;
    // Does not ask for sampling_, so deletions are recorded during a pause too. If the buffer is
    // full this call frees it and empties objectRecords_, which is why that map is searched only
    // afterwards; objectIds_ is untouched and known stays valid.
    if (buffer_ != nullptr && hasRoomFor(0)) {
        writeHeader(nowMicros(), kDeletion);
        writeU64(known->second);
        writeU64(size);
        align();
        ++sampleCount_;
    }
    if (auto record = objectRecords_.find(item); record != objectRecords_.end()) {
        // Zeroes the object word so that readers do not follow the address of a dead object. The
        // id entry stays, and the type can still be read.
        if (buffer_ != nullptr) std::memset(record->second, 0, sizeof(uint64_t));
        objectRecords_.erase(record);
    }
    objectIds_.erase(known);
    // The last sampled object may have been the only reason to go on observing the collector.
    if (objectIds_.empty()) watchObjects();
}

bool Sampler::newObjectWords(uint64_t id, NewObjectWords& words) const {
    auto found = newObjectsById_.find(id);
    if (found == newObjectsById_.end()) return false;
    // The stored pointer leads to the object word, and the type word follows it directly.
    const uint8_t* cursor = found->second;
    words.object = reinterpret_cast<const void*>(static_cast<uintptr_t>(readU64(cursor)));
    words.type = readU64(cursor);
    return true;
}

// Mirrors the writers field by field, including the final alignment, so repeated calls step from
// record to record. The frames are not copied: record.frames points into the buffer and is valid
// only until it is cleared or freed.
SampleRecord Sampler::readSample(const uint8_t*& cursor) {
    SampleRecord record;
    record.time = readU64(cursor);
    record.code = readU32(cursor);
    if (record.code == kDeletion) {
        (void)readU32(cursor);
        record.id = readU64(cursor);
        record.size = readU64(cursor);
        cursor = alignUp(cursor);
        return record;
    }
    record.depth = readU32(cursor);
    record.frames = cursor;
    cursor += std::size_t{record.depth} * kFrameBytes;
    if (record.code == kAllocation || record.code == kNewObject) {
        record.id = readU64(cursor);
        record.object = readU64(cursor);
        record.type = readU64(cursor);
        record.size = readU64(cursor);
    }
    cursor = alignUp(cursor);
    return record;
}

// The index must be below record.depth; it is not checked here. Fields that the frame's kind does
// not use stay 0.
SampleFrame Sampler::frameAt(const SampleRecord& record, uint32_t index) {
    const uint8_t* cursor = record.frames + std::size_t{index} * kFrameBytes;
    SampleFrame frame;
    const uint64_t first = readU64(cursor);
    frame.line = readU32(cursor);
    (void)readU32(cursor);
    if (first == 1) {
        frame.nativeId = readU64(cursor);
        return frame;
    }
    frame.method = first;
    frame.fakeName = readU64(cursor);
    frame.file = readU64(cursor);
    return frame;
}

}  // namespace vexcore
