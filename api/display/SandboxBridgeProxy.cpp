#include "api/display/SandboxBridgeProxy.h"

#include <alloca.h>

#include "platform/gc/GC.h"
#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptException.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Argument lists up to this many values are built on the native stack; longer ones on the
// collector's scratch stack.
constexpr int32_t kNativeArgumentLimit = 500;

// The local name of a property access (the bridge object is read by local name, in public).
String* localNameOf(VmCore& core, const Multiname* name) {
    return name->name() != nullptr ? name->name() : core.internConstantStringLatin1("");
}

Toplevel& toplevelOf(ScriptObject* object) { return static_cast<Toplevel&>(object->toplevel()); }

// Calls the engine-only bridge function name of the Security class of reader's world under a frame of
// the engine's code: the copies it makes may reach a world the reading code may not script itself.
Atom callBridgeFunction(Toplevel& reader, const char* name, int32_t argc, Atom* argv) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*reader.core());
    ClassClosure* security = core.engineHost().apiClassesOf(&reader).get(lumio::ApiClass::Security);
    if (security == nullptr) return kNullObjectAtom;
    Namespace* bridgeNamespace = core.internNamespace(
        core.newNamespaceFromString(core.internConstantStringLatin1("lumio:sandbox-bridge"), Namespace::kPublic));
    const Multiname function(bridgeNamespace, core.internConstantStringLatin1(name));
    argv[0] = security->toAtom();
    CallFrame frame;
    frame.enterContext(core, core.engineCodeContext());
    const Atom result = reader.callproperty(security->toAtom(), &function, argc, argv, security->vtable());
    frame.exit(core);
    return result;
}

// Throws a new Error of reader's world: nothing of the other world goes with it.
[[noreturn]] void throwFreshError(Toplevel& reader, const char* message) {
    VmCore& core = *reader.core();
    Atom argv[2] = {kUndefinedAtom, stringAtom(core.internConstantStringLatin1(message))};
    core.throwAtom(reader.builtinClass(BuiltinClassId::Error)->construct(1, argv));
}

// Runs a copy under a frame: an uncatchable exception goes on as it is; anything else the copy
// throws becomes a new Error of reader's world, never the thrown value itself.
template <typename Copy>
Atom guardedCopy(Toplevel& reader, Copy&& copy) {
    VmCore& core = *reader.core();
    Atom result = kNullObjectAtom;
    ScriptException* failed = nullptr;
    (void)catchScriptException(core, [&] { result = copy(); }, [&](ScriptException* thrown) { failed = thrown; });
    if (failed != nullptr) {
        if (failed->isUncatchable()) core.throwException(failed);
        throwFreshError(reader, "A value could not be copied across the sandbox bridge.");
    }
    return result;
}

// The values copied into the world that world's object belongs to: an Array there, or null when the
// copy is refused.
Atom copiesInto(Toplevel& reader, ScriptObject* world, Atom* values, int32_t count) {
    return guardedCopy(reader, [&] {
        Atom argv[3] = {kUndefinedAtom, world->toAtom(), reader.newArray(values, count)->toAtom()};
        return callBridgeFunction(reader, "copyForBridge", 2, argv);
    });
}

// One value copied into that world (null when refused); copiesInto guards the copy.
Atom copyInto(Toplevel& reader, ScriptObject* world, Atom value) {
    const Atom copies = copiesInto(reader, world, &value, 1);
    return isObjectAtom(copies) ? atomObject(copies)->getUintProperty(0) : kNullObjectAtom;
}

// Runs region; an uncatchable exception it throws goes on as it is, any other value it throws is
// copied into reader's world and thrown again there.
template <typename Region>
void rethrowingCopies(Toplevel& reader, Region&& region) {
    VmCore& core = *reader.core();
    ScriptException* failed = nullptr;
    (void)catchScriptException(core, region, [&](ScriptException* thrown) { failed = thrown; });
    if (failed == nullptr) return;
    if (failed->isUncatchable()) core.throwException(failed);
    core.throwAtom(copyInto(reader, reader.global(), failed->value()));
}

}  // namespace

SandboxBridgeProxy* SandboxBridgeProxy::create(Toplevel& reader, ScriptObject* bridge) {
    VmCore& core = *reader.core();
    // 1. Traits of its own: no base, no slots, no members, the plain object and the one field.
    PoolObject* pool = reader.builtinClass(BuiltinClassId::Object)->instanceTraits()->pool();
    constexpr auto size = static_cast<uint16_t>(sizeof(SandboxBridgeProxy));
    Traits* traits = Traits::create(pool, nullptr, size, size, 0, TraitsKind::kInstance);
    traits->setName(core.publicNamespaceForVersion(0), core.internConstantStringLatin1("SandboxBridgeProxy"));
    traits->setFinal();
    traits->resolveSignatures(reader.reporter());
    // 2. A dispatch table without base, bound to the reader's toplevel.
    DispatchTable* table = DispatchTable::create(core.gc(), &reader, traits, nullptr, nullptr);
    MethodEnvLinker linker(reader.reporter());
    table->link(nullptr, linker);
    // 3. and 4. The object, without a prototype, and its counted reference to the bridge.
    return new (core.gc(), traits) SandboxBridgeProxy(table, bridge);
}

SandboxBridgeProxy::SandboxBridgeProxy(DispatchTable* vtable, ScriptObject* bridge) : ScriptObject(vtable, nullptr) {
    bridge_ = bridge;
}

SandboxBridgeProxy::~SandboxBridgeProxy() { bridge_ = nullptr; }

bool SandboxBridgeProxy::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) bridge_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

// ---- Reads ---------------------------------------------------------------------------------------------

Atom SandboxBridgeProxy::arriving(Atom value) {
    Toplevel& reader = toplevelOf(this);
    VmCore& core = *reader.core();
    if (core.istype(value, core.blockLoader().builtinTraits(BuiltinType::kFunction))) {
        return guardedCopy(reader, [&] {
            Atom argv[5] = {kUndefinedAtom, value, bridge_->toAtom(), bridge_->toAtom(), reader.global()->toAtom()};
            return callBridgeFunction(reader, "proxyFunctionForBridge", 4, argv);
        });
    }
    return copyInto(reader, reader.global(), value);
}

Atom SandboxBridgeProxy::readNamed(String* name) {
    Toplevel& owner = toplevelOf(bridge_.get());
    const Multiname property = owner.publicName(name);
    Atom value = kUndefinedAtom;
    rethrowingCopies(toplevelOf(this), [&] { value = owner.getproperty(bridge_->toAtom(), &property, bridge_->vtable()); });
    return arriving(value);
}

bool SandboxBridgeProxy::hasNamed(String* name) {
    bool has = false;
    rethrowingCopies(toplevelOf(this),
                     [&] { has = toplevelOf(bridge_.get()).inOperator(stringAtom(name), bridge_->toAtom()) == kTrueAtom; });
    return has;
}

Atom SandboxBridgeProxy::getAtomProperty(Atom name) { return readNamed(core()->internAtom(name)); }

Atom SandboxBridgeProxy::getMultinameProperty(const Multiname* name) { return readNamed(localNameOf(*core(), name)); }

Atom SandboxBridgeProxy::getUintProperty(uint32_t index) { return readNamed(core()->internUint(index)); }

bool SandboxBridgeProxy::hasAtomProperty(Atom name) { return hasNamed(core()->internAtom(name)); }

bool SandboxBridgeProxy::hasMultinameProperty(const Multiname* name) { return hasNamed(localNameOf(*core(), name)); }

bool SandboxBridgeProxy::hasUintProperty(uint32_t index) { return hasNamed(core()->internUint(index)); }

// ---- Writes: the bridge object is not changed through its proxy ------------------------------------------

void SandboxBridgeProxy::setAtomProperty(Atom /*name*/, Atom /*value*/) {}

void SandboxBridgeProxy::setMultinameProperty(const Multiname* /*name*/, Atom /*value*/) {}

void SandboxBridgeProxy::setUintProperty(uint32_t /*index*/, Atom /*value*/) {}

bool SandboxBridgeProxy::deleteAtomProperty(Atom /*name*/) { return false; }

bool SandboxBridgeProxy::deleteMultinameProperty(const Multiname* /*name*/) { return false; }

bool SandboxBridgeProxy::delUintProperty(uint32_t /*index*/) { return false; }

// ---- Calls ---------------------------------------------------------------------------------------------

Atom SandboxBridgeProxy::callProperty(const Multiname* name, int32_t argc, Atom* argv) {
    Toplevel& reader = toplevelOf(this);
    Toplevel& owner = toplevelOf(bridge_.get());
    // The arguments, copied into the bridge's world (none when the copy is refused).
    const Atom copies = copiesInto(reader, bridge_.get(), argv + 1, argc);
    ScriptObject* copied = isObjectAtom(copies) ? atomObject(copies) : nullptr;
    const int32_t count = copied != nullptr ? static_cast<int32_t>(copied->getLength()) : 0;
    pelgc::ScratchGuard scratch;
    const std::size_t bytes = sizeof(Atom) * (static_cast<std::size_t>(count) + 1);
    auto* block = static_cast<Atom*>(count <= kNativeArgumentLimit ? alloca(bytes) : gc()->stackAllocPush(bytes, scratch));
    block[0] = bridge_->toAtom();
    for (int32_t i = 0; i < count; ++i) block[i + 1] = copied->getUintProperty(static_cast<uint32_t>(i));
    const Multiname method = owner.publicName(localNameOf(*core(), name));
    Atom result = kUndefinedAtom;
    rethrowingCopies(reader, [&] { result = owner.callproperty(bridge_->toAtom(), &method, count, block, bridge_->vtable()); });
    return copyInto(reader, reader.global(), result);
}

// ---- Enumeration: the bridge object's own, its values arriving as reads do --------------------------------

int32_t SandboxBridgeProxy::nextNameIndex(int32_t index) {
    int32_t next = 0;
    rethrowingCopies(toplevelOf(this), [&] { next = bridge_->nextNameIndex(index); });
    return next;
}

// Names arrive as strings: an object name (a Dictionary's key) is the bridge world's own object.
Atom SandboxBridgeProxy::nextName(int32_t index) {
    Atom name = kUndefinedAtom;
    rethrowingCopies(toplevelOf(this), [&] {
        name = bridge_->nextName(index);
        if (isObjectAtom(name)) name = stringAtom(core()->atomToString(name));
    });
    return name;
}

Atom SandboxBridgeProxy::nextValue(int32_t index) {
    Atom value = kUndefinedAtom;
    rethrowingCopies(toplevelOf(this), [&] { value = bridge_->nextValue(index); });
    return arriving(value);
}

}  // namespace vexcore
