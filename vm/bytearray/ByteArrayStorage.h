#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/os/SpinLock.h"
#include "vm/bytearray/ByteArrayCookies.h"
#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/core/DomainMemorySubscriber.h"

namespace vexcore {

// The bytes of one or more ByteArrays, shared by reference (between workers too). Each field sits
// beside a check word made with the process cookie and is verified on every read; a mismatch
// stops the process (fatalCorruptionStop). The length and its check word are one atomic word, read
// and written whole, because one worker may resize a shared storage while others read its length:
// a reader always sees a length with its own check, and (acquire against release) the bytes
// installed before it, without taking a lock.
//
// Until the storage may be shared (markMayBeShared, when its array is made shareable: only then can
// another worker reach it) the same word is also kept in a plain field, which the in-place reads
// load: in a loop of reads, where nothing stores to the storage, the compiler loads and checks it
// once, where it would reload an atomic word on every read. Once the storage may be shared that
// field says length 0 and is never written again, so that every in-place read falls through to the
// atomic word.
//
// The storage also knows every domain using its bytes, through whichever of the ByteArrays over it
// (in whichever worker) each subscribed: a resize through any of them tells them all.
//
// Invariants: capacity is 0 exactly when data is null; length <= capacity for private bytes; bytes
// marked copy-on-write belong to someone else: they are never written, grown or freed here, and
// their capacity equals their length.
class ByteArrayStorage final : public FixedHeapCounted {
public:
    // One run of bytes as the storage holds it.
    struct Bytes {
        uint8_t* data = nullptr;
        uint32_t capacity = 0;
        uint32_t length = 0;
        bool copyOnWrite = false;
    };

    ByteArrayStorage() { install(Bytes{}); }
    // Frees private bytes; copy-on-write bytes are left to their owner.
    ~ByteArrayStorage() override;

    [[nodiscard]] uint8_t* data() const;
    [[nodiscard]] uint32_t capacity() const;
    [[nodiscard]] uint32_t length() const;
    [[nodiscard]] bool isCopyOnWrite() const;
    [[nodiscard]] Bytes bytes() const { return Bytes{data(), capacity(), length(), isCopyOnWrite()}; }
    // Whether the count bytes at `at` lie within the length (and, for a write, in private bytes), with
    // *bytes their address when they do: the typed reads and word writes of a stream, inline, with one
    // cookie read for the fields they check. The owner's word answers first (in a loop of reads the
    // compiler loads and checks it, and the data pointer, once); bytes outside it are looked for
    // again against the atomic word. The answer is a flag beside the address, so that the caller
    // branches on the length compared, not on the address tested for null.
    [[nodiscard]] bool findBytes(uint32_t at, uint32_t count, bool forWrite, uint8_t** bytes) const {
        if (bytesWithin(ownerLengthWord_, at, count, forWrite, bytes)) [[likely]] return true;
        return bytesWithin(loadSharedLengthWord(), at, count, forWrite, bytes);
    }

    // From now on another worker may hold the storage: the length is read from the atomic word only.
    // Called by the thread that alone holds it, before it hands the storage over; never undone.
    void markMayBeShared();

    // The length within the current capacity (the caller has made room).
    void setLength(uint32_t length);
    // Replaces all four fields; the previous bytes are the caller's to free.
    void install(const Bytes& bytes);

    void addSubscriber(DomainMemorySubscriber& subscriber);
    void removeSubscriber(DomainMemorySubscriber& subscriber);
    [[nodiscard]] bool hasSubscribers() const;
    // Tells every subscriber the new base and length.
    void tellSubscribers(uint8_t* base, uint32_t length) const noexcept;

private:
    [[nodiscard]] static uint32_t pointerCheck(const uint8_t* data);
    [[nodiscard]] static uint32_t pointerCheck(const uint8_t* data, uint32_t cookie) {
        const auto address = reinterpret_cast<uint64_t>(data);
        return static_cast<uint32_t>(address >> 32) ^ static_cast<uint32_t>(address) ^ cookie;
    }

    // The length of lengthWord_ after checking it against its half of the word.
    [[nodiscard]] uint32_t checkedLength(uint32_t cookie) const {
        return checkLengthWord(lengthWord_.load(std::memory_order_acquire), cookie);
    }
    [[nodiscard]] static uint32_t checkLengthWord(uint64_t word, uint32_t cookie) {
        const auto length = static_cast<uint32_t>(word);
        if ((length ^ cookie) != static_cast<uint32_t>(word >> 32)) fatalCorruptionStop();
        return length;
    }
    // Whether the count bytes at `at` lie within the given length word's length (see findBytes).
    [[nodiscard]] bool bytesWithin(uint64_t lengthWord, uint32_t at, uint32_t count, bool forWrite,
                                   uint8_t** bytes) const {
        const uint32_t cookie = byteArrayCookie32();
        uint8_t* const data = data_;
        const uint32_t dataCheck = dataCheck_;
        const uint32_t length = checkLengthWord(lengthWord, cookie);
        if (uint64_t{at} + count > length) return false;
        if (forWrite) {
            if ((static_cast<uint32_t>(copyOnWrite_) ^ cookie) != copyOnWriteCheck_) fatalCorruptionStop();
            if (copyOnWrite_ != 0) return false;
        }
        if (pointerCheck(data, cookie) != dataCheck) fatalCorruptionStop();
        *bytes = data + at;
        return true;
    }
    // lengthWord_ for the in-place reads: those of a storage that may be shared, and the end of the
    // stream. The data pointer of a shared storage only changes inside a safepoint, when no other
    // worker runs; its length also grows without one (a write within the capacity), and the bytes
    // within the length are not locked: scripts that share bytes order their reads through the
    // atomic operations or the worker mutexes, which order the length with them. The word needs to be
    // read whole, then, not ordered against the bytes. On x86-64 an aligned 8-byte load is whole (and
    // ordered by the processor); as an asm that only reads the word it lets the compiler keep the
    // position, the sums and the other fields of a loop of reads in registers, where an atomic load
    // or a call would make it reload or spill them on every read.
    [[nodiscard]] uint64_t loadSharedLengthWord() const {
#if defined(__x86_64__)
        uint64_t word;
        asm("movq %1, %0" : "=r"(word) : "m"(lengthWord_));
        return word;
#else
        return lengthWord_.load(std::memory_order_relaxed);
#endif
    }

    uint8_t* data_ = nullptr;
    uint32_t dataCheck_ = 0;
    uint32_t capacity_ = 0;
    // The length in the low half, its check (length ^ cookie) in the high half.
    std::atomic<uint64_t> lengthWord_{0};
    // The same word while only one thread holds the storage; length 0 once mayBeShared_.
    uint64_t ownerLengthWord_ = 0;
    bool mayBeShared_ = false;
    int32_t copyOnWrite_ = 0;  // 0 or all ones
    uint32_t capacityCheck_ = 0;
    uint32_t copyOnWriteCheck_ = 0;
    std::vector<DomainMemorySubscriber*> subscribers_;
    mutable platform::SpinLock subscribersLock_;
};

}  // namespace vexcore
