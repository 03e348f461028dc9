#pragma once

#include <cstdint>
#include <cstring>

namespace pelgc {
class GC;
}

namespace lumio {

// The storage rules shared by the three arrays of a path store; entries are 4 bytes each.
namespace path_array {
// Arrays never reach this many entries; a request at or above it is an implementation limit.
inline constexpr uint32_t kEntryLimit = 1u << 30;
// The capacity a reserve request of `request` entries leaves behind an array of `capacity`:
// unchanged when it already covers the request, else the request plus a quarter. Requests below
// five entries count as four. The result may be at or above kEntryLimit; the caller refuses it.
[[nodiscard]] uint64_t grownCapacity(uint64_t request, uint32_t capacity);
// Fresh storage of `capacity` entries, charged to gc (when there is one) as external memory.
[[nodiscard]] void* allocate(pelgc::GC* gc, uint32_t capacity);
// Releases storage of `capacity` entries and credits gc.
void release(pelgc::GC* gc, void* storage, uint32_t capacity);
// The heap's abort for an object too large to allocate; never returns.
[[noreturn]] void tooLarge();
}  // namespace path_array

// One growable array of a path store: int32 commands or float coordinates. Counts and capacities
// are entry counts. The count never exceeds the capacity: growth happens before the count moves.
template <typename T>
class PathArray {
    static_assert(sizeof(T) == 4, "path arrays hold 4-byte entries");

public:
    // What an append hands back: the first new entry, which the caller fills, and the counts.
    struct Appended {
        T* first;
        uint32_t oldCount;
        uint32_t newCount;
    };

    explicit PathArray(pelgc::GC* gc) : gc_(gc) {}
    ~PathArray() { path_array::release(gc_, entries_, capacity_); }
    PathArray(const PathArray&) = delete;
    PathArray& operator=(const PathArray&) = delete;

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] const T* entries() const { return entries_; }
    [[nodiscard]] T* entries() { return entries_; }

    void reserve(uint64_t request) {
        const uint64_t capacity = path_array::grownCapacity(request, capacity_);
        if (capacity == capacity_) return;
        if (capacity >= path_array::kEntryLimit) path_array::tooLarge();
        const auto newCapacity = static_cast<uint32_t>(capacity);
        auto* grown = static_cast<T*>(path_array::allocate(gc_, newCapacity));
        if (count_ != 0) std::memcpy(grown, entries_, count_ * sizeof(T));
        path_array::release(gc_, entries_, capacity_);
        entries_ = grown;
        capacity_ = newCapacity;
    }

    // Grows the array by n entries (n up to the caller's element count, checked against the limit
    // before anything is allocated).
    [[nodiscard]] Appended append(uint64_t n) {
        const uint32_t oldCount = count_;
        reserve(oldCount + n);
        count_ = static_cast<uint32_t>(oldCount + n);
        return {entries_ + oldCount, oldCount, count_};
    }

    // Replaces the contents by a copy of other's entries.
    void assign(const PathArray& other) {
        count_ = 0;
        reserve(other.count_);
        if (other.count_ != 0) std::memcpy(entries_, other.entries_, other.count_ * sizeof(T));
        count_ = other.count_;
    }

    void clear() { count_ = 0; }

private:
    pelgc::GC* gc_;
    T* entries_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace lumio
