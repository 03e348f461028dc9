#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace pelgc {

// Raises the heap's too-large abort; defined with the heap so that this header stays light.
[[noreturn]] void playerInstanceListTooLarge();

// A list of pointers that may be changed while it is walked: a removal during an iteration
// leaves a hole (compacted later), and entries added during an iteration are visited by it.
// Storage comes from the platform allocator and grows by four entries; add answers false when
// it cannot grow. Walks are index based (beginIteration / next / endIteration) so that nothing
// with a destructor sits on the stack of a walk that an out-of-memory abort may skip.
template <typename T>
class PlayerInstanceList {
public:
    static constexpr size_t kGrowth = 4;
    static constexpr size_t kMaxEntries = size_t{1} << 29;

    PlayerInstanceList() = default;
    ~PlayerInstanceList() { freeStorage(); }
    PlayerInstanceList(const PlayerInstanceList&) = delete;
    PlayerInstanceList& operator=(const PlayerInstanceList&) = delete;

    [[nodiscard]] bool add(T* entry) {
        if (hasHoles_ && activeIterations_ == 0) compact();
        if (count_ == capacity_) {
            if (count_ + kGrowth >= kMaxEntries) playerInstanceListTooLarge();
            void* grown = std::realloc(entries_, (capacity_ + kGrowth) * sizeof(T*));
            if (!grown) return false;
            entries_ = static_cast<T**>(grown);
            capacity_ += kGrowth;
        }
        entries_[count_++] = entry;
        return true;
    }

    void remove(T* entry) {
        for (size_t i = 0; i < count_; ++i) {
            if (entries_[i] != entry) continue;
            entries_[i] = nullptr;
            hasHoles_ = true;
            break;
        }
        if (activeIterations_ == 0) compact();
    }

    [[nodiscard]] bool contains(const T* entry) const {
        for (size_t i = 0; i < count_; ++i) {
            if (entries_[i] == entry) return true;
        }
        return false;
    }

    // Removes holes, keeping the order of the entries.
    void compact() {
        if (!hasHoles_) return;
        size_t kept = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (entries_[i]) entries_[kept++] = entries_[i];
        }
        count_ = kept;
        hasHoles_ = false;
    }

    void freeStorage() {
        std::free(entries_);
        entries_ = nullptr;
        count_ = capacity_ = 0;
        hasHoles_ = false;
    }

    // Live entries (holes not counted).
    [[nodiscard]] size_t size() const {
        size_t live = 0;
        for (size_t i = 0; i < count_; ++i) live += entries_[i] != nullptr;
        return live;
    }

    // Iteration: cursor starts at 0; next answers the following live entry or null at the end.
    void beginIteration() { ++activeIterations_; }
    [[nodiscard]] T* next(size_t& cursor) const {
        while (cursor < count_) {
            if (T* entry = entries_[cursor++]) return entry;
        }
        return nullptr;
    }
    void endIteration() {
        if (--activeIterations_ == 0) compact();
    }

private:
    bool hasHoles_ = false;
    T** entries_ = nullptr;
    int32_t activeIterations_ = 0;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

}  // namespace pelgc
