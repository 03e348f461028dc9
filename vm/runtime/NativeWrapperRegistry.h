#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ErrorClass;
class NativeWrapperTable;
class ScriptObject;

// The script objects of one toplevel that stand for native objects shared between workers (worker
// handles, channels, mutexes, conditions, shareable byte-array buffers): asking twice for the script
// object of one native object gives the same object while it lives. Two tables hold the wrappers
// weakly, one keyed by the native object's address and one by a 32-bit id; a wrapper that was
// collected is simply absent, and the caller then makes and registers a new one.
//
// The toplevel owns one registry (traced from the toplevel) and answers its findWrapperBy... /
// registerWrapperBy... calls from it. Used only on the thread of the toplevel's core.
class NativeWrapperRegistry final : public pelgc::GCObject {
public:
    [[nodiscard]] static NativeWrapperRegistry* create(pelgc::GC* gc);

    // The registered wrapper, or null.
    [[nodiscard]] ScriptObject* findWrapperByAddress(const void* address);
    [[nodiscard]] ScriptObject* findWrapperById(uint32_t id);
    // Registers wrapper unless a live wrapper is registered already; answers the Atom of the wrapper
    // that is registered now. outOfMemoryError receives a growth failure (the toplevel's Error class).
    Atom registerWrapperByAddress(const void* address, ScriptObject* wrapper, ErrorClass* outOfMemoryError = nullptr);
    Atom registerWrapperById(uint32_t id, ScriptObject* wrapper, ErrorClass* outOfMemoryError = nullptr);

    // The keys: an 8-byte-aligned address as an integer-tagged word, an id as its integer Atom.
    [[nodiscard]] static Atom addressKey(const void* address);
    [[nodiscard]] static Atom idKey(uint32_t id) { return integerAtom(id); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    NativeWrapperRegistry(NativeWrapperTable* byAddress, NativeWrapperTable* byId)
        : byAddress_(byAddress), byId_(byId) {}

    [[nodiscard]] static ScriptObject* find(NativeWrapperTable* table, Atom key);
    static Atom registerIn(NativeWrapperTable* table, Atom key, ScriptObject* wrapper, ErrorClass* outOfMemoryError);

    NativeWrapperTable* byAddress_;
    NativeWrapperTable* byId_;
};

}  // namespace vexcore
