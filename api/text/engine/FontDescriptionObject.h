#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native record of lumio.text.engine::FontDescription. Enumerations are stored as codes: the
// rendering mode (0 "cff", 1 "normal") and CFF hinting (0 "none", 1 "horizontalStem"); the lookup,
// posture and weight are flags. Nothing unlocks a locked description.
class FontDescriptionObject final : public ScriptObject {
public:
    FontDescriptionObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    int32_t renderingMode = 0;
    bool embeddedLookup = false;
    pelgc::GCMember<String> fontName;
    bool italic = false;
    bool bold = false;
    int32_t cffHinting = 0;
    bool locked = false;
};

}  // namespace vexcore
