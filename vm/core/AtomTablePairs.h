#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"

namespace vexcore {

// The collected word array behind an AtomTable: a small header, then the Atom words (pair i is
// key 2i and value 2i + 1), then, when the table keeps an enumeration cache, two raw words that the
// table alone reads. Allocated zero-filled and exactly traced; never finalized (the table that owns
// it gives back the counted references and frees it).
class AtomTablePairs final : public pelgc::GCObject {
public:
    static constexpr uint32_t kAllocationFlags =
        pelgc::GC::kZero | pelgc::GC::kContainsPointers | pelgc::GC::kExactlyTraced;
    // Words reported per tracing step, so that marking a huge table never runs long.
    static constexpr std::size_t kWordsPerTraceStep = 250;
    // Words after the Atom words that hold the enumeration cache.
    static constexpr uint32_t kCacheWords = 2;

    // A zeroed array of atomWords Atom words (plus the cache words when asked). keysMayBeMarked:
    // keys may carry the not-enumerable mark in bit 0, which the tracer strips before it reads them.
    [[nodiscard]] static AtomTablePairs* create(pelgc::GC* gc, uint32_t atomWords, bool withCache,
                                                bool keysMayBeMarked);

    [[nodiscard]] Atom* words() { return reinterpret_cast<Atom*>(this + 1); }
    [[nodiscard]] const Atom* words() const { return reinterpret_cast<const Atom*>(this + 1); }
    [[nodiscard]] uint32_t atomWords() const { return atomWords_; }

    // Cursor c reports Atom words [250c, 250c + 250); true while words remain.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    AtomTablePairs(uint32_t atomWords, bool keysMayBeMarked)
        : atomWords_(atomWords), keysMayBeMarked_(keysMayBeMarked ? 1 : 0) {}

    uint32_t atomWords_;
    uint32_t keysMayBeMarked_;
};

static_assert(sizeof(AtomTablePairs) == 16, "the Atom words start right after a two-word header");

}  // namespace vexcore
