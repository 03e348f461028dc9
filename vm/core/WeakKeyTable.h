#pragma once

#include <cstdint>

#include "vm/core/AtomTableHolder.h"
#include "vm/core/WeakAtom.h"

namespace vexcore {

// An Atom map whose keys do not keep their objects alive: each key is stored, and looked up, in its
// weak form (WeakAtom), while values are held strongly. An entry whose key object was collected stays
// until it is pruned: before a put that would grow the table, and when an enumeration starts.
// Reading with a key object that was collected cannot find anything (its weak form is a new
// reference).
class WeakKeyTable final : public AtomTableHolder {
public:
    // A table with room for capacity pairs.
    [[nodiscard]] static WeakKeyTable* create(pelgc::GC* gc, int32_t capacity);

    // Enumeration skips entries whose key died; starting one (index 0) deletes every such entry.
    [[nodiscard]] int32_t nextIndex(int32_t index) override;
    // Dead keys are pruned first when the new key would make the table grow.
    void put(Atom key, Atom value, ErrorClass* outOfMemoryError = nullptr) override;
    [[nodiscard]] Atom get(Atom key) override;
    Atom remove(Atom key) override;
    [[nodiscard]] bool contains(Atom key) override;
    [[nodiscard]] bool weakKeys() const override { return true; }

    // The key of enumeration entry index as the Atom it stands for; undefined when the key died, the
    // null String Atom when there is no such entry. (table().keyAt gives the stored weak word.)
    [[nodiscard]] Atom keyAt(int32_t index) const;
    // The value of enumeration entry index, or undefined.
    [[nodiscard]] Atom valueAt(int32_t index) const { return table().valueAt(index); }
    // Deletes every entry whose key died; answers how many went.
    int32_t pruneDeadKeys();

private:
    WeakKeyTable() = default;

    [[nodiscard]] Atom weakKey(Atom key) { return WeakAtom::makeWeak(gc(), key); }
};

}  // namespace vexcore
