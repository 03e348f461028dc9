#pragma once

#include <cstdint>

#include "platform/gc/GCObject.h"

namespace pelgc {
class GCWeakRef;
}

namespace lumio {

class LegacyRuntime;
class ScriptObject;

// A reference to a legacy object that does not keep it alive through counting: the object's weak
// reference and, for an object that stands for a timeline, the timeline's dot-syntax target path as it
// was when the reference was made. Once the object is gone, the path finds its replacement (a clip
// reloaded at the same place). Load requests that call back into an object hold one.
class ScriptTargetReference : public pelgc::GCObject {
public:
    ~ScriptTargetReference() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // A new reference to the object, made by the object's runtime.
    [[nodiscard]] static ScriptTargetReference* create(ScriptObject& object);

    [[nodiscard]] const char* path() const { return path_; }
    [[nodiscard]] pelgc::GCWeakRef* weakRef() const { return weakRef_; }
    // The object went: the reference can only find a replacement by its path.
    virtual void detach();

protected:
    explicit ScriptTargetReference(ScriptObject& object);

    pelgc::GCWeakRef* weakRef_;
    char* path_ = nullptr;  // owned (systemAlloc)
    uint8_t byPath_ = 1;
    LegacyRuntime* runtime_;
};

// The handle of a legacy object (an object has at most one): a target reference that also names its
// object. Movie-clip values are handles, so a clip value outlives the clip being replaced.
class ScriptObjectHandle : public ScriptTargetReference {
public:
    // Skips the access rule of the running script.
    static constexpr uint32_t kSkipAccessRule = 1;

    [[nodiscard]] static ScriptObjectHandle* create(ScriptObject& object);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    void detach() override;

    // The object, or by path its replacement; null when gone, not found or not accessible.
    [[nodiscard]] ScriptObject* resolve(uint32_t flags) const;
    [[nodiscard]] ScriptObject* object() const { return object_; }

private:
    explicit ScriptObjectHandle(ScriptObject& object);

    ScriptObject* object_;
};

}  // namespace lumio
