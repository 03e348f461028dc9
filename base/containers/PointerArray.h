#pragma once

#include "platform/system/PlatformCriticalSection.h"

#include <cstdint>

namespace lumio {

// The untyped storage of a PointerArray: the growth rule and the block moves, written once.
class PointerArrayStorage {
public:
    // copyWhole: growth copies the whole old block at once instead of the used slots one by one.
    explicit PointerArrayStorage(bool copyWhole = true);
    ~PointerArrayStorage();
    PointerArrayStorage(const PointerArrayStorage&) = delete;
    PointerArrayStorage& operator=(const PointerArrayStorage&) = delete;

    // Sets the count to n. Storage grows (never shrinks) when n exceeds the capacity: to n from an empty
    // array, else to the smallest multiple of twice the capacity above n. New slots are not cleared.
    // A capacity beyond 32-bit sizes stops the process (too-large abort).
    void resize(uint32_t n);
    // Grows the storage to exactly n slots when it has fewer, keeping the count; more than 2^29 - 1
    // slots stop the process (too-large abort).
    void reserve(uint32_t n);

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] void** items() const { return items_; }

    // The index of the first slot holding item, or -1.
    [[nodiscard]] int32_t indexOf(const void* item) const;
    // Opens a slot at index (0..count), shifting the tail up; false for an index out of that range.
    [[nodiscard]] bool insertSlot(uint32_t index, void* item);
    // Closes the slot at index (below count), shifting the tail down, and answers what it held.
    void* removeSlot(uint32_t index);

private:
    static constexpr uint32_t kMaxReserve = (uint32_t{1} << 29) - 1;

    // Moves the items to a new block of the given number of slots.
    void replaceStorage(uint64_t capacity);

    void** items_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    bool copyWhole_;
};

// A growable array of pointers, the one pointer array of the player core. A new array has room for 8.
// Items are the owner's: the array never destroys them.
template <typename T>
class PointerArray {
public:
    static constexpr uint32_t kDefaultCapacity = 8;

    explicit PointerArray(uint32_t initialCapacity = kDefaultCapacity) {
        storage_.resize(initialCapacity);
        storage_.resize(0);
    }
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    [[nodiscard]] uint32_t count() const { return storage_.count(); }
    [[nodiscard]] uint32_t capacity() const { return storage_.capacity(); }
    void resize(uint32_t n) { storage_.resize(n); }
    void reserve(uint32_t n) { storage_.reserve(n); }

    // Null for an index out of range.
    [[nodiscard]] T* get(int64_t index) const {
        return inRange(index) ? static_cast<T*>(storage_.items()[index]) : nullptr;
    }
    // Stores item and answers the previous one; null (and nothing stored) out of range.
    T* set(int64_t index, T* item) {
        if (!inRange(index)) return nullptr;
        T* previous = static_cast<T*>(storage_.items()[index]);
        storage_.items()[index] = item;
        return previous;
    }
    [[nodiscard]] int32_t indexOf(const T* item) const { return storage_.indexOf(item); }
    // The index the item went to.
    int32_t append(T* item) {
        const uint32_t index = storage_.count();
        static_cast<void>(storage_.insertSlot(index, item));
        return static_cast<int32_t>(index);
    }
    // False for an index that is negative or above count.
    bool insert(int64_t index, T* item) {
        return index >= 0 && index <= count() && storage_.insertSlot(static_cast<uint32_t>(index), item);
    }
    // The removed item; null (and no change) out of range.
    T* removeAt(int64_t index) { return inRange(index) ? static_cast<T*>(storage_.removeSlot(index)) : nullptr; }
    // Removes the first slot holding item; false when absent.
    bool remove(const T* item) {
        const int32_t index = indexOf(item);
        if (index < 0) return false;
        storage_.removeSlot(static_cast<uint32_t>(index));
        return true;
    }
    void clear() { storage_.resize(0); }

    T** begin() const { return reinterpret_cast<T**>(storage_.items()); }
    T** end() const { return begin() + count(); }

private:
    [[nodiscard]] bool inRange(int64_t index) const { return index >= 0 && index < count(); }

    PointerArrayStorage storage_;
};

// A PointerArray with the lock its owner takes around every use (through CriticalSectionLock).
template <typename T>
class LockedPointerArray : public PointerArray<T> {
public:
    [[nodiscard]] platform::PlatformCriticalSection& lock() { return lock_; }

private:
    platform::PlatformCriticalSection lock_;
};

}  // namespace lumio
