/*
 * Maps native addresses and ids to their script wrappers through two separate tables that share
 * one lookup and one registration routine. Each public call turns its argument into an Atom key,
 * then works on the table for that kind of key, so an address and an id can never be mistaken for
 * each other.
 */
#include "vm/runtime/NativeWrapperRegistry.h"

#include <cassert>

#include "platform/gc/GC.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/NativeWrapperTable.h"

namespace vexcore {

namespace {
constexpr int32_t kInitialCapacity = 8;
}

NativeWrapperRegistry* NativeWrapperRegistry::create(pelgc::GC* gc) {
    NativeWrapperTable* byAddress = NativeWrapperTable::create(gc, kInitialCapacity);
    NativeWrapperTable* byId = NativeWrapperTable::create(gc, kInitialCapacity);
    return new (gc) NativeWrapperRegistry(byAddress, byId);
}

Atom NativeWrapperRegistry::addressKey(const void* address) {
    // The tag goes into the low bits of the word, so these must be clear in the address.
    assert((reinterpret_cast<uintptr_t>(address) & kAtomTagMask) == 0);
    return pointerAtom(address, kIntegerTag);
}

ScriptObject* NativeWrapperRegistry::find(NativeWrapperTable* table, Atom key) {
    const Atom value = table->get(key);
    // A missing or collected wrapper reads as undefined, which becomes null here.
    return isObjectAtom(value) ? atomObject(value) : nullptr;
}

Atom NativeWrapperRegistry::registerIn(NativeWrapperTable* table, Atom key, ScriptObject* wrapper,
                                       ErrorClass* outOfMemoryError) {
    const Atom existing = table->get(key);
    // The first live wrapper wins: a second one for the same key is not stored, so callers must go
    // on with the returned Atom.
    if (isObjectAtom(existing)) return existing;
    const Atom atom = wrapper->toAtom();
    table->put(key, atom, outOfMemoryError);
    return atom;
}

ScriptObject* NativeWrapperRegistry::findWrapperByAddress(const void* address) {
    return find(byAddress_, addressKey(address));
}

ScriptObject* NativeWrapperRegistry::findWrapperById(uint32_t id) { return find(byId_, idKey(id)); }

Atom NativeWrapperRegistry::registerWrapperByAddress(const void* address, ScriptObject* wrapper,
                                                     ErrorClass* outOfMemoryError) {
    return registerIn(byAddress_, addressKey(address), wrapper, outOfMemoryError);
}

Atom NativeWrapperRegistry::registerWrapperById(uint32_t id, ScriptObject* wrapper, ErrorClass* outOfMemoryError) {
    return registerIn(byId_, idKey(id), wrapper, outOfMemoryError);
}

bool NativeWrapperRegistry::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    // Tracing keeps the tables alive, not the wrappers they hold weakly.
    gc->traceObject(byAddress_);
    gc->traceObject(byId_);
    return false;
}

}  // namespace vexcore
