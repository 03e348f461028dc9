#pragma once

#include <cstdint>
#include <span>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// One entry of the native class table: the class id (only its low 32 bits are compared) and the
// class's dispatcher.
struct LegacyNativeClassEntry {
    uint64_t classId;
    NativeDispatcher dispatcher;
};

inline constexpr int32_t kLegacyNativeClassCount = 68;

// The constant table of native classes (LegacyNativeClasses.def), in scan order.
[[nodiscard]] std::span<const LegacyNativeClassEntry, kLegacyNativeClassCount> legacyNativeClassTable();

// The position of the class id in the table by a linear scan from position 0, or -1 when absent.
[[nodiscard]] int32_t scanLegacyNativeClassTable(uint32_t classId);

// The dispatcher of class 2107: every call does nothing.
void ignoreNativeCall(NativeCallRecord* call);
// The one dispatcher of the text renderer settings, classes 2150 and 2151; its methods are not written
// yet: every call answers undefined.
void textRendererSettingsNative(NativeCallRecord* call);

}  // namespace lumio
