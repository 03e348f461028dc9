/*
 * Holds a run of text and answers its length, raw text and display text from one field, so the
 * three agree. With a null text the length is 0 and both text calls return null.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/text/engine/ContentElementObject.h"

namespace vexcore {

// A run of text (none when its text is null).
class TextElementObject final : public ContentElementObject {
public:
    TextElementObject(DispatchTable* vtable, ScriptObject* delegate) : ContentElementObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    // Has to visit text, the collected reference this class adds to its base.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] int32_t textLength() const override { return text.get() != nullptr ? text->length() : 0; }
    [[nodiscard]] String* rawText(VmCore& /*core*/) const override { return text.get(); }
    [[nodiscard]] String* displayText(VmCore& /*core*/) const override { return text.get(); }

    pelgc::GCMember<String> text;
};

}  // namespace vexcore
