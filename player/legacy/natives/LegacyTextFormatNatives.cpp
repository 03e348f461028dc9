/*
 * Implements the legacy TextFormat class, whose script objects each own a heap-allocated format
 * record as native data. A call first has its object arguments turned into primitives, then goes
 * to the constructor, the text measurement or a property accessor picked by arithmetic on the
 * method code. Accessors work on the record, where a presence bit tells a set property from an
 * unset one, which reads as null. The runtime's own formats go through the same registration and
 * attachment as script-made ones, so the accessors treat both alike. The name lists, the property
 * enumeration and the presence bits must keep one common order.
 */
#include "player/legacy/natives/LegacyTextFormatNatives.h"

#include <algorithm>
#include <string>

#include "base/geom/SaturatingConversion.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyTextExtent.h"
#include "player/legacy/text/LumioString16.h"
#include "text/classic/TextFormatRecord.h"

namespace lumio {

namespace text_format_natives {

using classic::TextFormatRecord;
using native_arguments::isNullOrUndefined;

// The accessors of content from version 8, in code order; older content has the list without its
// last two names.
constexpr char kPropertyNames[] =
    "font\0size\0color\0url\0target\0bold\0italic\0underline\0align\0leftMargin\0rightMargin\0indent\0"
    "leading\0blockIndent\0tabStops\0bullet\0display\0kerning\0letterSpacing\0";
constexpr char kPropertyNamesBefore8[] =
    "font\0size\0color\0url\0target\0bold\0italic\0underline\0align\0leftMargin\0rightMargin\0indent\0"
    "leading\0blockIndent\0tabStops\0bullet\0display\0";
constexpr int32_t kFirstVersionWithSpacing = 8;
// Separate from the spacing version although equal to it: one decides which properties exist, the
// other how numbers become sizes.
constexpr int32_t kFirstVersionRoundingSizes = 8;

// The properties by their position in the list.
enum class Property : int32_t {
    // Position i has getter code 2i + 1 and setter code 2i + 2. Size at position 1 has codes 3 and
    // 4, letter spacing at position 18 has 37 and 38. A new entry anywhere but at the end would
    // shift the codes of those after it.
    kFont, kSize, kColor, kUrl, kTarget, kBold, kItalic, kUnderline, kAlign, kLeftMargin, kRightMargin,
    kIndent, kLeading, kBlockIndent, kTabStops, kBullet, kDisplay, kKerning, kLetterSpacing, kCount
};

// The presence bit of each property in list order (display has none).
constexpr uint32_t kPresenceBits[] = {
    TextFormatRecord::kFont, TextFormatRecord::kSize, TextFormatRecord::kColor, TextFormatRecord::kUrl,
    TextFormatRecord::kTarget, TextFormatRecord::kBold, TextFormatRecord::kItalic, TextFormatRecord::kUnderline,
    TextFormatRecord::kAlign, TextFormatRecord::kLeftMargin, TextFormatRecord::kRightMargin,
    TextFormatRecord::kIndent, TextFormatRecord::kLeading, TextFormatRecord::kBlockIndent,
    TextFormatRecord::kTabStops, TextFormatRecord::kBullet, 0, TextFormatRecord::kKerning,
    TextFormatRecord::kLetterSpacing};
// Catches a property added without its bit, which would make the lookups by position read past the
// table. It cannot notice two bits that are swapped.
static_assert(std::size(kPresenceBits) == static_cast<size_t>(Property::kCount), "one bit per property");

// Must delete the very type that attachRecord allocates, since the object only keeps an untyped
// pointer.
void releaseRecord(ScriptObject*, void* data) { delete static_cast<TextFormatRecord*>(data); }

void attachRecord(ScriptObject& object, const TextFormatRecord& record) {
    // The object gets a copy of its own and, with the destructor, the duty to free it; the
    // caller's record stays independent.
    object.setNativeData(new TextFormatRecord(record));
    object.setNativeDataDestructor(&releaseRecord);
}

ScriptAtom textValue(LegacyRuntime& runtime, const std::string& utf8) {
    ScriptAtom value;
    value.makeString(runtime, utf8.c_str(), runtime.contentVersion());
    return value;
}

// A size-like setter's value: the legacy integer below version 8, the nearest integer (ties to even)
// from it, saturating.
int32_t sizeValue(LegacyRuntime& runtime, ScriptAtom value) {
    // From version 8 on, 12.5 gives 12 and 13.5 gives 14, and values beyond the integer range stop
    // at its limits.
    if (runtime.contentVersion() < kFirstVersionRoundingSizes) return atomToInt(runtime, value);
    return saturatingRound(atomToNumber(runtime, value));
}

ScriptAtom tabStopsValue(LegacyRuntime& runtime, const TextFormatRecord& record) {
    // Each read builds a new array, so a script that changes the array it got does not change the
    // format. It has to assign the array back.
    ScriptObject* array = runtime.newArrayObject();
    (void)runtime.setClassByName(*array, "Array", 0);
    for (const int32_t stop : record.tabStops) {
        ScriptAtom element;
        element.makeInt(stop, runtime);
        array->push(element, 0);
    }
    ScriptAtom value;
    value.makeObject(array);
    return value;
}

// An array-like object's elements as tab stops; a length below 1 empties them, keeping the set bit.
void setTabStops(LegacyRuntime& runtime, TextFormatRecord& record, ScriptAtom value) {
    ScriptObject* stops = NativeCallRecord::objectOfValue(value);
    // A value that is no object, such as a number, leaves the present tab stops alone.
    if (stops == nullptr) return;
    const int32_t length = atomToInt(runtime, native_arguments::memberValue(runtime, *stops, "length"));
    if (length < 1) {
        // The presence bit is not touched on this path. A record that had tab stops then reads as
        // an empty array, while one that never had any still reads as null.
        record.tabStops.clear();
        return;
    }
    // An array cannot hold more elements than this; a larger length is a getter's lie.
    constexpr int32_t kMostTabStops = 65536;
    // Elements are gathered aside and moved in at the end, so the record keeps its old stops until
    // all the new ones have been read and converted.
    std::vector<int32_t> read;
    for (int32_t i = 0; i < std::min(length, kMostTabStops); ++i) {
        RCScriptAtom element;
        stops->getElement(i, element);
        // Stops follow the same version rule as sizes and are neither sorted nor limited to
        // positive values.
        read.push_back(sizeValue(runtime, element.unwrapped()));
    }
    record.tabStops = std::move(read);
    record.present |= TextFormatRecord::kTabStops;
}

ScriptAtom propertyValue(LegacyRuntime& runtime, const TextFormatRecord& record, Property property) {
    const uint32_t bit = kPresenceBits[static_cast<size_t>(property)];
    // Display comes before the presence test because its entry in the bit table is 0: it has a
    // value at all times and never reads as null.
    if (property == Property::kDisplay) {
        const auto display = static_cast<size_t>(std::clamp(record.display, 0, 2));
        return textValue(runtime, TextFormatRecord::kDisplayNames[display]);
    }
    // The stored field may still hold an older value when the bit is clear, so no field below may
    // be read without this test.
    if (!record.has(bit)) return ScriptAtom::null();
    ScriptAtom value;
    switch (property) {
        case Property::kFont: return textValue(runtime, record.font);
        case Property::kUrl: return textValue(runtime, record.url);
        case Property::kTarget: return textValue(runtime, record.target);
        case Property::kSize: value.makeInt(record.size, runtime); return value;
        case Property::kColor: value.makeNumber(runtime, record.color); return value;
        case Property::kLeftMargin: value.makeInt(record.leftMargin, runtime); return value;
        case Property::kRightMargin: value.makeInt(record.rightMargin, runtime); return value;
        case Property::kIndent: value.makeInt(record.indent, runtime); return value;
        case Property::kLeading: value.makeInt(record.leading, runtime); return value;
        case Property::kBlockIndent: value.makeInt(record.blockIndent, runtime); return value;
        case Property::kLetterSpacing: value.makeNumber(runtime, record.letterSpacing); return value;
        case Property::kBold: return ScriptAtom::boolean(record.bold);
        case Property::kItalic: return ScriptAtom::boolean(record.italic);
        case Property::kUnderline: return ScriptAtom::boolean(record.underline);
        case Property::kBullet: return ScriptAtom::boolean(record.bullet);
        case Property::kKerning: return ScriptAtom::boolean(record.kerning);
        case Property::kAlign:
            // An alignment outside the name table reads as null instead of indexing past its end.
            return record.align >= 0 && record.align < static_cast<int32_t>(TextFormatRecord::kAlignNames.size())
                       ? textValue(runtime, TextFormatRecord::kAlignNames[static_cast<size_t>(record.align)])
                       : ScriptAtom::null();
        case Property::kTabStops: return tabStopsValue(runtime, record);
        default: return ScriptAtom::null();
    }
}

void setProperty(LegacyRuntime& runtime, TextFormatRecord& record, Property property, ScriptAtom value) {
    const uint32_t bit = kPresenceBits[static_cast<size_t>(property)];
    // Null and undefined clear what they set; an alignment reads them as the text "null", which names
    // none, and the display keeps its value.
    if (isNullOrUndefined(value) && property != Property::kAlign) {
        // Only the bit goes; the old value stays in the record, hidden from the getter. For
        // display the mask is ~0, so this changes nothing.
        record.present &= ~bit;
        return;
    }
    // These are functions so that the value is converted only in the one way its property needs.
    const auto text = [&] { return atomToText(runtime, value); };
    const auto truth = [&] { return value.toBoolean(runtime); };
    const auto mark = [&] { record.present |= bit; };
    switch (property) {
        // Cases that return instead of breaking skip the mark below: the font, alignment and tab
        // stop calls are left to deal with presence themselves, and display has no bit.
        case Property::kFont: record.setFontName(text()); return;
        case Property::kSize: record.size = sizeValue(runtime, value); break;
        // The cast wraps negative numbers, so -1 is stored as 0xFFFFFFFF.
        case Property::kColor: record.color = static_cast<uint32_t>(atomToInt(runtime, value)); break;
        case Property::kUrl: record.url = text(); break;
        case Property::kTarget: record.target = text(); break;
        case Property::kBold: record.bold = truth(); break;
        case Property::kItalic: record.italic = truth(); break;
        case Property::kUnderline: record.underline = truth(); break;
        case Property::kBullet: record.bullet = truth(); break;
        case Property::kKerning: record.kerning = truth(); break;
        case Property::kAlign: (void)record.setAlignByName(text()); return;
        // Margins stop at zero, so -5 is stored as 0. Indent, leading and block indent have no
        // such limit and may be negative.
        case Property::kLeftMargin: record.leftMargin = std::max(sizeValue(runtime, value), 0); break;
        case Property::kRightMargin: record.rightMargin = std::max(sizeValue(runtime, value), 0); break;
        case Property::kIndent: record.indent = sizeValue(runtime, value); break;
        case Property::kLeading: record.leading = sizeValue(runtime, value); break;
        case Property::kBlockIndent: record.blockIndent = sizeValue(runtime, value); break;
        case Property::kTabStops: setTabStops(runtime, record, value); return;
        case Property::kLetterSpacing: record.letterSpacing = atomToNumber(runtime, value); break;
        case Property::kDisplay: {
            const std::string word = text();
            // Any word other than these two, misspelt or in another case, selects block.
            record.display = word == "inline" ? TextFormatRecord::kDisplayInline
                             : word == "none" ? TextFormatRecord::kDisplayNone
                                              : TextFormatRecord::kDisplayBlock;
            return;
        }
        default: return;
    }
    mark();
}

// The constructor's arguments in order, each set when neither null nor undefined.
void constructTextFormat(NativeCallRecord& call, ScriptObject& self) {
    LegacyRuntime& runtime = *call.runtime;
    // Despite its name this also sets the object's kind and adds the accessors. Without the kind,
    // legacyTextFormatOf would not recognize the object afterwards.
    registerGetTextExtent(self, runtime);
    TextFormatRecord record;
    // This order is not that of the property list: argument 3 is bold, which is property 5. The
    // positions that convertArguments uses follow this order and have to change along with it.
    constexpr Property kArgumentOrder[] = {
        Property::kFont, Property::kSize, Property::kColor, Property::kBold, Property::kItalic,
        Property::kUnderline, Property::kUrl, Property::kTarget, Property::kAlign, Property::kLeftMargin,
        Property::kRightMargin, Property::kIndent, Property::kLeading, Property::kLetterSpacing, Property::kKerning};
    // Arguments beyond the fifteen known ones are ignored.
    for (int32_t i = 0; i < call.argc && i < static_cast<int32_t>(std::size(kArgumentOrder)); ++i) {
        if (isNullOrUndefined(call.args[i])) continue;
        const Property property = kArgumentOrder[i];
        // The constructor's size, margins, indent and leading are plain integers in every version.
        switch (property) {
            case Property::kSize: record.size = atomToInt(runtime, call.args[i]); break;
            // Unlike the property setter, the constructor does not stop margins at zero: -5 is
            // kept as -5.
            case Property::kLeftMargin: record.leftMargin = atomToInt(runtime, call.args[i]); break;
            case Property::kRightMargin: record.rightMargin = atomToInt(runtime, call.args[i]); break;
            case Property::kIndent: record.indent = atomToInt(runtime, call.args[i]); break;
            case Property::kLeading: record.leading = atomToInt(runtime, call.args[i]); break;
            // The continue skips the marking below, because setProperty has already settled
            // presence; an alignment name it does not know must not be marked as set here.
            default: setProperty(runtime, record, property, call.args[i]); continue;
        }
        record.present |= kPresenceBits[static_cast<size_t>(property)];
    }
    // The record is complete before it is copied to the object, and the runtime is told of the
    // instance only once the object has its record.
    attachRecord(self, record);
    runtime.nativeInstanceCreated(self);
}

// Object arguments become primitives before anything is looked at: texts for names, URLs and the
// alignment, numbers for numeric ones.
void convertArguments(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    const auto method = static_cast<int32_t>(call.methodIndex);
    if (method == static_cast<int32_t>(LegacyTextFormatMethod::kConstructor)) {
        // Positions 0, 6, 7 and 8 are font, URL, target and alignment in the constructor's
        // argument order.
        constexpr bool kTextArgument[] = {true, false, false, false, false, false, true, true, true};
        for (int32_t i = 0; i < call.argc; ++i) {
            if (i < static_cast<int32_t>(std::size(kTextArgument)) && kTextArgument[i]) {
                coerceObjectArgToString(runtime, &call.args[i]);
            } else if (i != 3 && i != 4 && i != 5 && i != 14) {
                // Bold, italic and underline at 3 to 5 and kerning at 14 are left as they are,
                // since only their truth value is wanted. Surplus object arguments are converted
                // too, although the constructor then ignores them.
                coerceObjectArgToNumber(runtime, &call.args[i]);
            }
        }
        return;
    }
    if (method == static_cast<int32_t>(LegacyTextFormatMethod::kGetTextExtent)) {
        if (call.argc >= 1) coerceObjectArgToString(runtime, &call.args[0]);
        if (call.argc >= 2) coerceObjectArgToNumber(runtime, &call.args[1]);
        return;
    }
    // Setters have even codes from 2 on; getters take no argument that would need converting. Code
    // 2 gives position 0, the font, and code 18 gives position 8, the alignment.
    if (method < 2 || (method & 1) != 0 || call.argc < 1) return;
    const auto property = static_cast<Property>((method - 2) / 2);
    switch (property) {
        case Property::kFont:
        case Property::kUrl:
        case Property::kTarget:
        case Property::kAlign:
        case Property::kDisplay: coerceObjectArgToString(runtime, &call.args[0]); return;
        // Tab stops must stay an object, or setTabStops would find no elements to read; the truth
        // values need no conversion beforehand.
        case Property::kTabStops:
        case Property::kBold:
        case Property::kItalic:
        case Property::kUnderline:
        case Property::kBullet:
        case Property::kKerning: return;
        default: coerceObjectArgToNumber(runtime, &call.args[0]); return;
    }
}

}  // namespace text_format_natives

void registerGetTextExtent(ScriptObject& object, LegacyRuntime& runtime) {
    using namespace text_format_natives;
    object.setKind(static_cast<uint8_t>(ScriptObjectKind::kTextFormat));
    // Older content gets no accessors for kerning and letter spacing. The dispatcher applies the
    // same version limit to the codes, so the two checks belong together.
    const bool withSpacing = runtime.contentVersion() >= kFirstVersionWithSpacing;
    (void)object.addNativeProperties(withSpacing ? kPropertyNames : kPropertyNamesBefore8, &legacyTextFormatNative, 1);
    ScriptAtom function;
    // The method is set on the object itself, and left out when the function cannot be made.
    if (runtime.makeNativeFunction(kLegacyTextFormatClassId,
                                   static_cast<uint32_t>(LegacyTextFormatMethod::kGetTextExtent), false, &function)) {
        (void)object.setVariable(runtime.internName("getTextExtent"), function, 0);
    }
}

classic::TextFormatRecord* legacyTextFormatOf(ScriptObject* object) {
    using namespace text_format_natives;
    // The kind tells what the native data points to, so it has to be checked before the cast. The
    // record remains the object's own: callers that need it longer take a copy.
    if (object == nullptr || object->kind() != ScriptObjectKind::kTextFormat) return nullptr;
    return static_cast<TextFormatRecord*>(object->getNativeData());
}

ScriptObject* newLegacyTextFormat(LegacyRuntime& runtime, const classic::TextFormatRecord& record) {
    using namespace text_format_natives;
    // Follows the constructor's steps in the same order for a record that is already filled.
    // Presence bits are copied with it, so unset properties read as null on the new object too.
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
    (void)runtime.setClassByName(*object, "TextFormat", 0);
    registerGetTextExtent(*object, runtime);
    attachRecord(*object, record);
    runtime.nativeInstanceCreated(*object);
    return object;
}

void legacyTextFormatNative(NativeCallRecord* call) {
    using namespace text_format_natives;
    // Runs before the target object is looked at, so arguments are converted even for a call that
    // then does nothing.
    convertArguments(*call);
    ScriptObject* self = call->thisObject();
    if (self == nullptr) return;
    const auto method = static_cast<int32_t>(call->methodIndex);
    if (method == static_cast<int32_t>(LegacyTextFormatMethod::kConstructor)) {
        // Calling the class as a plain function, or constructing on an object that is no longer a
        // plain generic one, has no effect. This also keeps a second construction from replacing a
        // record that is already attached.
        if (call->constructing && self->isPlainGenericObject()) constructTextFormat(*call, *self);
        return;
    }
    TextFormatRecord* record = legacyTextFormatOf(self);
    // A method borrowed for an object of another kind ends here and leaves the result untouched.
    if (record == nullptr) return;
    if (method == static_cast<int32_t>(LegacyTextFormatMethod::kGetTextExtent)) {
        measureTextExtent(*call, *record);
        return;
    }
    // Kerning is the first property that older content lacks, so its position, 17, is also the
    // number of properties there. Valid codes are then 1 to 34, against 1 to 38 for all 19
    // properties.
    const int32_t propertyCount = call->runtime->contentVersion() >= kFirstVersionWithSpacing
                                      ? static_cast<int32_t>(Property::kCount)
                                      : static_cast<int32_t>(Property::kKerning);
    if (method < 1 || method > 2 * propertyCount) return;
    // Integer division brings both codes of a property to its position: 3 and 4 both give 1, the
    // size.
    const auto property = static_cast<Property>((method - 1) / 2);
    // Odd codes read and even ones write. A setter called without an argument changes nothing,
    // which differs from passing undefined, which clears most properties.
    if ((method & 1) != 0) {
        call->result = propertyValue(*call->runtime, *record, property);
    } else if (call->argc >= 1) {
        setProperty(*call->runtime, *record, property, call->args[0]);
    }
}

}  // namespace lumio
