#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class ScriptObject;

// The method a block's code last called by each of its pool's multinames on a global object or class
// made in that very block environment: entry c remembers, for multiname c + 1 (a name without
// run-time parts), that object and the method environment its dispatch table binds the name to. An
// object's dispatch table, that table's linked methods and its traits' bindings never change, so an
// entry answers for as long as the same object comes back, whatever else a script defines meanwhile.
// The entry keeps its object alive, which the block's scripts do anyway; objects of other block
// environments (another toplevel's, even of the same pool) are never remembered, so the cache never
// keeps a toplevel alive past its sandbox, and a global object given up after its script initialiser
// threw is forgotten at once. The object's dispatch table keeps the method. Traced 250 entries per
// step.
class BlockEnvCallCache final : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    [[nodiscard]] static BlockEnvCallCache* create(pelgc::GC* gc, uint32_t count);

    // The method remembered for index when receiver is the object it was called on; null otherwise
    // (index below count). An empty entry's object is null, so a null receiver finds no method there.
    [[nodiscard]] MethodEnv* find(uint32_t index, Atom receiver) const {
        const Entry& entry = entries()[index];
        return objectAtom(entry.receiver) == receiver ? entry.callee : nullptr;
    }
    // Remembers callee, the method receiver's dispatch table binds name index to (receiver: a global
    // object or a class of the block's own pool).
    void remember(uint32_t index, ScriptObject* receiver, MethodEnv* callee);
    // Empties the entries that remember receiver (a global object its script gave up).
    void forget(const ScriptObject* receiver);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~BlockEnvCallCache() override;

private:
    struct Entry {
        pelgc::GCMember<ScriptObject> receiver;
        // Held by the receiver's dispatch table.
        MethodEnv* callee = nullptr;
    };

    explicit BlockEnvCallCache(uint32_t count);
    [[nodiscard]] Entry* entries() const { return reinterpret_cast<Entry*>(const_cast<BlockEnvCallCache*>(this) + 1); }

    const uint32_t count_;
    // Followed by count_ entries.
};

}  // namespace vexcore
