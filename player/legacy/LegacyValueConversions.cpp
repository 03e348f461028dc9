/*
 * Turns legacy script values into text, numbers, booleans, names and objects, with results that
 * depend on the movie's LMV-7 flag, the running code's version and the strict flag. Conversions
 * follow a bound value with unwrapped() before branching on its kind. Objects are the costly case:
 * they go through toPrimitive or objectTextRep, which may call the object's "valueOf" or
 * "toString" and so run script code. Char texts belong to whoever asked for them, which is why the
 * helpers free them with systemFree after parsing, interning or copying them.
 */
#include "player/legacy/LegacyValueConversions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/geom/SaturatingConversion.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyNumberFormat.h"
#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/text/LumioString16.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

namespace {

constexpr double kConversionNaN = std::numeric_limits<double>::quiet_NaN();

// A string value's text by the runtime's rule for such values (never null).
char* stringAtomText(ScriptAtom value) { return value.toCString(); }

bool isTextKind(ScriptAtom::Kind kind) { return kind == ScriptAtom::Kind::kString || kind == ScriptAtom::Kind::kName; }

// The representation of an object's text when it has one: a String object's held text, else what its
// "toString" answers when that is text. Null when the object stands for its type's text.
StringRep16* objectTextRep(LegacyRuntime& runtime, ScriptObject& object) {
    // A String object that holds text answers without a script call; one that holds none goes on
    // to "toString" like other objects.
    if (object.kind() == ScriptObjectKind::kString) {
        if (StringRep16* text = stringObjectValue(object)) return text;
    }
    const ScriptAtom result = runtime.callMethodByName(object, "toString").unwrapped();
    if (!isTextKind(result.kind())) return nullptr;
    // A text without payload is the empty text. It must answer the empty representation and not
    // null, which callers would turn into "[type Object]" or "[type Function]".
    return result.hasPayload() ? result.stringValue() : &emptyStringRep16(runtime.player());
}

const char* objectTypeText(const ScriptObject& object) {
    return object.isFunction() ? "[type Function]" : "[type Object]";
}

// Answers a buffer the caller frees. The fallbacks are duplicated for that reason: a literal must
// not reach systemFree.
char* objectText(LegacyRuntime& runtime, ScriptObject& object) {
    StringRep16* rep = objectTextRep(runtime, object);
    if (rep == nullptr) return stringDuplicate(objectTypeText(object));
    char* bytes = rep->toCString();
    return bytes != nullptr ? bytes : stringDuplicate("");
}

// The same text kept as a legacy string: the units themselves, never through an 8-bit form, so the
// text is not re-read by an encoding other than its own.
LumioString16 objectText16(LegacyRuntime& runtime, ScriptObject& object) {
    if (StringRep16* rep = objectTextRep(runtime, object)) return LumioString16(*rep);
    return LumioString16(&runtime.player(), objectTypeText(object), runtime.contentVersion());
}

// Text to number by the running code's rules: from LMV 6 on the hex and octal forms read as integers
// (a signed hex text fails); decimal texts are whole numbers except in version-4 code, which reads their
// leading number and takes a text without one as 0.
double textToNumber(LegacyRuntime& runtime, const char* text, bool strict) {
    const bool version4 = runtime.isVersion4Code();
    if (runtime.runningCodeVersion() >= 6) {
        int32_t read = 0;
        if (isHexNumberText(text)) {
            // Dropping two characters removes the "0x", so "0x1F" is parsed as "1F" and gives 31.
            // A text recognised as hex or octal that then fails gives NaN and is not tried again
            // as a decimal.
            return parseIntRadix(std::string_view(text).substr(2), &read, 16, true) ? read : kConversionNaN;
        }
        if (isOctalNumberText(text)) return parseIntRadix(text, &read, 8, true) ? read : kConversionNaN;
    }
    double value = 0;
    // With the whole text required, "12abc" gives NaN; non-strict version-4 code reads its leading
    // 12, and takes "abc" as 0.
    if (parseNumber(text, &value, strict || !version4)) return value;
    return version4 && !strict ? 0 : kConversionNaN;
}

// Expects an unwrapped value. objectsAllowed limits the recursion to one step: an object is
// resolved to a primitive and passed in again with the flag off, so an object met there gives NaN
// instead of another script call.
double primitiveNumber(LegacyRuntime& runtime, ScriptAtom value, bool strict, bool objectsAllowed) {
    switch (value.kind()) {
        case ScriptAtom::Kind::kInteger: return value.integerValue();
        case ScriptAtom::Kind::kNumber: return value.numberValue();
        case ScriptAtom::Kind::kUndefined:
        case ScriptAtom::Kind::kNull:
            // Undefined and null give 0 in movies without the LMV-7 flag, and in version-4 code
            // even within an LMV-7 movie; strict callers get NaN in both cases.
            return strict || (!runtime.isVersion4Code() && runtime.isLmv7Movie()) ? kConversionNaN : 0;
        case ScriptAtom::Kind::kBoolean: return value.booleanValue() ? 1 : 0;
        case ScriptAtom::Kind::kMovieClip: return runtime.isVersion4Code() && !strict ? 0 : kConversionNaN;
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: {
            char* text = stringAtomText(value);
            const double number = textToNumber(runtime, text, strict);
            pelgc::systemFree(text);
            return number;
        }
        case ScriptAtom::Kind::kObject: {
            if (!objectsAllowed || !value.hasPayload()) return kConversionNaN;
            ScriptObject& object = *value.objectValue();
            // Number and String objects are read from their native data, without calling
            // "valueOf", so a script's own "valueOf" on them has no effect here.
            if (object.kind() == ScriptObjectKind::kNumber) return numberObjectValue(object);
            if (object.kind() == ScriptObjectKind::kString) {
                StringRep16* rep = stringObjectValue(object);
                ScriptAtom text;
                // The held text is wrapped as a name value so that it is parsed like a plain
                // string: a String object holding "12" gives 12.
                if (rep != nullptr) text.makeName(rep);
                return rep != nullptr ? primitiveNumber(runtime, text, strict, false) : kConversionNaN;
            }
            ScriptAtom primitive;
            if (!toPrimitive(runtime, value, &primitive, PrimitiveHint::kNumber)) return kConversionNaN;
            return primitiveNumber(runtime, primitive, strict, false);
        }
    }
    return kConversionNaN;
}

// Differs from atomToString in two ways: booleans are spelled out even in version-4 code, which
// would otherwise name them "1" and "0", and strictObjects sends objects through toStringArg,
// which refuses those that are not String objects.
char* nameText(LegacyRuntime& runtime, ScriptAtom value, bool strictObjects) {
    switch (value.kind()) {
        case ScriptAtom::Kind::kBoolean: return stringDuplicate(value.booleanValue() ? "true" : "false");
        case ScriptAtom::Kind::kMovieClip:
        case ScriptAtom::Kind::kObject:
            return strictObjects ? toStringArg(runtime, value) : atomToString(runtime, value);
        default: return atomToString(runtime, value);
    }
}

// Sources that keep 16-bit units or have number names in the runtime come first. An 8-bit text
// serves the rest: booleans, undefined, null, clips, and objects that are refused or have no
// payload.
ScriptAtom nameAtomOf(LegacyRuntime& runtime, ScriptAtom value, bool strictObjects) {
    value = value.unwrapped();
    if (value.kind() == ScriptAtom::Kind::kName) return value;
    // A string's own units name it, whichever kind of text it holds; so do an object's (strict: a
    // String object's only).
    if (value.kind() == ScriptAtom::Kind::kString) return runtime.internString16(*value.stringValue());
    if (value.kind() == ScriptAtom::Kind::kObject && value.hasPayload() &&
        (!strictObjects || value.objectValue()->kind() == ScriptObjectKind::kString)) {
        // The temporary string from objectText16 lives to the end of this statement, so its
        // representation stays valid while it is interned.
        return runtime.internString16(objectText16(runtime, *value.objectValue()).rep());
    }
    // A number's decimal text, integers from the runtime's cache of index names.
    if (value.kind() == ScriptAtom::Kind::kInteger) return runtime.nameForIndex(value.integerValue());
    if (value.kind() == ScriptAtom::Kind::kNumber) return runtime.nameForNumber(value.numberValue());
    char* text = nameText(runtime, value, strictObjects);
    const ScriptAtom name = runtime.internName(text);
    pelgc::systemFree(text);
    return name;
}

}  // namespace

// The native data is cast without a test of the kind, so the caller must already know that the
// object is of kind kNumber.
double numberObjectValue(const ScriptObject& object) {
    const auto* value = static_cast<const double*>(object.getNativeData());
    return value != nullptr ? *value : kConversionNaN;
}

StringRep16* stringObjectValue(const ScriptObject& object) { return static_cast<StringRep16*>(object.getNativeData()); }

bool toPrimitive(LegacyRuntime& runtime, ScriptAtom value, ScriptAtom* primitive, PrimitiveHint hint) {
    value = value.unwrapped();
    // An object without payload has no method to call. It is handed back as it is with false,
    // while a real primitive is handed back with true.
    if (value.kind() != ScriptAtom::Kind::kObject || !value.hasPayload()) {
        *primitive = value;
        return value.kind() != ScriptAtom::Kind::kObject;
    }
    ScriptObject& object = *value.objectValue();
    // With the default hint a Date turns to text and other objects to their "valueOf"; kNumber
    // sends a Date to "valueOf" too.
    const bool asText = hint == PrimitiveHint::kString ||
                        (hint == PrimitiveHint::kDefault && object.kind() == ScriptObjectKind::kDate);
    *primitive = runtime.callMethodByName(object, asText ? "toString" : "valueOf").unwrapped();
    return primitive->kind() != ScriptAtom::Kind::kObject;
}

char* atomToString(LegacyRuntime& runtime, ScriptAtom value) {
    value = value.unwrapped();
    switch (value.kind()) {
        case ScriptAtom::Kind::kInteger: return intToStringRadix(value.integerValue(), 10);
        case ScriptAtom::Kind::kNumber: return doubleToString(value.numberValue());
        case ScriptAtom::Kind::kUndefined: return stringDuplicate(runtime.isLmv7Movie() ? "undefined" : "");
        case ScriptAtom::Kind::kNull: return stringDuplicate("null");
        case ScriptAtom::Kind::kBoolean:
            // Version-4 code gets texts that read back as the same numbers; "true" would read back
            // as 0 there.
            if (runtime.isVersion4Code()) return stringDuplicate(value.booleanValue() ? "1" : "0");
            return stringDuplicate(value.booleanValue() ? "true" : "false");
        case ScriptAtom::Kind::kMovieClip: {
            ScriptThread* timeline = value.toScriptThread();
            char* path = timeline != nullptr ? runtime.targetPathOf(*timeline) : nullptr;
            return path != nullptr ? path : stringDuplicate("");
        }
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: return stringAtomText(value);
        case ScriptAtom::Kind::kObject:
            if (value.hasPayload()) return objectText(runtime, *value.objectValue());
            break;
    }
    return stringDuplicate("");
}

bool ScriptAtom::toBoolean(LegacyRuntime& runtime) const {
    const ScriptAtom value = unwrapped();
    switch (value.kind()) {
        case Kind::kMovieClip:
        // Objects and clips count as true whatever they hold, so a Number object holding 0 is
        // true.
        case Kind::kObject: return true;
        case Kind::kString:
        case Kind::kName:
            // In LMV-7 movies a text is true when it has characters, so "0" and "false" are true.
            // Before that the text is read as a number: "1" is true, while "0" and "abc" are
            // false.
            if (runtime.isLmv7Movie()) return value.hasPayload() && value.stringValue()->length() != 0;
            [[fallthrough]];
        case Kind::kInteger:
        case Kind::kNumber: {
            const double number = atomToNumber(runtime, value);
            // NaN needs its own test because it compares unequal to 0 and would otherwise count as
            // true.
            return number != 0 && !std::isnan(number);
        }
        case Kind::kBoolean: return value.booleanValue();
        case Kind::kUndefined:
        case Kind::kNull: break;
    }
    return false;
}

double toNumberGeneral(LegacyRuntime& runtime, ScriptAtom value, bool strict) {
    return primitiveNumber(runtime, value.unwrapped(), strict, true);
}

double atomToNumber(LegacyRuntime& runtime, ScriptAtom value) { return toNumberGeneral(runtime, value, false); }

double toNumberArg(LegacyRuntime& runtime, ScriptAtom value, bool strict) {
    value = value.unwrapped();
    if (value.kind() == ScriptAtom::Kind::kObject) {
        if (value.hasPayload() && value.objectValue()->kind() == ScriptObjectKind::kNumber) {
            return numberObjectValue(*value.objectValue());
        }
        // An object other than a Number object is refused before any conversion, so its "valueOf"
        // is not called and the result is 0, not NaN.
        runtime.traceWarning(
            "Parameters of type Object are no longer coerced into the required primitive type - number.\n");
        return 0;
    }
    return toNumberGeneral(runtime, value, strict);
}

int32_t atomToInt(LegacyRuntime& runtime, ScriptAtom value) {
    value = value.unwrapped();
    if (value.kind() == ScriptAtom::Kind::kInteger) return value.integerValue();
    double number = atomToNumber(runtime, value);
    if (!std::isfinite(number)) return 0;
    number = std::trunc(number);
    // fmod keeps the sign of its first operand and leaves a magnitude below 2^32: 4294967297
    // becomes 1.
    if (std::fabs(number) > 4294967295.0) number = std::fmod(number, 4294967296.0);
    // Negative values are moved up into the unsigned range, because casting a negative whole
    // double to uint32_t is undefined. -1 becomes 4294967295, which the casts turn back into -1;
    // 3000000000 comes out as -1294967296.
    if (number < 0) number += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

ScriptAtom toNameAtom(LegacyRuntime& runtime, ScriptAtom value) { return nameAtomOf(runtime, value, false); }

ScriptAtom toNameAtomStrict(LegacyRuntime& runtime, ScriptAtom value) { return nameAtomOf(runtime, value, true); }

bool coerceObjectArgToName(LegacyRuntime& runtime, ScriptAtom* value) {
    if (value->unwrapped().kind() != ScriptAtom::Kind::kObject) return true;
    *value = toNameAtom(runtime, *value);
    return false;
}

ScriptObject* toScriptObject(LegacyRuntime& runtime, ScriptAtom value) {
    value = value.unwrapped();
    switch (value.kind()) {
        // An object comes back as itself, so changes made through the result reach the original; a
        // primitive gets a wrapper constructed from its value.
        case ScriptAtom::Kind::kObject: return value.hasPayload() ? value.objectValue() : nullptr;
        case ScriptAtom::Kind::kMovieClip: {
            ScriptThread* timeline = value.toScriptThread();
            return timeline != nullptr ? runtime.legacyObjectOf(*timeline) : nullptr;
        }
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber: return runtime.constructGlobalObject("Number", value);
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: return runtime.constructGlobalObject("String", value);
        case ScriptAtom::Kind::kBoolean: return runtime.constructGlobalObject("Boolean", value);
        case ScriptAtom::Kind::kUndefined:
        case ScriptAtom::Kind::kNull: break;
    }
    return nullptr;
}

ScriptObject* toObjectArg(LegacyRuntime& runtime, ScriptAtom value) {
    switch (value.unwrapped().kind()) {
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName:
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber:
        case ScriptAtom::Kind::kBoolean:
            runtime.traceWarning(
                "Parameters of primitive types are no longer coerced into the required type - Object.\n");
            return nullptr;
        // Undefined and null also arrive here and answer null without a warning; the warning is
        // for values that toScriptObject would have wrapped.
        default: return toScriptObject(runtime, value);
    }
}

char* toStringArg(LegacyRuntime& runtime, ScriptAtom value) {
    value = value.unwrapped();
    // The payload test must come before objectValue() is read. A refused object's "toString" is
    // not called.
    if (value.kind() == ScriptAtom::Kind::kObject &&
        (!value.hasPayload() || value.objectValue()->kind() != ScriptObjectKind::kString)) {
        runtime.traceWarning("Parameters of type Object are no longer coerced into the required type - String.\n");
        return stringDuplicate("");
    }
    return atomToString(runtime, value);
}

void coerceObjectArgToNumber(LegacyRuntime& runtime, ScriptAtom* value) {
    if (value->unwrapped().kind() != ScriptAtom::Kind::kObject) return;
    const double number = atomToNumber(runtime, *value);
    value->makeNumber(runtime, number);
}

void coerceObjectArgToString(LegacyRuntime& runtime, ScriptAtom* value) {
    if (value->unwrapped().kind() != ScriptAtom::Kind::kObject) return;
    const ScriptAtom object = value->unwrapped();
    // An object without payload becomes an empty text, as in atomToString, and not a type text.
    value->makeString16(object.hasPayload() ? objectText16(runtime, *object.objectValue())
                                            : LumioString16(&runtime.player()));
}

std::string atomToText(LegacyRuntime& runtime, ScriptAtom value) { return takeSystemText(atomToString(runtime, value)); }

LumioString16 atomToString16(LegacyRuntime& runtime, ScriptAtom value) {
    ScriptAtom held = value.unwrapped();
    if (isTextKind(held.kind())) {
        return held.hasPayload() ? LumioString16(*held.stringValue()) : LumioString16(&runtime.player());
    }
    if (held.kind() == ScriptAtom::Kind::kObject) {
        coerceObjectArgToString(runtime, &held);
        return LumioString16(*held.stringValue());
    }
    char* text = atomToString(runtime, held);
    // The text from atomToString is 8-bit, so it is decoded by the content's version, and its
    // buffer can go once the string is made.
    LumioString16 string(&runtime.player(), text, runtime.contentVersion());
    pelgc::systemFree(text);
    return string;
}

bool readDecimalName(ScriptAtom name, int32_t* value) {
    const ScriptAtom held = name.unwrapped();
    // Numbers are refused even though they have a decimal text: the value must already be a name
    // or string. The early returns leave *value untouched.
    if ((held.tag() != ScriptAtom::kNameTag && held.tag() != ScriptAtom::kStringTag) || !held.hasPayload()) return false;
    StringRep16* text = held.stringValue();
    const char16_t* units = text->getBuffer();
    if (units == nullptr) return false;
    // The lenient parse takes "12px" as 12.
    return parseIntRadix16(std::u16string_view(units, text->length()), value, 10, false);
}

double toFiniteNumberArg(LegacyRuntime& runtime, ScriptAtom value) {
    const double number = atomToNumber(runtime, value);
    return std::isfinite(number) ? number : 0.0;
}

// Infinities are already 0 when rounding starts, while large finite numbers saturate: 1e12 gives
// 2147483647, and -2.5 gives -3.
int32_t toRoundedIntArg(LegacyRuntime& runtime, ScriptAtom value) {
    // std::round takes halves away from zero without the error adding 0.5 makes just below a half.
    return saturatingTruncate(std::round(toFiniteNumberArg(runtime, value)));
}

}  // namespace lumio
