#pragma once

#include <cstdint>

#include "api/events/EventDispatcherObject.h"

namespace vexcore {

class ClassClosure;

// An instance of lumio.net::FileReference, and of File, which extends it: it holds the handle of the
// file the open dialog chose for it, so that the chosen path is forgotten once nothing can use it: when
// the reference is collected or takes another choice.
class FileReferenceObject final : public EventDispatcherObject {
public:
    FileReferenceObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~FileReferenceObject() override;
    FileReferenceObject(const FileReferenceObject&) = delete;
    FileReferenceObject& operator=(const FileReferenceObject&) = delete;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // Holds the handle (0: none), letting the one held before go.
    void holdChosen(uint64_t handle);

private:
    uint64_t chosen_ = 0;
};

}  // namespace vexcore
