#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCVectorMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Binding.h"
#include "vm/core/NameTable.h"

namespace vexcore {

// A slot offset rounded up to the next multiple of 8 bytes.
[[nodiscard]] inline uint32_t alignTo8(uint32_t value) { return (value + 7) & ~7u; }

class BlockErrorReporter;
class MethodInfo;
class Multiname;
class Namespace;
class NamespaceSet;
class String;
class Traits;

// The name table of one type: (local name, namespace) -> binding word, with, once the type is
// resolved, the type and place of every slot and the method bound at every method index. Slot and
// method arrays start as copies of the base's, so inherited indexes keep their meaning. Generated on
// demand from the block (a cache the traits holds weakly); regeneration gives an equal table.
class TraitsBindings final : public pelgc::GCObject {
public:
    struct Slot {
        Traits* type;         // null: `*`
        uint32_t descriptor;  // byte offset × 4 + storage code; 15 or less: not placed
    };
    // A binding found with the namespace that matched.
    struct Found {
        Binding binding;
        Namespace* ns;
    };

    [[nodiscard]] Traits* owner() const { return owner_; }
    [[nodiscard]] TraitsBindings* base() const { return base_; }
    [[nodiscard]] NameTable* names() const { return names_; }
    [[nodiscard]] uint32_t slotCount() const { return slotCount_; }
    [[nodiscard]] uint32_t methodCount() const { return methodCount_; }
    // Bytes of the slot area including inherited slots, a multiple of 8.
    [[nodiscard]] uint32_t slotAreaSize() const { return slotAreaSize_; }
    [[nodiscard]] bool hasTypes() const { return hasTypes_; }

    // With types only: the slot's type and descriptor, and the method at an index.
    [[nodiscard]] Traits* slotType(uint32_t index) const { return slots_[index].type; }
    [[nodiscard]] uint32_t slotDescriptor(uint32_t index) const { return slots_[index].descriptor; }
    [[nodiscard]] uint32_t slotOffset(uint32_t index) const { return slotDescriptorOffset(slots_[index].descriptor); }
    [[nodiscard]] SlotStorage slotStorage(uint32_t index) const {
        return slotDescriptorStorage(slots_[index].descriptor);
    }
    [[nodiscard]] MethodInfo* method(uint32_t index) const { return methods_[index]; }

    // Lookups along the chain from this table to its bases; the first hit, or kNoBinding.
    [[nodiscard]] Binding find(const String* name, const Namespace* ns) const;
    // kAmbiguousBinding when the set matches different bindings.
    [[nodiscard]] Binding findInNamespaceSet(const String* name, const NamespaceSet* set) const;
    // By name alone: the first entry in table order.
    [[nodiscard]] Found findByName(const String* name) const;
    // The binding of a multiname without runtime parts and the type that declared it (protected
    // members are reported against the topmost class that binds them under its protected namespace).
    [[nodiscard]] Binding findWithDeclarer(const Multiname& name, Traits*& declarer) const;

    // Override signature check of virt (overridden) against over (overriding); writes the reason
    // to the core's console when it fails.
    [[nodiscard]] bool checkOverrideSignature(MethodInfo* virt, MethodInfo* over, BlockErrorReporter* toplevel);
    // Every interface member has a matching implementation.
    [[nodiscard]] bool checkInterfaceImplementations(BlockErrorReporter* toplevel);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The link of the core's recent-object cache.
    pelgc::GCObject* cacheLink = nullptr;

private:
    friend class TraitsBindingsBuilder;
    friend class Traits;
    TraitsBindings(Traits* owner, TraitsBindings* base, NameTable* names, uint32_t slotCount, uint32_t methodCount,
                   bool withTypes);

    Traits* owner_;
    TraitsBindings* base_;
    NameTable* names_;
    uint32_t slotCount_;
    uint32_t methodCount_;
    uint32_t slotAreaSize_ = 0;
    bool hasTypes_;
    pelgc::GCVectorMember<Slot> slots_;
    pelgc::GCVectorMember<MethodInfo*> methods_;
};

}  // namespace vexcore
