#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/legacy/HeldScriptObject.h"

namespace pelgc {
class GC;
}

namespace lumio {

class ScriptObject;
class SecurityContext;

// The legacy global objects of a player, one per security context in the order they were built. Each
// is held (counted and rooted) until the player goes.
class LegacyGlobalObjects {
public:
    // The identity number the debugger knows a global object by.
    static constexpr int32_t kDebuggerId = -2;

    explicit LegacyGlobalObjects(pelgc::GC& gc) : gc_(gc) {}
    ~LegacyGlobalObjects();
    LegacyGlobalObjects(const LegacyGlobalObjects&) = delete;
    LegacyGlobalObjects& operator=(const LegacyGlobalObjects&) = delete;

    [[nodiscard]] ScriptObject* find(const SecurityContext* context) const;
    void add(SecurityContext* context, ScriptObject& global);

    struct Entry {
        SecurityContext* context;
        ScriptObject* global;
    };
    [[nodiscard]] std::vector<Entry> all() const;

private:
    struct HeldGlobal {
        HeldGlobal(pelgc::GC& gc, SecurityContext* owner, ScriptObject& object) : context(owner), global(gc, object) {}

        SecurityContext* context;
        HeldScriptObject global;
    };

    pelgc::GC& gc_;
    std::vector<std::unique_ptr<HeldGlobal>> held_;
};

}  // namespace lumio
