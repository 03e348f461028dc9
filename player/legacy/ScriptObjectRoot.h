#pragma once

#include "platform/gc/GCRoot.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;

// Keeps one legacy object alive from outside the heap: a root over itself (in FixedMalloc memory) that
// holds a counted pointer to a plain Object made for it.
class ScriptObjectRoot : public pelgc::GCRoot {
public:
    // A holder of a new plain Object of the runtime.
    [[nodiscard]] static ScriptObjectRoot* create(LegacyRuntime& runtime);
    ~ScriptObjectRoot() override;

    [[nodiscard]] ScriptObject* object() const { return object_; }

private:
    explicit ScriptObjectRoot(pelgc::GC* gc);

    ScriptObject* object_ = nullptr;
};

}  // namespace lumio
