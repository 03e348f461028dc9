#pragma once

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "platform/gc/GCRoot.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// Script objects a core keeps alive although script code may hold no reference to them, because news
// for them can come from other threads (a Worker with "workerState" listeners). A root over its own
// allocation that traces every pinned object. A pin also counts as one reference to the object: reference
// counts record heap references only, so an object held by nothing but this set would otherwise be
// reaped as soon as no stack points to it, the set's tracing notwithstanding.
class PinnedObjects final : public pelgc::GCRoot {
public:
    explicit PinnedObjects(pelgc::GC* gc) : GCRoot(gc, this, sizeof(*this), true) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Pinning twice keeps one entry (and one reference); unpin releases it.
    void pin(vexcore::ScriptObject* object);
    void unpin(vexcore::ScriptObject* object);
    [[nodiscard]] bool isPinned(vexcore::ScriptObject* object) const { return objects_.count(object) != 0; }

private:
    std::unordered_set<vexcore::ScriptObject*> objects_;
};

// Runs a completion's unpin when its scope ends, however the script call inside ends (a script
// exception unwinds through the scope): the pin is the only reference to the function being called.
template <typename Unpin>
class UnpinOnScopeExit final {
public:
    explicit UnpinOnScopeExit(Unpin unpin) : unpin_(std::move(unpin)) {}
    ~UnpinOnScopeExit() { unpin_(); }
    UnpinOnScopeExit(const UnpinOnScopeExit&) = delete;
    UnpinOnScopeExit& operator=(const UnpinOnScopeExit&) = delete;

private:
    Unpin unpin_;
};

}  // namespace lumio
