#pragma once

#include <cstdint>

#include "vm/core/Binding.h"
#include "vm/core/BlockByteReader.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class BlockErrorReporter;
class NameTable;
class Namespace;
class PoolObject;
class String;
class Traits;
class TraitsBindings;
class VmCore;
struct TraitsEntry;

// Generates the binding table of a traits from its trait list: names to slots, methods and accessors,
// override kind checks, interface aliases, and (with types) the slot layout and the method array.
class TraitsBindingsBuilder {
public:
    // With a null toplevel every failure stops the process (regeneration of a table that already
    // passed these checks).
    [[nodiscard]] static TraitsBindings* build(Traits* traits, BlockErrorReporter* toplevel, bool withTypes);

private:
    TraitsBindingsBuilder(Traits* traits, BlockErrorReporter* toplevel, bool withTypes);

    TraitsBindings* run();
    [[nodiscard]] BlockByteReader listReader() const;
    // The entry's name and the namespace it is bound under (re-versioned for namespace sets).
    void entryName(const TraitsEntry& entry, String*& name, Namespace*& ns) const;
    [[nodiscard]] bool declaredIdsApply() const;
    [[nodiscard]] uint32_t slotIndexOf(const TraitsEntry& entry, uint32_t& count) const;
    [[nodiscard]] Binding checkOverride(const TraitsEntry& entry, String* name, Namespace* ns) const;
    [[nodiscard]] Traits* slotType(const TraitsEntry& entry) const;
    void walkNames();
    [[nodiscard]] uint32_t layoutSlots(TraitsBindings* bindings);
    void addInterfaceAliases(TraitsBindings* bindings);
    [[noreturn]] void fail(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr) const;
    [[nodiscard]] String* traitsName() const;

    Traits* traits_;
    PoolObject* pool_;
    VmCore& core_;
    BlockErrorReporter* toplevel_;
    bool withTypes_;
    TraitsBindings* base_ = nullptr;
    NameTable* names_ = nullptr;
    uint32_t slotCount_ = 0;
    uint32_t methodCount_ = 0;
    uint32_t baseSlotCount_ = 0;
    uint32_t fourByteSlots_ = 0;
    uint32_t eightByteSlots_ = 0;
    bool declaredIds_ = false;
};

}  // namespace vexcore
