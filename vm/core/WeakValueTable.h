#pragma once

#include <cstdint>

#include "vm/core/AtomTableHolder.h"
#include "vm/core/WeakAtom.h"

namespace vexcore {

// An Atom map whose values do not keep their objects alive: each value is stored in its weak form
// (WeakAtom) and read back as the Atom it stands for, while keys are held strongly. An entry whose
// value was collected reads as absent and is deleted when it is met: by get, remove or contains, before
// a put that would grow the table, and when an enumeration starts.
class WeakValueTable final : public AtomTableHolder {
public:
    // A table with room for capacity pairs.
    [[nodiscard]] static WeakValueTable* create(pelgc::GC* gc, int32_t capacity);

    // Starting an enumeration (index 0) deletes every entry whose value died.
    [[nodiscard]] int32_t nextIndex(int32_t index) override;
    // Dead values are pruned first when the new key would make the table grow.
    void put(Atom key, Atom value, ErrorClass* outOfMemoryError = nullptr) override;
    // The live value, or undefined (a dead entry is deleted).
    [[nodiscard]] Atom get(Atom key) override;
    // The removed live value, or undefined.
    Atom remove(Atom key) override;
    // Present with a live value (a dead entry is deleted).
    [[nodiscard]] bool contains(Atom key) override;
    [[nodiscard]] bool weakValues() const override { return true; }

    // The key of enumeration entry index, or the null String Atom.
    [[nodiscard]] Atom keyAt(int32_t index) const { return table().keyAt(index); }
    // The value of enumeration entry index as the Atom it stands for; undefined when it died or when
    // there is no such entry. (table().valueAt gives the stored weak word.)
    [[nodiscard]] Atom valueAt(int32_t index) const;
    // Deletes every entry whose value died; answers how many went.
    int32_t pruneDeadValues();

private:
    WeakValueTable() = default;
};

}  // namespace vexcore
