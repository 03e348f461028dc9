#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCTaggedMember.h"
#include "vm/core/Atom.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopePlace.h"
#include "vm/format/DefinitionNotes.h"
#include "vm/format/WorkLists.h"

namespace vexcore {

class AtomTableHolder;
class BlockEnv;
class ClassClosure;
class DispatchTable;
class FunctionObject;
class Multiname;
class Namespace;
class ResolvedSignature;
class ScriptObject;
class Toplevel;
class Traits;
class VmCore;

// A method bound to the scope it runs in: the method (description, signature, entries) and the
// scope chain (captured outer scope values, the class's dispatch table with its toplevel and traits,
// the block environment). Every call of script code goes through one: dispatch tables hold one per
// method slot, a function closure owns a FunctionEnv, each script has a ScriptEnv.
//
// The environment also serves the per-invocation needs of its method's code (argument count check,
// rest array, arguments object, activation objects, catch scopes, method closures) and the
// operations that running code performs through it (name lookup, super access, for-in stepping,
// creating classes and function closures).
//
// The extra word grows only: empty -> activation table (untagged) or closure cache (tag 1) -> a pair
// of both (tag 2). Every store into it goes through the write barrier.
class MethodEnv : public pelgc::GCObject {
public:
    // The direct entry compiled code calls: the method's implementation entry, reached on the first
    // call through a forwarding stub that copies it in.
    using Entry = MethodInfo::ImplementationEntry;

    // A plain environment of method over scope (see the constructor).
    [[nodiscard]] static MethodEnv* create(MethodInfo* method, ScopeChain* scope);

    // Stores the method and scope, has the execution manager set up the entry, and checks that the
    // method's declaring traits are the scope's dispatch-table traits (VerifyError #1107 otherwise,
    // after an "ERROR " line on the console).
    MethodEnv(MethodInfo* method, ScopeChain* scope);
    ~MethodEnv() override;

    // ---- Identity ------------------------------------------------------------------------------------

    [[nodiscard]] MethodInfo* method() const { return method_; }
    // The method's code address (its native entry's handler: a compiled method's function) as it was
    // when the environment was made, kept here so that a call through a dispatch slot compares it with
    // the functions it expects on one load from the environment. Compiled code is bound to its methods
    // before their classes make environments; one made earlier (a block's script environment) keeps
    // the address from before, which such a compare only takes for another function, and whose caller
    // then reads the method's own entry.
    [[nodiscard]] uintptr_t codeAddress() const { return codeAddress_; }
    [[nodiscard]] ScopeChain* scope() const { return scope_; }
    [[nodiscard]] DispatchTable* vtable() const { return scope_->vtable(); }
    // The toplevel of the scope's dispatch table (kept here: every call and error needs it), as the
    // core uses it.
    [[nodiscard]] InterpreterToplevel* interpreterToplevel() const { return toplevel_; }
    // The same toplevel as the runtime's Toplevel, for code above the core (where Toplevel is a complete
    // type: the cast is checked where the call is compiled).
    template <typename RuntimeToplevel = Toplevel>
    [[nodiscard]] RuntimeToplevel* toplevel() const {
        return static_cast<RuntimeToplevel*>(toplevel_);
    }
    [[nodiscard]] BlockEnv* blockEnv() const { return scope_->blockEnv(); }
    // Kept in the environment: every call of compiled code starts by reading it.
    [[nodiscard]] VmCore* core() const { return core_; }

    // ---- Calls ---------------------------------------------------------------------------------------

    // The Atom-level call: argv[0] the receiver, argv[1..argc] the arguments.
    Atom invoke(int32_t argc, Atom* argv) { return method_->invokeEntry()(this, argc, argv); }
    // The direct entry (see Entry).
    [[nodiscard]] Entry entry() const { return entry_; }
    void setEntry(Entry entry) { entry_ = entry; }
    // The stub every environment starts with: copies the method's implementation entry into the
    // environment and continues through it.
    static uintptr_t forwardingStub(MethodEnv* env, int32_t argc, uint32_t* args);

    // The method's signature, resolved on first use and kept by the environment so that its calls
    // need not fetch it from the method.
    [[nodiscard]] ResolvedSignature* resolvedSignature() {
        if (signature_ == nullptr) keepResolvedSignature();
        return signature_;
    }
    // What the interpreter prepares once for this environment's activations (a layout of its own,
    // opaque here), made at the first activation; null before.
    [[nodiscard]] std::byte* interpreterLayout() const { return interpreterLayout_.get(); }
    // A new zeroed layout of bytes bytes (made once: activations point at it).
    std::byte* makeInterpreterLayout(std::size_t bytes) {
        interpreterLayout_ = std::make_unique<std::byte[]>(bytes);
        return interpreterLayout_.get();
    }
    // ArgumentError #1063 naming the method, its required count and argc.
    [[noreturn]] void throwArgumentCountError(int32_t argc);
    // An Array of argv[p+1 .. argc] (p = the parameter count); empty when argc <= p.
    [[nodiscard]] ScriptObject* makeRestArray(Atom* argv, int32_t argc);
    // An Array of argv[1 .. argc] with a not-enumerable "callee": a method closure bound to argv[0]
    // for a method of a class, the function object for a function closure.
    [[nodiscard]] ScriptObject* makeArgumentsObject(Atom* argv, int32_t argc);
    // TypeError #1010 for undefined, #1009 for anything else.
    [[noreturn]] void throwNullReceiverError(Atom value);

    // ---- Debugger and profiler hooks -----------------------------------------------------------------

    // Counts the call in the block's counters (made on the first count).
    void debugEnter();
    // Calls of the method counted so far; 0 without counters.
    [[nodiscard]] int64_t invocationCount() const;
    // An Array of the captured scope values, innermost first; null when the chain is empty.
    [[nodiscard]] ScriptObject* lexicalScopes();

    // ---- Activation objects, catch scopes, closure cache ---------------------------------------------

    // The dispatch table of the method's activation objects, built on first use; null for a method
    // that needs no activation. VerifyError #1107 when the activation traits declare methods.
    [[nodiscard]] DispatchTable* activationVTable();
    // The weak-keyed table receiver -> weak reference of the method closure, made on first use.
    [[nodiscard]] AtomTableHolder* closureCache();
    // A new activation object (slots zero-filled, no delegate).
    [[nodiscard]] ScriptObject* newActivation();
    // newActivation, then the activation traits' slot initialiser run on it.
    [[nodiscard]] ScriptObject* newActivationInitialized();
    // The scope object of a catch block: a plain Object when catchTraits are Object's, otherwise an
    // object of the catch traits (one slot: the caught value).
    [[nodiscard]] Atom newCatchScope(Traits* catchTraits);

    // ---- Name lookup -----------------------------------------------------------------------------------

    // The object in which name is found, innermost first: the frame's scopes (scopeBase[0 ..
    // scopeDepth), `with` scopes from the top down to withBase searched dynamically, the others by
    // their traits), then the outer chain's entries, then the global object. Not found: the global
    // object, or ReferenceError #1065 when strict. outer may be null (this environment's scope).
    [[nodiscard]] Atom findproperty(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                                    bool strict, Atom* withBase);
    // The two halves of findproperty (outer not null): the search of the frame's and the outer
    // chain's scopes, answering the null object when none has name, then the global object and the
    // domain's scripts, with findproperty's answer or error. place, when given, is set to where the
    // first half found the name (left as it is when none has it).
    [[nodiscard]] Atom findInScopes(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                                    Atom* withBase, ScopePlace* place = nullptr);
    [[nodiscard]] Atom findBeyondScopes(ScopeChain* outer, Atom* scopeBase, int32_t scopeDepth, const Multiname* name,
                                        bool strict);
    // scopeValue when it or its delegate chain has name; otherwise the null object.
    [[nodiscard]] Atom searchWithScope(Atom scopeValue, const Multiname* name);
    // The global object of the script that defines name (run lazily), else global when it has the
    // name dynamically, else the null object. ReferenceError #1008 when two scripts define it.
    [[nodiscard]] Atom findGlobalProperty(Atom global, const Multiname* name);
    // The global object of the script that defines name; ReferenceError #1065 when none does.
    [[nodiscard]] ScriptObject* finddef(const Multiname* name);

    // ---- Super access ----------------------------------------------------------------------------------
    // Bindings come from the base table of the declaring class's dispatch table. The receiver has
    // been checked non-null and coerced to the base type already.

    [[nodiscard]] Atom getsuper(Atom receiver, const Multiname* name);
    void setsuper(Atom receiver, const Multiname* name, Atom value);
    // argv[0] is the receiver.
    Atom callsuper(const Multiname* name, int32_t argc, Atom* argv);

    // ---- Indexed access ------------------------------------------------------------------------------

    [[nodiscard]] Atom getpropertyInt(Atom object, int32_t index);
    [[nodiscard]] Atom getpropertyUint(Atom object, uint32_t index);
    [[nodiscard]] Atom getpropertyDouble(Atom object, double index);
    void setpropertyInt(Atom object, int32_t index, Atom value);
    void setpropertyUint(Atom object, uint32_t index, Atom value);
    void setpropertyDouble(Atom object, double index, Atom value);

    // ---- Properties ------------------------------------------------------------------------------------

    // Writes name on object as a set would, except that a constant may be written by the
    // initialiser of the traits that declares it (ReferenceError #1074 from any other method).
    void initproperty(Atom object, const Multiname* name, Atom value, DispatchTable* vtable);
    // The true or false atom; ReferenceError #1120 for a value that is no object.
    [[nodiscard]] Atom deleteproperty(Atom object, const Multiname* name);
    // The descendants of object (XML); TypeError #1016 for other values.
    [[nodiscard]] Atom getdescendants(Atom object, const Multiname* name);
    // XML and XMLList pass; TypeError #1123 for anything else.
    void checkfilter(Atom value);
    // The interned namespace of a Namespace value; TypeError #1080 for anything else.
    [[nodiscard]] Namespace* internRuntimeNamespace(Atom value);

    // ---- Object literals, closures, classes ------------------------------------------------------------

    // A new Object from pairCount name/value pairs on the operand stack: top points at the topmost
    // value, its name at top[-1], the pair below at top[-3] and top[-2], and so on. The last pair is
    // set first. TypeError #1009 for a name that is no non-null String.
    [[nodiscard]] ScriptObject* newobject(Atom* top, int32_t pairCount);
    // A function closure of method over this environment's scope and the frame's scope values
    // scopeValues[0 .. the method's scope depth beyond the outer chain).
    [[nodiscard]] FunctionObject* newfunction(MethodInfo* method, Atom* scopeValues);
    // The class object of classTraits: dispatch tables and scope chains made, signatures resolved,
    // the object created and its static initialiser run. base may be null for a class without base.
    [[nodiscard]] ClassClosure* newclass(Traits* classTraits, ClassClosure* base, ScopeChain* outer,
                                         Atom* scopeValues);

    // ---- for-in stepping (index 0: before the first property) --------------------------------------

    [[nodiscard]] int32_t hasnext(Atom object, int32_t index);
    [[nodiscard]] Atom nextname(Atom object, int32_t index);
    [[nodiscard]] Atom nextvalue(Atom object, int32_t index);
    // Steps *object / *index to the next enumerable property along the delegate chain; false (with
    // *object the null object) at the end.
    [[nodiscard]] bool hasnext2(Atom* object, int32_t* index);

    // ---- Compiled code's notes of definitions -----------------------------------------------------

    // A few global names of the method's pool (multiname indexes) that compiled code of the method
    // looked up, their definitions, and the core's definition generation when they were found: while
    // the generation stays, the lookup gives those objects again (no block came to define a name too,
    // no global object was given up). A move of the generation empties the notes of every
    // environment that holds some (VmCore::moveDefinitionGeneration), so a note answers with a
    // compare of its name alone. Compiled code gives each name the note it keeps it in (below
    // kDefinitionNotes, a constant of the lookup: vm/format/DefinitionNotes.h); a note is filled by
    // the first lookup of a name of it after the generation moved. The name 0 (no pool name) matches
    // nothing.
    [[nodiscard]] uint32_t notedName(uint32_t note) const { return notedNames_[note]; }
    [[nodiscard]] uint64_t notedGeneration() const { return notedGeneration_; }
    [[nodiscard]] ScriptObject* notedDefinition(uint32_t note) const { return notedDefinitions_[note]; }
    void noteDefinition(uint32_t note, uint32_t name, uint64_t generation, ScriptObject* definition);
    // Empties the notes (the generation moved) and leaves the core's list of noting environments.
    void forgetNotes();
    // The environment's place in the core's list of noting environments (-1: not in it).
    [[nodiscard]] int32_t notingIndex() const { return notingIndex_; }
    void setNotingIndex(int32_t index) { notingIndex_ = index; }

    // ---- Compiled code's work lists -----------------------------------------------------------------

    // The vector each work-list site of the method's compiled code keeps for good once it has run
    // (below kWorkLists, a constant of the site: vm/format/WorkLists.h), and the site's state: free
    // (empty, for the next call to take instead of making one), taken by a running call, or left
    // by a call that threw out (to be emptied before it is taken again); vm/aot/AotWorkLists.h. A
    // counted reference, kept by hand with the barrier of this container (a field's barrier would look
    // the container up from the slot): a kept vector is the environment's alone.
    [[nodiscard]] pelgc::RCObject* keptWorkList(uint32_t index) const { return workLists_[index]; }
    [[nodiscard]] WorkListState workListState(uint32_t index) const { return workListStates_[index]; }
    void setWorkListState(uint32_t index, WorkListState state) { workListStates_[index] = state; }
    // Keeps vector (null: none) in the site's slot, in place of the one it held.
    void keepWorkList(uint32_t index, pelgc::RCObject* vector) {
        gc()->writeBarrierRC(this, &workLists_[index], vector);
    }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

protected:
    // For the subclasses: registers this environment in its block's per-method table, held as hold
    // says, when that entry is still empty.
    void registerWithBlock(BlockEnv::SlotHold hold);

private:
    // Empties every note, leaving the environment's place in the core's list as it is.
    void clearNotes();
    // The extra word's tags.
    static constexpr uintptr_t kCacheTag = 1;
    static constexpr uintptr_t kPairTag = 2;
    static constexpr uintptr_t kTagMask = 3;
    // The two-word record of the pair form.
    struct ActivationAndCache;

    [[nodiscard]] DispatchTable* buildActivationVTable();
    void checkDeclaringTraits();
    void keepResolvedSignature();
    [[noreturn]] void throwCorruptBlock();

    Entry entry_ = &forwardingStub;
    const pelgc::GCMember<MethodInfo> method_;
    const uintptr_t codeAddress_;
    const pelgc::GCMember<ScopeChain> scope_;
    // Reachable through scope_, so not traced here.
    InterpreterToplevel* const toplevel_;
    VmCore* const core_;
    // Untagged: the activation table; kCacheTag: the closure cache; kPairTag: an ActivationAndCache.
    pelgc::GCTaggedMember<void, kTagMask> extra_;
    pelgc::GCMember<ResolvedSignature> signature_;
    std::unique_ptr<std::byte[]> interpreterLayout_;
    uint64_t notedGeneration_ = 0;
    std::array<uint32_t, kDefinitionNotes> notedNames_{};
    std::array<pelgc::GCMember<ScriptObject>, kDefinitionNotes> notedDefinitions_;
    int32_t notingIndex_ = -1;
    std::array<pelgc::RCObject*, kWorkLists> workLists_{};
    std::array<WorkListState, kWorkLists> workListStates_{};
};

}  // namespace vexcore
