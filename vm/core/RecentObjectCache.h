#pragma once

#include <cstdint>
#include <vector>

namespace pelgc {
class GC;
}

namespace vexcore {

// A bounded set of recently used collected objects that the cache keeps alive while their users hold
// only weak references (traits bindings, traits metadata, resolved signatures). When full, an entry at
// a pseudo-random position makes room for the new one. Its owner traces it.
class RecentObjectCache {
public:
    // capacity 0 means unlimited.
    explicit RecentObjectCache(int32_t capacity);

    void add(const void* object);
    void setCapacity(int32_t capacity);
    void clear() { entries_.clear(); }
    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // -1 when unlimited.
    [[nodiscard]] int32_t capacity() const { return capacity_; }
    [[nodiscard]] bool contains(const void* object) const;

    void trace(pelgc::GC* gc) const;

private:
    [[nodiscard]] uint32_t nextRandom();

    std::vector<const void*> entries_;
    int32_t capacity_;
    uint32_t randomState_;
};

}  // namespace vexcore
