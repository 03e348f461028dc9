#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/Atom.h"
#include "vm/core/BlockEnvCacheEntries.h"

namespace vexcore {

class MethodEnv;
class ScriptObject;

// One remembered call: the object called on and the method found there.
struct BlockEnvCallCacheEntry {
    pelgc::GCMember<ScriptObject> receiver;
    // Held by the receiver's dispatch table.
    MethodEnv* callee = nullptr;

    void trace(pelgc::GC* gc) const { receiver.trace(gc); }
};

// The method a block's code last called by each of its pool's multinames on a global object or class
// made in that very block environment: entry c remembers, for multiname c + 1 (a name without
// run-time parts), that object and the method environment its dispatch table binds the name to. An
// object's dispatch table, that table's linked methods and its traits' bindings never change, so an
// entry answers for as long as the same object comes back, whatever else a script defines meanwhile.
// The entry keeps its object alive, as the block's scripts do while they stand; objects of other
// block environments (another toplevel's, even of the same pool) are never remembered, so the cache
// never keeps a toplevel alive past its sandbox. When a script initialiser throws, its global object
// is given up and the whole cache emptied: a class that initialiser made captured that global in its
// scopes, so remembering the class would keep the global alive. The object's dispatch table keeps the
// method.
class BlockEnvCallCache final : public BlockEnvCacheEntries<BlockEnvCallCache, BlockEnvCallCacheEntry> {
public:
    [[nodiscard]] static BlockEnvCallCache* create(pelgc::GC* gc, uint32_t count) { return make(gc, count); }

    // The method remembered for index when receiver is the object it was called on; null otherwise
    // (index below count). An empty entry's object is null, so a null receiver finds no method there.
    [[nodiscard]] MethodEnv* find(uint32_t index, Atom receiver) const {
        const BlockEnvCallCacheEntry& entry = entries()[index];
        return objectAtom(entry.receiver) == receiver ? entry.callee : nullptr;
    }
    // Remembers callee, the method receiver's dispatch table binds name index to (receiver: a global
    // object or a class made in this block environment).
    void remember(uint32_t index, ScriptObject* receiver, MethodEnv* callee);
    // Empties every entry (a global object its script gave up may be reachable from any of them).
    void clear();

private:
    friend BlockEnvCacheEntries;
    explicit BlockEnvCallCache(uint32_t count) : BlockEnvCacheEntries(count) {}
};

}  // namespace vexcore
