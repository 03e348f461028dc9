#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"

namespace vexcore {

// The layout the per-name caches of a block environment share: a collected object of type Cache
// followed by count entries (Entry, which traces its references with trace(gc)), made, destroyed
// and traced here, kTraceStep entries per step so that big blocks do not stall marking.
template <typename Cache, typename Entry>
class BlockEnvCacheEntries : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    bool trace(pelgc::GC* gc, std::size_t cursor) override {
        const std::size_t first = cursor * kTraceStep;
        const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
        for (std::size_t i = first; i < last; ++i) entries()[i].trace(gc);
        return last < count_;
    }
    ~BlockEnvCacheEntries() override { std::destroy_n(entries(), count_); }

protected:
    // A Cache with count entries, made by its constructor from count and the further arguments.
    template <typename... Arguments>
    [[nodiscard]] static Cache* make(pelgc::GC* gc, uint32_t count, Arguments... arguments) {
        void* memory = gc->allocExtra(sizeof(Cache), std::size_t{count} * sizeof(Entry), GCObject::kDefaultFlags);
        return ::new (memory) Cache(count, arguments...);
    }
    explicit BlockEnvCacheEntries(uint32_t count) : count_(count) { std::uninitialized_default_construct_n(entries(), count_); }

    [[nodiscard]] uint32_t entryCount() const { return count_; }
    // Found from this object's own address, not by a cast to Cache: the constructor and destructor
    // above run while the object is not (or no longer) a Cache.
    [[nodiscard]] Entry* entries() const {
        return reinterpret_cast<Entry*>(
            reinterpret_cast<std::byte*>(const_cast<BlockEnvCacheEntries*>(this)) + sizeof(Cache));
    }

private:
    const uint32_t count_;
};

}  // namespace vexcore
