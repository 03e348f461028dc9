#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/text/engine/FontDescriptionObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native record of lumio.text.engine::ElementFormat; enumerations are stored as codes (the
// baseline codes 0-6, the ligature levels as cumulative bit sets, rotations in quarter turns).
class ElementFormatObject final : public ScriptObject {
public:
    ElementFormatObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    int32_t alignmentBaseline = 0;
    double alpha = 0;
    double baselineShift = 0;
    uint32_t color = 0;
    int32_t dominantBaseline = 0;
    pelgc::GCMember<FontDescriptionObject> fontDescription;
    double fontSize = 0;
    pelgc::GCMember<String> locale;
    double trackingRight = 0;
    double trackingLeft = 0;
    int32_t typographicCase = 0;
    int32_t breakOpportunity = 0;
    int32_t digitCase = 0;
    int32_t digitWidth = 0;
    int32_t ligatureLevel = 0;
    int32_t kerning = 0;
    int32_t textRotation = 0;
    bool locked = false;
};

}  // namespace vexcore
