/*
 * Implements a growable byte array with a stream position, whose bytes may be its own, borrowed
 * until first written, or in a storage shared with other arrays. Operations that replace the bytes
 * run through runExclusive and open a ResizeScope; growth then passes from growTo through
 * reallocate to replaceWithCopy, which installs the new bytes. When the scope closes, commitResize
 * tells the domain memory subscribers, frees the old bytes and informs the observer. Code that
 * installs bytes must therefore have a scope open first. Owned bytes are reported to the collector
 * by capacity, added when installed and removed when freed.
 */
#include "vm/bytearray/ByteArray.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gc/GC.h"
#include "vm/bytearray/ByteArrayLimits.h"
#include "vm/bytearray/ByteArrayObserver.h"
#include "vm/bytearray/ByteBuffer.h"
#include "vm/bytearray/ByteBufferAllocator.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/core/VmCore.h"

namespace vexcore {

using namespace bytearraylimits;

// Snapshots the bytes on entry; on exit tells the subscribers and the observer what changed and
// frees private bytes that were replaced. Freeing waits until here so that a write whose source
// lies in the old bytes can still copy from them after the array has grown.
class ByteArray::ResizeScope {
public:
    explicit ResizeScope(ByteArray& array) : array_(array), before_(array.storage_->bytes()) {}
    // Runs on each way out of the scope. If growth failed before new bytes were installed, the
    // data pointer is unchanged and nothing is freed.
    ~ResizeScope() { array_.commitResize(before_); }
    // A copied scope would commit twice and release the same old bytes twice.
    ResizeScope(const ResizeScope&) = delete;
    ResizeScope& operator=(const ResizeScope&) = delete;

private:
    ByteArray& array_;
    // Held by value, so it still describes the old bytes after the storage has been given new
    // ones.
    const ByteArrayStorage::Bytes before_;
};

ByteArray::ByteArray(StreamHost& toplevel)
    : toplevel_(toplevel), gc_(*toplevel.core().gc()), subscribers_(&gc_), storage_(new ByteArrayStorage()) {
    // The other constructors delegate to this one, so the observer hears of an array that is still
    // empty; they fill it afterwards.
    if (ByteArrayObserver* observer = toplevel_.byteArrayObserver()) observer->created(*this);
}

ByteArray::ByteArray(StreamHost& toplevel, const ByteArray& other) : ByteArray(toplevel) {
    // Both arrays then hold one storage and see each other's changes. Nothing is added to the
    // external memory, as no bytes are allocated.
    if (other.shareable_) {
        storage_.assign(other.storage_.get());
        shareable_ = true;
        return;
    }
    ByteArrayStorage* copy = other.copyStorage();
    if (copy == nullptr) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    storage_.assign(copy);
    // copyStorage does not count what it allocates; the array that takes the copy does, here and
    // in the transfer constructor.
    gc().addExternalMemory(copy->capacity(), pelgc::GC::kExternalByteArrays);
}

ByteArray::ByteArray(StreamHost& toplevel, const ByteArrayTransfer& transfer) : ByteArray(toplevel) {
    // An empty transfer leaves the array with the fresh storage it was just given.
    if (transfer.storage.get() == nullptr) return;
    storage_.assign(transfer.storage.get());
    shareable_ = transfer.shared;
    if (!shareable_) gc().addExternalMemory(storage_->capacity(), pelgc::GC::kExternalByteArrays);
}

ByteArray::~ByteArray() {
    if (ByteArrayObserver* observer = toplevel_.byteArrayObserver()) observer->destroyed(*this);
    // A domain still using the bytes (collected together with this array) falls back to its own.
    for (uint32_t i = 0; i < subscribers_.length(); ++i) {
        // Takes out this array's own subscribers; those that other holders added to a shared
        // storage stay.
        storage_->removeSubscriber(*subscribers_.get(i));
        subscribers_.get(i)->domainMemoryReleased();
    }
    copyOnWriteOwner_ = nullptr;
    // Private bytes that no one else holds go now, uncounted; shared ones go with the last holder.
    if (!shareable_ && storage_->refCount() == 1) {
        const ByteArrayStorage::Bytes bytes = storage_->bytes();
        // The storage is emptied before the release, so it does not keep a pointer to freed
        // memory.
        storage_->install({});
        // Borrowed bytes belong to their owner and were not counted, so they are neither released
        // nor subtracted.
        if (!bytes.copyOnWrite && bytes.data != nullptr) {
            ByteBufferAllocator::release(bytes.data);
            gc().removeExternalMemory(bytes.capacity, pelgc::GC::kExternalByteArrays);
        }
    }
}

pelgc::GC& ByteArray::gc() const { return gc_; }

void ByteArray::throwError(StreamErrorKind kind, ErrorId id) { toplevel_.throwError(kind, id); }

// Replacing bytes frees the old ones, which another holder of a shared storage may be using, so
// such work runs as a safepoint task. With an unshared storage, or a host outside safepoints, it
// runs directly.
template <typename Work>
void ByteArray::runExclusive(Work&& work) {
    if (!isStorageShared() || !toplevel_.takesPartInSafepoints()) {
        work();
        return;
    }
    // The task lies on this stack and refers to work without copying it, so it must have finished
    // when runSafepointTask returns.
    struct Task final : SafepointTask {
        explicit Task(Work& work) : work_(work) {}
        void run() override { work_(); }
        Work& work_;
    };
    Task task(work);
    toplevel_.runSafepointTask(task);
}

// ---- Stream primitives ------------------------------------------------------------------------------

uint32_t ByteArray::available() const {
    const uint32_t length = this->length();
    // The position may lie beyond the length, where a plain subtraction would wrap: length 4 and
    // position 10 give 0, not 4294967290.
    return length > position_ ? length - position_ : 0;
}

void ByteArray::read(void* buffer, uint32_t count) {
    // Tested before copying, so a short read delivers nothing and leaves the position where it
    // was.
    if (available() < count) throwEOFError();
    if (count == 0) return;
    std::memmove(buffer, data() + position_, count);
    position_ += count;
}

void ByteArray::write(const void* buffer, uint32_t count) {
    if (count == 0) return;
    // Summed in 64 bits: position 4294967290 plus 10 would wrap to 4 in 32 bits and pass for a
    // small write.
    const uint64_t end = uint64_t{position_} + count;
    if (end > UINT32_MAX) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    // When the bytes are owned and large enough they stay where they are, so no exclusive run is
    // needed. The scope is still opened, because the length may change and subscribers must hear
    // of it.
    if (end <= capacity() && !isCopyOnWrite()) {
        ResizeScope scope(*this);
        copyIn(buffer, count);
        return;
    }
    // Growth first (the scope keeps the old bytes until the copy is done), then the copy.
    runExclusive([&] {
        ResizeScope scope(*this);
        growTo(static_cast<uint32_t>(end), false);
        copyIn(buffer, count);
    });
    // Polled after the scope has closed, when the new bytes are installed and the old ones
    // released.
    if (toplevel_.takesPartInSafepoints()) toplevel_.pollSafepoint();
}

void ByteArray::copyIn(const void* buffer, uint32_t count) {
    const uint32_t start = position_;
    const uint32_t length = this->length();
    // Fetched after growth, which may have moved the bytes. With length 4, position 10 and two
    // bytes to write, bytes 4 to 9 become zero, 10 and 11 are written and the length becomes 12.
    uint8_t* bytes = storage_->data();
    // A position beyond the length leaves a gap that reads as zeros.
    if (start > length) std::memset(bytes + length, 0, start - length);
    std::memmove(bytes + start, buffer, count);
    position_ = start + count;
    // Overwriting inside the array leaves the length alone.
    if (position_ > length) storage_->setLength(position_);
}

// ---- Length and capacity ------------------------------------------------------------------------------

void ByteArray::changeLength(uint32_t length, bool fromScript) {
    runExclusive([&] { resize(length, fromScript); });
    if (toplevel_.takesPartInSafepoints()) toplevel_.pollSafepoint();
}

void ByteArray::resize(uint32_t length, bool fromScript) {
    // 1. Domain memory never shrinks below its minimum.
    if (length < kMinimumSubscribedLength && hasSubscribers()) {
        throwError(StreamErrorKind::kRangeError, ErrorId::InvalidRange);
    }
    ResizeScope scope(*this);
    const uint32_t current = this->length();
    // Either length reaching the step selects the stepped rule. Going from 100 MiB to 10 MiB takes
    // it and reallocates to 24 MiB, whereas the ordinary rule would keep the capacity.
    if (!fromScript || (length < kLargeStep && current < kLargeStep)) {
        // 2. The ordinary growth rule.
        growTo(length, fromScript);
    } else {
        // 3. Big arrays a script resizes take a capacity rounded up to the next 24 MiB step (or the
        //    exact length when the step would pass the limit); this may shrink them.
        uint64_t target = (uint64_t{length} + kLargeStep - 1) / kLargeStep * kLargeStep;
        // A length of 25 MiB rounds up to 48 MiB, and exactly 24 MiB stays as it is. A length that
        // is itself over the limit is refused later, in replaceWithCopy.
        if (target >= kMaxLength) target = length;
        // Borrowed bytes are copied even when the capacity already matches, since setting the
        // length may write zeros into them.
        if (target != capacity() || isCopyOnWrite()) reallocate(target, length, fromScript);
    }
    // 4. The new length; a position beyond it moves back.
    setStorageLength(length);
    position_ = std::min(position_, length);
}

void ByteArray::setStorageLength(uint32_t length) {
    // This also covers fresh memory from replaceWithCopy, which fills just the bytes it kept.
    const uint32_t current = storage_->length();
    // Bytes past the old length may hold what an earlier, longer length left there.
    if (length > current) std::memset(storage_->data() + current, 0, length - current);
    storage_->setLength(length);
}

// Changes the capacity but not the length or position; subscribers are told if the bytes move.
void ByteArray::ensureCapacity(uint32_t minimum) {
    runExclusive([&] {
        ResizeScope scope(*this);
        growTo(minimum, false);
    });
}

void ByteArray::growTo(uint32_t requested, bool fromScript) {
    if (requested >= kMaxLength) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    const uint32_t capacity = this->capacity();
    // Borrowed bytes are replaced even when they are large enough, because the caller is about to
    // write.
    if (requested <= capacity && !isCopyOnWrite()) return;
    // Doubling keeps repeated small writes from copying each time: capacity 100 with 120 requested
    // gives 200, with 500 requested gives 500.
    uint64_t target = std::max<uint64_t>(uint64_t{capacity} * 2, requested);
    // Doubling must not refuse a length that itself fits under the limit.
    target = std::min<uint64_t>(target, kMaxLength - 1);
    reallocate(target, requested, fromScript);
}

void ByteArray::reallocate(uint64_t capacity, uint32_t requested, bool fromScript) {
    capacity = std::max<uint64_t>(capacity, requested);
    // A script that sets the length of an empty array gets exactly that much.
    const bool exact = fromScript && this->capacity() == 0;
    // The minimum spares an array that native code fills bit by bit several early reallocations.
    if (capacity < kMinimumCapacity && !exact) capacity = kMinimumCapacity;
    replaceWithCopy(capacity);
}

// Needs an open ResizeScope in the caller: the old bytes are not freed here, and commitResize
// releases them from its snapshot.
void ByteArray::replaceWithCopy(uint64_t capacity) {
    if (capacity >= kMaxLength) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    const ByteArrayStorage::Bytes current = storage_->bytes();
    auto* fresh = static_cast<uint8_t*>(ByteBufferAllocator::allocate(capacity));
    // Fails before install, so the array keeps its old bytes.
    if (fresh == nullptr) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    // A smaller capacity cuts the length down with it.
    const auto kept = static_cast<uint32_t>(std::min<uint64_t>(capacity, current.length));
    if (kept != 0) std::memcpy(fresh, current.data, kept);
    storage_->install({fresh, static_cast<uint32_t>(capacity), kept, false});
    copyOnWriteOwner_ = nullptr;
    gc().addExternalMemory(capacity, pelgc::GC::kExternalByteArrays);
}

void ByteArray::commitResize(const ByteArrayStorage::Bytes& before) noexcept {
    const ByteArrayStorage::Bytes after = storage_->bytes();
    const bool moved = after.data != before.data;
    if (moved || after.length != before.length) {
        // Subscribers get the new address before the old bytes are released below, so none is left
        // holding a freed one.
        storage_->tellSubscribers(after.data, after.length);
    }
    if (!moved) return;
    if (!before.copyOnWrite && before.data != nullptr) {
        ByteBufferAllocator::release(before.data);
        // Subtracts the old capacity, the same figure that was added when those bytes were
        // installed.
        gc().removeExternalMemory(before.capacity, pelgc::GC::kExternalByteArrays);
    }
    if (ByteArrayObserver* observer = toplevel_.byteArrayObserver()) observer->bufferChanged(*this);
}

// Callers must take this pointer anew after a resize, which may move the bytes.
uint8_t* ByteArray::dataForWrite() {
    if (isCopyOnWrite()) {
        runExclusive([&] {
            ResizeScope scope(*this);
            replaceWithCopy(capacity());
        });
    }
    return storage_->data();
}

void ByteArray::clear() {
    // Clearing would take the length below the minimum that domain memory requires.
    if (hasSubscribers()) throwError(StreamErrorKind::kRangeError, ErrorId::InvalidRange);
    runExclusive([&] {
        ResizeScope scope(*this);
        // Capacity drops to zero as well, so a script that next sets a length gets the exact size
        // again.
        storage_->install({});
        copyOnWriteOwner_ = nullptr;
    });
}

void ByteArray::setCopyOnWriteData(const void* owner, const uint8_t* bytes, uint32_t count) {
    if (count >= kMaxLength) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    runExclusive([&] {
        ResizeScope scope(*this);
        if (count == 0) {
            storage_->install({});
            copyOnWriteOwner_ = nullptr;
            return;
        }
        // The bytes are borrowed without a copy, so they must outlive their use here. Capacity
        // equals length, so an append has to grow and thereby copy, and dataForWrite copies before
        // handing out a pointer; that is what makes the const_cast tenable.
        storage_->install({const_cast<uint8_t*>(bytes), count, count, true});
        copyOnWriteOwner_ = owner;
    });
}

void ByteArray::adoptBytes(ByteBuffer&& bytes, uint32_t position) {
    // Both sizes are read before release() gives the bytes away.
    const uint32_t capacity = bytes.capacity();
    const uint32_t length = bytes.length();
    uint8_t* data = bytes.release();
    runExclusive([&] {
        ResizeScope scope(*this);
        storage_->install({data, capacity, length, false});
        copyOnWriteOwner_ = nullptr;
        position_ = position;
        // From here on the bytes count as this array's own; commitResize or the destructor
        // subtracts them again.
        gc().addExternalMemory(capacity, pelgc::GC::kExternalByteArrays);
    });
}

// ---- Element access -----------------------------------------------------------------------------------

std::optional<uint8_t> ByteArray::byteAt(uint32_t index) const {
    if (index >= length()) return std::nullopt;
    return data()[index];
}

void ByteArray::setByteAt(uint32_t index, uint8_t value) {
    // index + 1 would wrap to 0 and shrink the array instead of growing it.
    if (index == UINT32_MAX) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    if (index >= length()) setLength(index + 1);
    // Asked for after the length change, which may have moved the bytes.
    dataForWrite()[index] = value;
}

// ---- Workers ------------------------------------------------------------------------------------------

ByteArrayStorage* ByteArray::copyStorage() const {
    const ByteArrayStorage::Bytes bytes = storage_->bytes();
    auto* storage = new ByteArrayStorage();
    if (bytes.capacity == 0) return storage;
    auto* copy = static_cast<uint8_t*>(ByteBufferAllocator::allocate(bytes.capacity));
    if (copy == nullptr) {
        delete storage;
        return nullptr;
    }
    if (bytes.length != 0) std::memcpy(copy, bytes.data, bytes.length);
    storage->install({copy, bytes.capacity, bytes.length, false});
    return storage;
}

ByteArrayTransfer ByteArray::toTransfer() {
    // The receiver will hold this very storage, so borrowed bytes are first replaced with owned
    // ones. An array that is not shareable sends a copy, and later changes on one side do not show
    // on the other.
    if (shareable_) {
        (void)dataForWrite();
        return ByteArrayTransfer{FixedHeapRef<ByteArrayStorage>(storage_.get()), true};
    }
    ByteArrayStorage* copy = copyStorage();
    if (copy == nullptr) throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
    return ByteArrayTransfer{FixedHeapRef<ByteArrayStorage>(copy), false};
}

// ---- Domain memory ------------------------------------------------------------------------------------

bool ByteArray::addSubscriber(DomainMemorySubscriber& subscriber) {
    if (length() < kMinimumSubscribedLength) return false;
    // Domain memory writes through this address directly, so the bytes must be owned before it is
    // handed out.
    uint8_t* base = dataForWrite();
    (void)removeSubscriber(subscriber);
    // Entered twice for two uses: the array's list serves its destructor and the tests in clear
    // and resize, the storage's list carries the news of changes. Removing first keeps a repeated
    // call from entering the subscriber twice.
    subscribers_.add(&subscriber);
    storage_->addSubscriber(subscriber);
    subscriber.domainMemoryChanged(base, length());
    return true;
}

bool ByteArray::removeSubscriber(DomainMemorySubscriber& subscriber) {
    const uint32_t index = subscribers_.indexOf(&subscriber);
    const bool found = index != ListLimits::kNotFound;
    // A subscriber that another array added to a shared storage is not in this list and stays
    // subscribed.
    if (found) {
        (void)subscribers_.removeAt(index);
        storage_->removeSubscriber(subscriber);
    }
    return found;
}

}  // namespace vexcore
