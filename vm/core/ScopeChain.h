#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"
#include "vm/core/AtomMember.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScopeTypeList.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class BlockEnv;
class DispatchTable;

// One captured set of scope values for a function or class body: the values (one per entry of the
// type list's full size, outermost first), with the owner's dispatch table, the block environment
// the code belongs to and the default XML namespace in force where it was made. A new chain's own
// values are filled right after creation (setScope); after that it does not change.
//
// The chain holds a counted reference on every value and on the namespace.
class ScopeChain final : public pelgc::GCObject {
public:
    // Values past the outer chain's start null; the outer chain's first (outer list size) values are
    // copied.
    [[nodiscard]] static ScopeChain* create(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv,
                                            ScopeTypeList* types, const ScopeChain* outer,
                                            Namespace* defaultXmlNamespace);
    // This chain when both are its own; otherwise a copy for another owner, with the given type list
    // (or this chain's re-owned by the new dispatch table's traits) and as many values as it holds.
    [[nodiscard]] ScopeChain* withDispatchTable(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv,
                                                ScopeTypeList* types);

    // Releases the values and the namespace.
    ~ScopeChain() override;

    // Stores scope value index (0 <= index < full size).
    void setScope(pelgc::GC* gc, int32_t index, Atom value);
    [[nodiscard]] Atom scope(int32_t index) const { return values()[index].get(); }
    [[nodiscard]] int32_t size() const { return types_->size(); }
    // Whether every value of the chain's size holds a value (none is null or undefined): found once
    // and kept until a value is stored again.
    [[nodiscard, gnu::always_inline]] bool holdsEveryScope() const {
        if (everyScopeHeld_ == kUnknown) [[unlikely]] findWhetherEveryScopeHeld();
        return everyScopeHeld_ == kHeld;
    }
    [[nodiscard]] int32_t fullSize() const { return valueCount_; }

    [[nodiscard]] DispatchTable* vtable() const { return vtable_; }
    [[nodiscard]] BlockEnv* blockEnv() const { return blockEnv_; }
    [[nodiscard]] ScopeTypeList* types() const { return types_; }
    [[nodiscard]] Namespace* defaultXmlNamespace() const { return defaultXmlNamespace_.get(); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    ScopeChain(DispatchTable* vtable, BlockEnv* blockEnv, ScopeTypeList* types, Namespace* defaultXmlNamespace,
               int32_t valueCount);
    [[nodiscard]] AtomMember* values() { return reinterpret_cast<AtomMember*>(this + 1); }
    [[nodiscard]] const AtomMember* values() const { return reinterpret_cast<const AtomMember*>(this + 1); }
    // Copies the first count values of source.
    void copyValues(pelgc::GC* gc, const ScopeChain* source, int32_t count);
    void findWhetherEveryScopeHeld() const;

    static constexpr int8_t kUnknown = -1;
    static constexpr int8_t kHeld = 1;

    // Set before the chain is reachable; never changed.
    DispatchTable* const vtable_;
    BlockEnv* const blockEnv_;
    ScopeTypeList* const types_;
    pelgc::GCMember<Namespace> defaultXmlNamespace_;
    const int32_t valueCount_;
    // What holdsEveryScope answers: kUnknown until asked since a value was last stored.
    mutable int8_t everyScopeHeld_ = kUnknown;
    // The values follow the chain: valueCount_ AtomMember fields.
};

}  // namespace vexcore
