#pragma once

#include <cstdint>
#include <string>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class LumioString16;
class ScriptObject;

// Conversions of legacy values to text, numbers, names and objects by the version rules of the
// running content (the current movie's LMV-7 flag, version-4 code). Bound values are followed to what
// they hold. Texts are newly allocated with systemAlloc; the caller frees them with systemFree. Values
// written in place are plain words: the caller keeps the counts of its slot.

// The text of a value: numbers by the legacy formatter; undefined as "undefined" in LMV-7 movies and
// empty before; booleans "1"/"0" in version-4 code, else "true"/"false"; a clip its dot-syntax target
// path; a String object its text; any other object what its "toString" answers when that is text, else
// "[type Function]" or "[type Object]". Never null.
[[nodiscard]] char* atomToString(LegacyRuntime& runtime, ScriptAtom value);
// atomToString's text as an owned string.
[[nodiscard]] std::string atomToText(LegacyRuntime& runtime, ScriptAtom value);
// The same text as a legacy string: a string or name value's own units, an object's as
// coerceObjectArgToString keeps them, the rest from atomToString's text.
[[nodiscard]] LumioString16 atomToString16(LegacyRuntime& runtime, ScriptAtom value);

// The general number conversion (strict: undefined, null, clips and failed texts give NaN wherever the
// version-4 rule would give 0).
[[nodiscard]] double toNumberGeneral(LegacyRuntime& runtime, ScriptAtom value, bool strict);
[[nodiscard]] double atomToNumber(LegacyRuntime& runtime, ScriptAtom value);
// A number argument of the newer natives: a Number object gives its value, any other object 0 with a
// warning; the rest as toNumberGeneral.
[[nodiscard]] double toNumberArg(LegacyRuntime& runtime, ScriptAtom value, bool strict);
// The number wrapped to 32 bits (NaN and infinities give 0).
[[nodiscard]] int32_t atomToInt(LegacyRuntime& runtime, ScriptAtom value);
// The number conversion with NaN and both infinities replaced by 0, and that number rounded to the
// nearest 32-bit integer, halves away from zero (saturating).
[[nodiscard]] double toFiniteNumberArg(LegacyRuntime& runtime, ScriptAtom value);
[[nodiscard]] int32_t toRoundedIntArg(LegacyRuntime& runtime, ScriptAtom value);

// The decimal integer a name or string's text starts with, read leniently (leading spaces and a sign,
// digits up to the first other character); false when the value has no text or no digit leads.
[[nodiscard]] bool readDecimalName(ScriptAtom name, int32_t* value);

// The interned name of a value's text (a name value unchanged); booleans are always "true"/"false".
[[nodiscard]] ScriptAtom toNameAtom(LegacyRuntime& runtime, ScriptAtom value);
// The same with objects taken through toStringArg (an object other than a String object names "").
[[nodiscard]] ScriptAtom toNameAtomStrict(LegacyRuntime& runtime, ScriptAtom value);
// Replaces an object value by its name and answers false; any other value stays and answers true.
[[nodiscard]] bool coerceObjectArgToName(LegacyRuntime& runtime, ScriptAtom* value);

// The primitive of a value: a value that is no object stays; an object answers its "valueOf" (hint 0
// asks a Date for "toString" instead, hint 2 asks every object for "toString"). False when the
// primitive is itself an object.
enum class PrimitiveHint : uint8_t { kDefault = 0, kNumber = 1, kString = 2 };
[[nodiscard]] bool toPrimitive(LegacyRuntime& runtime, ScriptAtom value, ScriptAtom* primitive, PrimitiveHint hint);
// The legacy == operator: numbers compare as numbers (NaN equals nothing), texts by their units, clips
// by timeline or by target path, objects by identity; undefined equals null; a number and a text
// compare as numbers, a boolean as its number; an object against any other kind by its primitive.
[[nodiscard]] bool legacyEquals(LegacyRuntime& runtime, ScriptAtom a, ScriptAtom b);

// The object of a value: an object itself, a clip's timeline object, a primitive wrapped by its global
// class ("Number", "String", "Boolean"); null for undefined and null or when none can be made.
[[nodiscard]] ScriptObject* toScriptObject(LegacyRuntime& runtime, ScriptAtom value);
// The strict forms of the newer natives: primitives refused as objects (null), objects other than
// String objects refused as text (empty), each refusal with its warning line.
[[nodiscard]] ScriptObject* toObjectArg(LegacyRuntime& runtime, ScriptAtom value);
[[nodiscard]] char* toStringArg(LegacyRuntime& runtime, ScriptAtom value);
// An object value replaced by its number or its text; other values stay. The text is the object's own
// legacy string (a String object's held text, the string its "toString" answers) or a new
// "[type Function]"/"[type Object]"; its units are kept as they are.
void coerceObjectArgToNumber(LegacyRuntime& runtime, ScriptAtom* value);
void coerceObjectArgToString(LegacyRuntime& runtime, ScriptAtom* value);

// The primitive a Number object holds (NaN without one) and the text representation a String object
// holds (null without one).
[[nodiscard]] double numberObjectValue(const ScriptObject& object);
[[nodiscard]] StringRep16* stringObjectValue(const ScriptObject& object);

}  // namespace lumio
