#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of the legacy text-field style sheet class (native class 113).
enum class LegacyStyleSheetMethod : int32_t {
    kConstructor = 0,
    kRefreshFields = 100,
    kParseCss = 101,
    kParseFontFamily = 102,
    kParseColor = 103,
};

// The style sheet class's dispatcher: the constructor on a plain object, the refresh of every field
// showing the sheet, and the CSS readers (rules into an object of selector objects, font-family
// lists, "#" colours), which answer null for text they cannot read. It raises no script errors.
void legacyStyleSheetNative(NativeCallRecord* call);

}  // namespace lumio
