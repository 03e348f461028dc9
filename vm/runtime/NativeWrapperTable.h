#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/AtomTableHolder.h"

namespace pelgc {
class GC;
}

namespace vexcore {

// An Atom map whose object values are held weakly: an object value is stored as the object's
// GCWeakRef (tagged as a double Atom) and read back as the object's own Atom while the object lives.
// An entry whose object was collected reads as undefined and is removed on the way; dead entries are
// also pruned before the table would grow. The other values it takes (null, undefined, booleans,
// integers) are stored as they are; Strings, Namespaces and doubles are not values of this table.
class NativeWrapperTable final : public AtomTableHolder {
public:
    [[nodiscard]] static NativeWrapperTable* create(pelgc::GC* gc, int32_t capacity);

    void put(Atom key, Atom value, ErrorClass* outOfMemoryError = nullptr) override;
    [[nodiscard]] Atom get(Atom key) override;
    Atom remove(Atom key) override;
    [[nodiscard]] bool weakValues() const override { return true; }

    // Entries whose weak value lost its object, removed now; answers how many went.
    int32_t pruneDeadValues();

private:
    explicit NativeWrapperTable(pelgc::GC* gc) : gc_(gc) {}

    // The stored form of a value: object Atoms become their weak reference.
    [[nodiscard]] Atom makeWeak(Atom value) const;
    // The value a stored word stands for; undefined when its object died.
    [[nodiscard]] static Atom resolve(Atom stored);
    [[nodiscard]] static bool isDeadWeakValue(Atom stored);

    pelgc::GC* gc_;
};

}  // namespace vexcore
