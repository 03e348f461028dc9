#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/text/engine/ContentElementObject.h"

namespace vexcore {

class ObjectVectorObject;

// An ordered list of elements: a Vector.<ContentElement>, or none.
class GroupElementObject final : public ContentElementObject {
public:
    GroupElementObject(DispatchTable* vtable, ScriptObject* delegate) : ContentElementObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] int32_t textLength() const override;
    [[nodiscard]] String* rawText(VmCore& core) const override;
    [[nodiscard]] String* displayText(VmCore& core) const override;
    void setTextBlock(ScriptObject* block) override;

    [[nodiscard]] uint32_t count() const;
    // The element at an index below count(); null for a null entry.
    [[nodiscard]] ContentElementObject* at(uint32_t index) const;
    [[nodiscard]] ObjectVectorObject* vector() const;

    pelgc::GCMember<ScriptObject> elements;
};

}  // namespace vexcore
