#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/vm/textengine/ContentElementObject.h"
#include "player/vm/textengine/FontDescriptionObject.h"
#include "player/vm/textengine/TextJustifierObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native record of lumio.text.engine::TextBlock: one paragraph of content and the settings
// lines are made with. Rotations are quarter-turn codes (0 "rotate0", 1 "rotate270", 2
// "rotate180", 3 "rotate90"); the baseline zero is a baseline code (3 "roman" by default).
class TextBlockObject final : public ScriptObject {
public:
    TextBlockObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    int32_t lineRotation = 0;
    int32_t baselineZero = 3;
    bool applyNonLinearFontScaling = false;
    pelgc::GCMember<FontDescriptionObject> baselineFontDescription;
    double baselineFontSize = 12.0;
    pelgc::GCMember<ContentElementObject> content;
    int32_t bidiLevel = 0;
    pelgc::GCMember<TextJustifierObject> textJustifier;
    // The vector itself, checked when it was set.
    pelgc::GCMember<ScriptObject> tabStops;
};

}  // namespace vexcore
