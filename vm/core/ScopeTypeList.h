#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class Traits;

// The declared types of the scopes a function or class body runs inside: the scopes open where it
// was made (outermost first), then, in the full size only, the one scope the owner adds itself. Each
// entry is a traits pointer with bit 0 set for a `with` scope. Shared by every closure or class made
// from the same code; immutable once built.
class ScopeTypeList final : public pelgc::GCObject {
public:
    // One scope of a list being built.
    struct Entry {
        Traits* type;
        bool isWith;
    };
    // fromTypes builds its temporary entries on the native stack up to this many; beyond, in the
    // collector's scratch memory.
    static constexpr int32_t kStackEntries = 250;

    // size n - 1 and full size n from a null-terminated list of n types.
    [[nodiscard]] static ScopeTypeList* fromList(pelgc::GC* gc, Traits* owner, Traits* const* types);
    // The outer list's first size entries, then entries, then append (counted in size), then
    // appendFull (counted in the full size only).
    [[nodiscard]] static ScopeTypeList* create(pelgc::GC* gc, Traits* owner, const ScopeTypeList* outer,
                                               const Entry* entries, int32_t count, Traits* append,
                                               Traits* appendFull);
    // create from count types of which the last withCount are `with` scopes.
    [[nodiscard]] static ScopeTypeList* fromTypes(pelgc::GC* gc, Traits* owner, const ScopeTypeList* outer,
                                                  Traits* const* types, int32_t count, int32_t withCount,
                                                  Traits* append, Traits* appendFull);
    // (The verifier builds lists from its frame state through create.)

    // This list when the owner is the same, else a copy for the new owner.
    [[nodiscard]] ScopeTypeList* withOwner(pelgc::GC* gc, Traits* owner);
    // The same object, or both non-null with equal sizes, owner and entries.
    [[nodiscard]] static bool equals(const ScopeTypeList* a, const ScopeTypeList* b);

    [[nodiscard]] int32_t size() const { return size_; }
    [[nodiscard]] int32_t fullSize() const { return fullSize_; }
    [[nodiscard]] Traits* owner() const { return owner_; }
    [[nodiscard]] Traits* type(int32_t index) const {
        return reinterpret_cast<Traits*>(entries()[index] & ~uintptr_t{1});
    }
    [[nodiscard]] bool isWith(int32_t index) const { return (entries()[index] & 1) != 0; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    ScopeTypeList(Traits* owner, int32_t size, int32_t fullSize) : size_(size), fullSize_(fullSize), owner_(owner) {}
    [[nodiscard]] static ScopeTypeList* allocate(pelgc::GC* gc, Traits* owner, int32_t size, int32_t fullSize);
    [[nodiscard]] uintptr_t* entries() { return reinterpret_cast<uintptr_t*>(this + 1); }
    [[nodiscard]] const uintptr_t* entries() const { return reinterpret_cast<const uintptr_t*>(this + 1); }

    int32_t size_;
    int32_t fullSize_;
    // Set before the list is reachable; never changed.
    Traits* owner_;
};

}  // namespace vexcore
