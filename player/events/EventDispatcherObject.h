#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;
class CodeContext;

// The native object behind lumio.events::EventDispatcher and every class derived from it: the
// aggregate target and the creator's code context (the listener table and dispatch follow).
class EventDispatcherObject : public ScriptObject {
public:
    EventDispatcherObject(DispatchTable* vtable, ScriptObject* delegate);
    ~EventDispatcherObject() override;

    // The creation procedure of EventDispatcher and of every class without a native object of its own.
    static ScriptObject* createInstance(ClassClosure* classObject);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The target given to the constructor, or null.
    [[nodiscard]] ScriptObject* aggregateTarget() const { return aggregateTarget_.get(); }
    void setAggregateTarget(ScriptObject* target) { aggregateTarget_ = target; }
    [[nodiscard]] CodeContext* getCreatorCodeContext() const { return creatorCodeContext_; }

private:
    pelgc::GCMember<ScriptObject> aggregateTarget_;
    CodeContext* creatorCodeContext_ = nullptr;
};

}  // namespace vexcore
