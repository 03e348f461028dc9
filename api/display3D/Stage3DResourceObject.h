#pragma once

#include <utility>

#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// A script object that holds one core resource of a context (a buffer or a program): one counted
// reference, dropped by dispose or, for an object never disposed, when the collector frees it. A
// resource whose context was disposed stays referenced but has no owner any more.
template <typename Derived, typename Resource, typename Base = ScriptObject>
class Stage3DResourceObject : public Base {
public:
    Stage3DResourceObject(DispatchTable* vtable, ScriptObject* delegate) : Base(vtable, delegate) {}
    ~Stage3DResourceObject() override {
        if (resource_ != nullptr) resource_->releaseReference();
    }

    static ScriptObject* createInstance(ClassClosure* classObject) {
        DispatchTable* instances = classObject->instanceTable();
        return new (classObject->gc(), instances->traits()) Derived(instances, classObject->prototypePtr());
    }
    // A new object of the class (constructed natively, as scripts cannot) holding the resource.
    [[nodiscard]] static Derived* create(Toplevel& toplevel, lumio::ApiClass type, Resource* resource) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
        ClassClosure* closure = core.apiClasses().get(type);
        Atom receiver[] = {closure->toAtom()};
        auto* object = static_cast<Derived*>(atomObject(closure->constructNative(&createInstance, 0, receiver)));
        object->resource_ = resource;
        return object;
    }

    // Null after dispose.
    [[nodiscard]] Resource* resource() const { return resource_; }
    void dispose() {
        if (resource_ == nullptr) return;
        resource_->prepareForWrite();
        std::exchange(resource_, nullptr)->releaseReference();
    }

private:
    Resource* resource_ = nullptr;
};

}  // namespace vexcore
