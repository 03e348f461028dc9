#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/StoredMultiname.h"

namespace vexcore {

// A pool's multinames decoded once and kept on the collected heap, by multiname index (entry 0 stays
// empty), so that code running the block reads names without decoding them again. Traced in steps of
// 250 entries; the references its entries hold are given back when it dies.
class StoredMultinameArray final : public pelgc::GCObject {
public:
    static constexpr std::size_t kEntriesPerTraceStep = 250;

    // count empty entries.
    [[nodiscard]] static StoredMultinameArray* create(pelgc::GC* gc, uint32_t count);

    [[nodiscard]] uint32_t count() const { return count_; }
    // Entry index; the caller stays below count().
    [[nodiscard]] const StoredMultiname& at(uint32_t index) const { return entries()[index]; }
    void set(uint32_t index, const Multiname& name);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~StoredMultinameArray() override;

private:
    explicit StoredMultinameArray(uint32_t count);

    [[nodiscard]] StoredMultiname* entries() { return reinterpret_cast<StoredMultiname*>(this + 1); }
    [[nodiscard]] const StoredMultiname* entries() const { return reinterpret_cast<const StoredMultiname*>(this + 1); }

    uint32_t count_;
};

static_assert(sizeof(StoredMultinameArray) % alignof(StoredMultiname) == 0, "entries follow the header");

}  // namespace vexcore
