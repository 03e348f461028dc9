/*
 * Binds a method to the scope chain it runs in and builds the objects its code needs while
 * running: rest arrays, arguments objects, activations and catch scopes. The constructor refuses a
 * method whose declaring traits differ from those the scope's table binds. Activation table and
 * closure cache are made on first use and share the one word extra_, whose tag tells which of them
 * it holds. Noted definitions hold for one generation, and an environment with notes is listed in
 * the core until it forgets them or dies.
 */
#include "vm/core/MethodEnv.h"

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/FunctionEnv.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"
#include "vm/core/WeakKeyTable.h"
#include "vm/core/ExecutionHooks.h"

namespace vexcore {

// The pair form of the extra word: both the activation table and the closure cache.
struct MethodEnv::ActivationAndCache final : public pelgc::GCObject {
    pelgc::GCMember<DispatchTable> activationTable;
    pelgc::GCMember<AtomTableHolder> closureCache;

    bool trace(pelgc::GC* gc, std::size_t /*cursor*/) override {
        activationTable.trace(gc);
        closureCache.trace(gc);
        return false;
    }
};

MethodEnv* MethodEnv::create(MethodInfo* method, ScopeChain* scope) {
    return new (scope->gc()) MethodEnv(method, scope);
}

// The initializers read through both pointers, so neither method nor scope may be null.
MethodEnv::MethodEnv(MethodInfo* method, ScopeChain* scope)
    : method_(method),
      codeAddress_(method->nativeEntry().handler),
      scope_(scope),
      toplevel_(static_cast<InterpreterToplevel*>(scope->vtable()->toplevel())),
      core_(&scope->blockEnv()->core()) {
    // 1. The execution manager makes sure the method can be entered.
    if (ExecutionHooks* hooks = core()->executionHooks()) hooks->setupEnv(this);
    // 2. The method must belong to the traits whose table this scope binds.
    checkDeclaringTraits();
}

MethodEnv::~MethodEnv() {
    // An index of 0 or more means the core's list still names this environment; it must leave the
    // list before its memory goes.
    if (notingIndex_ >= 0) core_->removeNotingEnv(this);
    // The work lists are raw pointers that each hold a reference, so no member destructor gives
    // the count back.
    for (pelgc::RCObject* kept : workLists_) {
        if (kept != nullptr) pelgc::RCObject::decrementRef(kept);
    }
}

void MethodEnv::checkDeclaringTraits() {
    Traits* declarer = method_->declaringTraits();
    Traits* bound = vtable()->traits();
    // Traits are compared by identity. A mismatch is first written to the console with both
    // traits, then thrown as a corrupt block.
    if (declarer == bound) return;
    TextWriter& console = core()->console();
    method_->writeTo(console.writeCString("ERROR ")).writeChar(' ');
    if (declarer != nullptr) {
        declarer->print(console);
    } else {
        console.writeCString("null");
    }
    bound->print(console.writeChar(' ')).writeChar('\n');
    throwCorruptBlock();
}

void MethodEnv::throwCorruptBlock() { interpreterToplevel()->verifyErrorClass().throwError(ErrorId::CorruptBlock); }


void MethodEnv::registerWithBlock(BlockEnv::SlotHold hold) {
    // A method with a negative id has no place in the block's table and is not registered.
    if (method_->methodId() >= 0) (void)blockEnv()->registerMethodEnv(method_, this, hold);
}

// Replaces entry_ with the method's implementation entry and then makes the call with the same
// arguments, so later calls through entry_ skip this step.
uintptr_t MethodEnv::forwardingStub(MethodEnv* env, int32_t argc, uint32_t* args) {
    const Entry entry = env->method_->implementationEntry();
    env->entry_ = entry;
    return entry(env, argc, args);
}

// ---- Calls and arguments ---------------------------------------------------------------------------------

void MethodEnv::keepResolvedSignature() {
    if (!method_->hasFlag(MethodInfo::kSignatureResolved)) {
        (void)method_->resolveSignature(interpreterToplevel()->reporter());
    }
    // Read only after the resolve step above; the member keeps the signature reachable through
    // trace().
    signature_ = method_->getSignature();
}

void MethodEnv::throwArgumentCountError(int32_t argc) {
    InterpreterToplevel* top = interpreterToplevel();
    (void)method_->resolveSignature(top->reporter());
    ResolvedSignature* signature = method_->getSignature();
    VmCore* vm = core();
    // The required count is named, also when too many were passed.
    vm->throwErrorV(top->argumentErrorClass(), ErrorId::WrongArgumentCount, method_->getMethodName(),
                    vm->intToString(signature->requiredCount()), vm->intToString(argc));
}

// argv[0] is the receiver and argc does not count it. With 2 declared parameters and argc 5, the
// rest starts at argv[3] and has 3 entries. With argc 2 or less it is an empty array, not null.
ScriptObject* MethodEnv::makeRestArray(Atom* argv, int32_t argc) {
    const int32_t params = method_->getSignature()->paramCount();
    if (argc <= params) return interpreterToplevel()->newArray(nullptr, 0);
    return interpreterToplevel()->newArray(argv + params + 1, argc - params);
}

ScriptObject* MethodEnv::makeArgumentsObject(Atom* argv, int32_t argc) {
    InterpreterToplevel* top = interpreterToplevel();
    // 1. The arguments after the receiver.
    ScriptObject* arguments = top->newArray(argv + 1, argc);
    // 2. The callee: the method bound to its receiver, or the function closure that owns this
    //    environment.
    Atom callee = kNullObjectAtom;
    if (method_->hasFlag(MethodInfo::kHasDeclarer)) {
        callee = top->newMethodClosure(this, argv[0]);
    } else if (auto* functionEnv = dynamic_cast<FunctionEnv*>(this); functionEnv != nullptr) {
        // A function environment without a closure leaves the callee as the null atom set above.
        if (ScriptObject* function = functionEnv->callee()) callee = function->toAtom();
    }
    // 3. "callee", not enumerable.
    const Atom name = stringAtom(core()->constant(CoreString::kCallee));
    arguments->setAtomProperty(name, callee);
    arguments->setAtomPropertyIsEnumerable(name, false);
    return arguments;
}

// Any value but undefined is reported as null, so this is meant for those two values only.
void MethodEnv::throwNullReceiverError(Atom value) {
    interpreterToplevel()->throwTypeError(isUndefinedAtom(value) ? ErrorId::ConvertUndefinedToObject
                                                      : ErrorId::ConvertNullToObject);
}

// ---- Debugger and profiler hooks -------------------------------------------------------------------------

void MethodEnv::debugEnter() {
    // Method ids index the block's methods.
    const int32_t index = method_->methodId();
    int64_t* counters = blockEnv()->countingInvocations();
    // The sign is tested before the cast, and the bound before the counter is touched.
    if (counters != nullptr && index >= 0 && static_cast<uint32_t>(index) < blockEnv()->methodEnvCount()) ++counters[index];
}

// Gives 0 both for a method that was never counted and for one that has no counter.
int64_t MethodEnv::invocationCount() const {
    const int32_t index = method_->methodId();
    const int64_t* counters = blockEnv()->invocationCounters();
    if (counters == nullptr || index < 0 || static_cast<uint32_t>(index) >= blockEnv()->methodEnvCount()) return 0;
    return counters[index];
}

ScriptObject* MethodEnv::lexicalScopes() {
    const int32_t count = scope_->size();
    if (count == 0) return nullptr;
    // Innermost first.
    ScriptObject* scopes = interpreterToplevel()->newArray(nullptr, 0);
    // With 3 scopes, entry 0 is scope(2) and entry 2 is scope(0).
    for (int32_t i = 0; i < count; ++i) scopes->setUintProperty(static_cast<uint32_t>(i), scope_->scope(count - 1 - i));
    return scopes;
}

// ---- Activation objects, catch scopes, closure cache -----------------------------------------------------

DispatchTable* MethodEnv::activationVTable() {
    // Null tells the caller that this method has no activation; newActivation() turns it into a
    // corrupt-block error.
    if (!method_->needsActivation()) return nullptr;
    // An untagged word is the table; a pair holds it first.
    if (extra_.word() != 0 && extra_.tag() == 0) return static_cast<DispatchTable*>(extra_.pointer());
    if (extra_.tag() == kPairTag) {
        auto* pair = static_cast<ActivationAndCache*>(extra_.pointer());
        if (pair->activationTable != nullptr) return pair->activationTable;
    }
    DispatchTable* table = buildActivationVTable();
    // Only a cache so far: both go into a pair.
    if (extra_.tag() == kCacheTag) {
        auto* pair = new (gc()) ActivationAndCache();
        pair->activationTable = table;
        // The cache is taken out of the old word before the next line overwrites that word with
        // the pair.
        pair->closureCache = static_cast<AtomTableHolder*>(extra_.pointer());
        extra_.set(pair, kPairTag);
    } else {
        // Tag 0 marks a bare table, which the test at the top relies on.
        extra_.set(table, 0);
    }
    return table;
}

DispatchTable* MethodEnv::buildActivationVTable() {
    Traits* activation = method_->activationTraits();
    if (activation == nullptr) throwCorruptBlock();
    // The activation may declare slots only: a method of its own would need a dispatch slot.
    InterpreterToplevel* top = interpreterToplevel();
    // Signatures are resolved before the bindings are asked for their method count.
    activation->resolveSignatures(top->reporter());
    if (activation->getTraitsBindings()->methodCount() != 0) throwCorruptBlock();
    // The table, over the method's scope with the activation's declared scope types.
    pelgc::GC* collector = gc();
    DispatchTable* table = DispatchTable::create(collector, top, activation, nullptr, scope_);
    auto* types = static_cast<ScopeTypeList*>(method_->activationScope());
    // Without scope types recorded on the method, those of the activation's declaring scope are
    // used.
    if (types == nullptr) types = static_cast<ScopeTypeList*>(activation->declaringScope());
    ScopeChain* chain = scope_->withDispatchTable(collector, table, blockEnv(), types);
    MethodEnvLinker linker(top->reporter());
    // The table has to exist before the chain that binds it, and linking needs that chain, so it
    // comes last.
    table->link(chain, linker);
    return table;
}

// Handles four states of extra_: cache alone, pair, table alone and empty. A cache made here is
// stored before it is returned, so later calls get the same one.
AtomTableHolder* MethodEnv::closureCache() {
    if (extra_.tag() == kCacheTag) return static_cast<AtomTableHolder*>(extra_.pointer());
    ActivationAndCache* pair = extra_.tag() == kPairTag ? static_cast<ActivationAndCache*>(extra_.pointer()) : nullptr;
    if (pair != nullptr && pair->closureCache != nullptr) return pair->closureCache;
    AtomTableHolder* cache = WeakKeyTable::create(gc(), 2);
    if (pair != nullptr) {
        pair->closureCache = cache;
    } else if (extra_.word() != 0) {
        // An activation table is there: both go into a pair.
        pair = new (gc()) ActivationAndCache();
        // Neither a cache nor a pair at this point, so a non-zero word can only be the untagged
        // table.
        pair->activationTable = static_cast<DispatchTable*>(extra_.pointer());
        pair->closureCache = cache;
        extra_.set(pair, kPairTag);
    } else {
        // Without the tag, activationVTable() would take the cache for a table.
        extra_.set(cache, kCacheTag);
    }
    return cache;
}

ScriptObject* MethodEnv::newActivation() {
    DispatchTable* table = activationVTable();
    if (table == nullptr) throwCorruptBlock();
    return new (gc(), table->traits()) ScriptObject(table, nullptr);
}

ScriptObject* MethodEnv::newActivationInitialized() {
    ScriptObject* activation = newActivation();
    // The initializer gets the activation as its receiver and no arguments, hence argc 0 with one
    // entry in argv. Without an initializer the object is returned as created.
    if (MethodEnv* init = activation->vtable()->init()) {
        Atom argv[1] = {activation->toAtom()};
        init->invoke(0, argv);
    }
    return activation;
}

Atom MethodEnv::newCatchScope(Traits* catchTraits) {
    InterpreterToplevel* top = interpreterToplevel();
    // An untyped catch, or one typed as Object, needs no table of its own: a plain object serves
    // as the scope.
    if (catchTraits == nullptr || catchTraits->isBuiltin(BuiltinType::kObject)) return top->newObject()->toAtom();
    pelgc::GC* collector = gc();
    // Table and chain are built anew on each call; unlike the activation table, they are not kept
    // in extra_.
    DispatchTable* table = DispatchTable::create(collector, top, catchTraits, nullptr, scope_);
    ScopeChain* chain = scope_->withDispatchTable(collector, table, blockEnv(), nullptr);
    MethodEnvLinker linker(top->reporter());
    table->link(chain, linker);
    return (new (collector, catchTraits) ScriptObject(table, nullptr))->toAtom();
}

void MethodEnv::noteDefinition(uint32_t note, uint32_t name, uint64_t generation, ScriptObject* definition) {
    if (generation != notedGeneration_) {
        // The other notes are of an earlier generation (the move emptied them already, unless the
        // environment was not in the core's list): emptied, so that none answers in this one.
        notedGeneration_ = generation;
        // Clearing must come before the new note is stored, or it would wipe that note too. If the
        // notes are of generation 7 and this call brings 8, all of them go and only the new one
        // remains.
        clearNotes();
    }
    // A negative index means not listed, so an environment already in the list is not added twice.
    if (notingIndex_ < 0) core_->addNotingEnv(this);
    notedNames_[note] = name;
    notedDefinitions_[note] = definition;
}

// Resets the index without calling removeNotingEnv(), so the list itself is the caller's to
// update. The next noteDefinition() lists the environment again.
void MethodEnv::forgetNotes() {
    clearNotes();
    notingIndex_ = -1;
}

void MethodEnv::clearNotes() {
    notedNames_.fill(0);
    for (pelgc::GCMember<ScriptObject>& noted : notedDefinitions_) noted = nullptr;
}

bool MethodEnv::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    method_.trace(gc);
    scope_.trace(gc);
    extra_.trace(gc);
    for (pelgc::GCMember<ScriptObject>& noted : notedDefinitions_) noted.trace(gc);
    // Raw pointers have no trace() of their own, so the collector is handed each object directly.
    for (pelgc::RCObject* kept : workLists_) gc->traceObject(kept);
    signature_.trace(gc);
    return false;
}

}  // namespace vexcore
