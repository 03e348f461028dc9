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
    // The address of the count bytes at `at` when they lie within the length (and, for a write, in
    // private bytes), else null: the typed reads and word writes of a stream, inline, with one
    // cookie read for the fields they check.
    [[nodiscard]] uint8_t* bytesAt(uint32_t at, uint32_t count, bool forWrite) const {
        const uint32_t cookie = byteArrayCookie32();
        const uint32_t length = checkedLength(cookie);
        if (length < count || at > length - count) return nullptr;
        if (forWrite) {
            if ((static_cast<uint32_t>(copyOnWrite_) ^ cookie) != copyOnWriteCheck_) fatalCorruptionStop();
            if (copyOnWrite_ != 0) return nullptr;
        }
        if (pointerCheck(data_, cookie) != dataCheck_) fatalCorruptionStop();
        return data_ + at;
    }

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
        const uint64_t word = lengthWord_.load(std::memory_order_acquire);
        const auto length = static_cast<uint32_t>(word);
        if ((length ^ cookie) != static_cast<uint32_t>(word >> 32)) fatalCorruptionStop();
        return length;
    }

    uint8_t* data_ = nullptr;
    uint32_t dataCheck_ = 0;
    uint32_t capacity_ = 0;
    // The length in the low half, its check (length ^ cookie) in the high half.
    std::atomic<uint64_t> lengthWord_{0};
    int32_t copyOnWrite_ = 0;  // 0 or all ones
    uint32_t capacityCheck_ = 0;
    uint32_t copyOnWriteCheck_ = 0;
    std::vector<DomainMemorySubscriber*> subscribers_;
    mutable platform::SpinLock subscribersLock_;
};

}  // namespace vexcore
