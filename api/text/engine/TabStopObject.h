/*
 * Holds one tab stop's values, which line breaking reads directly when it seeks the next stop past
 * the pen.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

// The native record of lumio.text.engine::TabStop: alignment 0 "start", 1 "center", 2 "end",
// 3 "decimal".
class TabStopObject final : public ScriptObject {
public:
    TabStopObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Indexes a four-entry table after masking with 3, so codes must keep that table's order.
    int32_t alignment = 0;
    // Pixels from the block's origin: on a line offset by 10, a stop at 48 lies at 38.
    double position = 0;
    pelgc::GCMember<String> decimalAlignmentToken;
};

}  // namespace vexcore
