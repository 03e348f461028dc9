#pragma once

#include <cstdint>

namespace lumio {

// An ordered map from 32-bit keys to pointer-sized values, kept as two parallel arrays sorted by key and
// searched by bisection. The movie objects keep their integer-keyed tables in it. A key above every stored
// key is appended without a search, so tables filled in key order cost no moves.
class SortedIntMap {
public:
    static constexpr int32_t kDefaultCapacity = 1024;

    // Capacity 0 allocates nothing; a negative capacity, or one whose byte size does not fit 32 bits,
    // stops the process with the heap's too-large abort.
    explicit SortedIntMap(int32_t capacity = kDefaultCapacity);
    ~SortedIntMap();
    SortedIntMap(const SortedIntMap&) = delete;
    SortedIntMap& operator=(const SortedIntMap&) = delete;

    // Empties the map and keeps its arrays.
    void clear() { count_ = 0; }
    // Stores value under key; answers the value it replaced, or null when the key was new.
    void* set(int32_t key, void* value);
    [[nodiscard]] bool contains(int32_t key) const;
    // Null (or -1 for keys) for an index that is negative or not below size().
    [[nodiscard]] void* valueAt(int32_t index) const;
    [[nodiscard]] int32_t keyAt(int32_t index) const;
    // The index of key, else of the greatest key below it; -1 when every key is greater.
    [[nodiscard]] int32_t floorIndex(int32_t key) const;
    // The index of key, else of the least key above it; size() when there is none.
    [[nodiscard]] int32_t ceilingIndex(int32_t key) const;
    [[nodiscard]] int32_t size() const { return count_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }

private:
    // The insertion point of key over [0, count): the index of an equal key, else of the first greater.
    [[nodiscard]] int32_t lowerBound(int32_t key) const;
    void allocate(int64_t capacity);
    void growWhenFull();

    // keys_ ascend strictly over [0, count_); values_[i] belongs to keys_[i].
    int32_t* keys_ = nullptr;
    void** values_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
};

}  // namespace lumio
