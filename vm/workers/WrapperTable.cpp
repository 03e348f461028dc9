#include "vm/workers/WrapperTable.h"

#include "platform/gc/GC.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace vexcore {

namespace {

// Keyed by (core, shared object). Each core touches only its own entries, but the cores share the map,
// so every access is under one short lock that is never held while blocking.
std::mutex tableLock;
std::map<std::pair<const VmCore*, const void*>, ScriptObject*>& table() {
    static auto* entries = new std::map<std::pair<const VmCore*, const void*>, ScriptObject*>();
    return *entries;
}

}  // namespace

ScriptObject* WrapperTable::find(VmCore& core, const void* key) {
    ScriptObject* object = nullptr;
    {
        std::lock_guard lock(tableLock);
        auto found = table().find({&core, key});
        if (found == table().end()) return nullptr;
        object = found->second;
    }
    // Through the object's weak reference, so that an object the running sweep is about to free is not
    // brought back to life (it then reads as absent).
    return core.gc()->getWeakRef(object)->get<ScriptObject>();
}

void WrapperTable::add(VmCore& core, const void* key, ScriptObject* object) {
    std::lock_guard lock(tableLock);
    table()[{&core, key}] = object;
}

void WrapperTable::remove(const VmCore* core, const void* key, const ScriptObject* object) {
    std::lock_guard lock(tableLock);
    auto found = table().find({core, key});
    if (found != table().end() && found->second == object) table().erase(found);
}

void WrapperTable::forgetCore(const VmCore& core) {
    std::lock_guard lock(tableLock);
    auto& entries = table();
    const void* lastKey = reinterpret_cast<const void*>(~uintptr_t{0});
    entries.erase(entries.lower_bound({&core, nullptr}), entries.upper_bound({&core, lastKey}));
}

ClassClosure* WrapperTable::createRegisteredClass(DispatchTable* classTable,
                                                 ScriptObject* (*createInstance)(ClassClosure*), const void* classKey) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, createInstance);
    classObject->createPlainPrototype();
    if (VmCore* core = VmCore::getActiveCore()) add(*core, classKey, classObject);
    return classObject;
}

}  // namespace vexcore
