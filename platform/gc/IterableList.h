#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pelgc {

// Raises the heap's too-large abort; defined with the heap so that this header stays light.
[[noreturn]] void iterableListTooLarge();

// The engine's list of pointers that may change while it is walked: the heap's collectors and memory
// listeners, the process's player list and every list of the player core that is walked while its
// entries come and go. It has no lock of its own: owners guard every use, walks included, with theirs
// (a walk may let go of the lock around each entry's work, as the heap's listener walks do).
//
// Invariants: count is the number of occupied slots. Without holes the occupied slots are exactly
// 0..count-1; with holes some slot below the last occupied one is empty, and searches and walks cover
// all capacity slots. A removal during a walk only clears its slot (a hole); the list compacts when no
// walk is active (at the end of the last walk, or at the next add or remove). A walk starts at the
// cursor and wraps around to it, so every entry present for the whole walk is visited once.
//
// Walks are index based (beginIteration / next / endIteration) so that nothing with a destructor sits
// on the stack of a walk that an out-of-memory abort may skip.
template <typename T>
class IterableList {
public:
    static constexpr uint32_t kGrowth = 4;
    static constexpr uint32_t kMaxCapacity = uint32_t{1} << 29;

    struct Iterator {
        uint32_t position = 0;
        // The walk has passed the end of the used range and continues from slot 0 up to the cursor.
        bool wrapped = false;
        bool done = false;
    };

    IterableList() = default;
    ~IterableList() { freeStorage(); }
    IterableList(const IterableList&) = delete;
    IterableList& operator=(const IterableList&) = delete;

    // Stores the entry; false only when the slot array cannot grow.
    [[nodiscard]] bool add(T* entry) {
        if (holes_ && activeIterators_ == 0) compact();
        if (count_ == capacity_ && !grow()) return false;
        uint32_t slot = count_;
        if (holes_) slot = lowestEmptySlot();
        items_[slot] = entry;
        ++count_;
        return true;
    }

    // Takes the entry out (nothing when absent). During a walk its slot becomes a hole.
    void remove(T* entry) {
        if (holes_ && activeIterators_ == 0) compact();
        const uint32_t searched = usedRange();
        for (uint32_t i = 0; i < searched; ++i) {
            if (items_[i] != entry) continue;
            if (i == cursor_) cursor_ = nextOccupiedAfter(i);
            items_[i] = nullptr;
            if (i != count_ - 1) holes_ = true;
            --count_;
            return;
        }
    }

    [[nodiscard]] bool contains(const T* entry) const {
        const uint32_t searched = usedRange();
        for (uint32_t i = 0; i < searched; ++i) {
            if (items_[i] == entry) return true;
        }
        return false;
    }

    // Moves every entry down to the lowest free slot, in order; the cursor follows its entry.
    void compact() {
        uint32_t kept = 0;
        uint32_t newCursor = 0;
        for (uint32_t i = 0; i < capacity_; ++i) {
            if (items_[i] == nullptr) continue;
            if (i == cursor_) newCursor = kept;
            items_[kept++] = items_[i];
        }
        for (uint32_t i = kept; i < capacity_; ++i) items_[i] = nullptr;
        cursor_ = newCursor;
        holes_ = false;
    }

    void freeStorage() {
        std::free(items_);
        items_ = nullptr;
        count_ = capacity_ = cursor_ = 0;
        holes_ = false;
    }

    // Occupied slots.
    [[nodiscard]] uint32_t size() const { return count_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] bool hasHoles() const { return holes_; }
    [[nodiscard]] uint32_t cursor() const { return cursor_; }

    [[nodiscard]] Iterator beginIteration() {
        ++activeIterators_;
        return Iterator{cursor_, false, false};
    }
    // The next entry of the walk, or null when it has come round to the cursor.
    [[nodiscard]] T* next(Iterator& it) const {
        if (it.done) return nullptr;
        if (!it.wrapped) {
            while (it.position < usedRange()) {
                if (T* entry = items_[it.position++]) return entry;
            }
            it.wrapped = true;
            it.position = 0;
        }
        while (it.position < cursor_ && it.position < capacity_) {
            if (T* entry = items_[it.position++]) return entry;
        }
        it.done = true;
        return nullptr;
    }
    void endIteration(Iterator& it) {
        it.done = true;
        if (--activeIterators_ == 0 && holes_) compact();
    }

private:
    [[nodiscard]] uint32_t usedRange() const { return holes_ ? capacity_ : count_; }

    [[nodiscard]] bool grow() {
        if (capacity_ >= kMaxCapacity) iterableListTooLarge();
        const uint32_t grown = capacity_ + kGrowth;
        auto** items = static_cast<T**>(std::calloc(grown, sizeof(T*)));
        if (items == nullptr) return false;
        if (count_ != 0) std::memcpy(items, items_, count_ * sizeof(T*));
        std::free(items_);
        items_ = items;
        capacity_ = grown;
        return true;
    }

    // The lowest empty slot above slot 0, or slot 0 when that is the only empty one.
    [[nodiscard]] uint32_t lowestEmptySlot() const {
        for (uint32_t i = 1; i < capacity_; ++i) {
            if (items_[i] == nullptr) return i;
        }
        return 0;
    }

    // The first occupied slot after i, or 0 when there is none.
    [[nodiscard]] uint32_t nextOccupiedAfter(uint32_t i) const {
        for (uint32_t j = i + 1; j < capacity_; ++j) {
            if (items_[j] != nullptr) return j;
        }
        return 0;
    }

    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    T** items_ = nullptr;
    int32_t activeIterators_ = 0;
    bool holes_ = false;
    uint32_t cursor_ = 0;
};

}  // namespace pelgc
