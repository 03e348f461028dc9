#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native record of lumio.text::Font: its lookup key (the name, a space and the style, or the
// key of the movie table that holds it), name, type ("embedded", "embeddedCFF" or "device") and
// style ("regular", "bold", "italic" or "boldItalic"); all null until the font is filled.
class FontObject final : public ScriptObject {
public:
    FontObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    pelgc::GCMember<String> key;
    pelgc::GCMember<String> fontName;
    pelgc::GCMember<String> fontType;
    pelgc::GCMember<String> fontStyle;
};

}  // namespace vexcore
