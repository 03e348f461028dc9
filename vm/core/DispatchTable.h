#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/PlacedElements.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ClassClosure;
class DispatchTableLinker;
class MethodEnv;
class ScopeChain;
class ScriptObject;
class ScriptObjectToplevel;
class Traits;

// The class binding of script objects: the toplevel their operations throw and call through, the
// traits that lay them out, the base class's table, the scope chain their methods close over, and the
// method environment of every dispatch slot of the traits' bindings. A class object's table also
// names the table of its instances; every table names its initialiser's environment and the procedure
// that makes instances.
//
// A table is made unlinked and linked once on first use of its class, activation or catch scope;
// a slot whose method is the base traits' method at the same index holds the base table's very
// environment, so environments are shared down the class tree until a method is overridden. Fields
// change while the collector may be marking, so every store goes through the write barrier.
class DispatchTable final : public pelgc::GCObject {
public:
    static constexpr int32_t kInterfaceBucketCount = 7;
    static constexpr std::size_t kTraceStep = 250;

    // How instances of a class are made: the class object in, the new unconstructed instance out.
    using CreateInstanceProc = ScriptObject* (*)(ClassClosure* classObject);

    // An unlinked table with room for one environment per dispatch slot of traits' bindings (at least
    // one). The instance-creation procedure is the base table's, or for a table without base the one
    // that refuses to make instances.
    [[nodiscard]] static DispatchTable* create(pelgc::GC* gc, ScriptObjectToplevel* toplevel, Traits* traits,
                                               DispatchTable* base, ScopeChain* scope);

    [[nodiscard]] ScriptObjectToplevel* toplevel() const { return toplevel_; }
    [[nodiscard]] Traits* traits() const { return traits_; }
    // Null at the root of the class chain and for catch scopes.
    [[nodiscard]] DispatchTable* base() const { return base_; }
    [[nodiscard]] ScopeChain* scope() const { return scope_; }

    // The initialiser's environment (constructor, class or script initialiser); null until linked.
    [[nodiscard]] MethodEnv* init() const { return init_; }
    void setInit(MethodEnv* init);
    // For a class object's table: the table of its instances; else null.
    [[nodiscard]] DispatchTable* instanceTable() const { return instanceTable_; }
    void setInstanceTable(DispatchTable* table);
    [[nodiscard]] CreateInstanceProc createInstance() const { return createInstance_; }
    void setCreateInstance(CreateInstanceProc proc) { createInstance_ = proc; }

    // How the instances keep their elements when as numbers in place (a numeric vector's table, set
    // by its class); Kind::kNone for every other table.
    [[nodiscard]] PlacedElements placedElements() const { return placedElements_; }
    void setPlacedElements(PlacedElements elements) { placedElements_ = elements; }

    [[nodiscard]] bool isLinked() const { return linked_; }
    // The environments of the dispatch slots (a getter at index i, its setter at i + 1).
    [[nodiscard]] uint32_t methodCount() const { return methodCount_; }
    [[nodiscard]] MethodEnv* methodEnv(uint32_t index) const { return slots()[index].env; }
    // The code address of the slot's environment (MethodEnv::codeAddress), 0 for an empty slot: kept
    // beside the environment, so that compiled code that compares a receiver's slot with the functions
    // it names loads it from the table at once, without waiting on the environment's load.
    [[nodiscard]] uintptr_t slotCode(uint32_t index) const { return slots()[index].code; }
    void setMethodEnv(uint32_t index, MethodEnv* env);
    // Interface buckets: each holds an object callable like a method environment (a resolver, a
    // conflict stub or the one implementing environment); null until the execution manager fills them.
    [[nodiscard]] void* interfaceBucket(int32_t index) const { return interfaceBuckets_[index]; }
    void setInterfaceBucket(int32_t index, void* bucket);
    [[nodiscard]] uint64_t traitsWord() const { return traitsWord_; }

    // Creates the method environments once (a linked table returns at once): resolves the traits if
    // needed (recording the scope's types as their declaring scope), makes the initialiser's
    // environment, shares or makes each slot's environment, then has the interface resolvers
    // installed. An empty slot stays null and is reported under the "traits" verbose word.
    void link(ScopeChain* scope, DispatchTableLinker& linker);

    // The fixed part, two words per slot, and the size of every bound method not shared with the base
    // traits, over the whole base chain.
    [[nodiscard]] std::size_t bytesUsed() const;

    // The fixed pointers, then the slots 250 per step.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    DispatchTable(ScriptObjectToplevel* toplevel, Traits* traits, DispatchTable* base, ScopeChain* scope,
                  uint32_t methodCount);
    // A dispatch slot: its environment and that environment's code address.
    struct Slot {
        pelgc::GCMember<MethodEnv> env;
        uintptr_t code;
    };
    [[nodiscard]] Slot* slots() const { return reinterpret_cast<Slot*>(const_cast<DispatchTable*>(this) + 1); }
    void linkSlot(uint32_t index, ScopeChain* scope, DispatchTableLinker& linker);

    // Set once at construction, before the table is reachable.
    const pelgc::GCMember<ScriptObjectToplevel> toplevel_;
    pelgc::GCMember<MethodEnv> init_;
    const pelgc::GCMember<DispatchTable> base_;
    pelgc::GCMember<DispatchTable> instanceTable_;
    const pelgc::GCMember<Traits> traits_;
    CreateInstanceProc createInstance_;
    bool linked_ = false;
    PlacedElements placedElements_;
    pelgc::GCMember<void> interfaceBuckets_[kInterfaceBucketCount];
    // Copied from the traits at construction; not a collected reference.
    uint64_t traitsWord_ = 0;
    const pelgc::GCMember<ScopeChain> scope_;
    const uint32_t methodCount_;
    // Followed by methodCount_ slots, zeroed by the allocation.
};

}  // namespace vexcore
