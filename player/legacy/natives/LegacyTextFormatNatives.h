#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

namespace classic {
struct TextFormatRecord;
}

class LegacyRuntime;
class ScriptObject;

// The methods of the legacy TextFormat class (native class 110) beyond its property accessors,
// which are the codes 2i + 1 (getter) and 2i + 2 (setter) of the property at position i.
enum class LegacyTextFormatMethod : int32_t {
    kConstructor = 0,
    kGetTextExtent = 43,
};

// Makes the object a text format object: its kind, the property accessors of the content
// version's list (on its prototype, once) and its own "getTextExtent" function.
void registerGetTextExtent(ScriptObject& object, LegacyRuntime& runtime);

// The record a legacy text format object holds; null for any other object or none.
[[nodiscard]] classic::TextFormatRecord* legacyTextFormatOf(ScriptObject* object);

// A new object of the global class "TextFormat" holding a copy of the record (null when none can be
// made), registered with the player's native objects.
[[nodiscard]] ScriptObject* newLegacyTextFormat(LegacyRuntime& runtime, const classic::TextFormatRecord& record);

// The TextFormat class's dispatcher: the constructor on a plain object, the property accessors and
// getTextExtent. It raises no script errors.
void legacyTextFormatNative(NativeCallRecord* call);

}  // namespace lumio
