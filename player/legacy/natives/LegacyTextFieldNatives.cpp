/*
 * Runs the script calls on legacy text fields: property reads and writes, field methods, the
 * constructor, createTextField on a clip and the font list. They enter through
 * legacyTextFieldNative, which tells them apart by method index: the low indices are getter and
 * setter pairs for getProperty and setProperty, the higher ones go to runMethod. Argument
 * conversion comes first because it can run script that removes the field; only then does
 * liveField look up the node and engine. A script object reaches its node through a
 * LegacyTextFieldRecord, and the node keeps the object in return. A field bound to a variable is
 * refreshed from it before a property call and writes it back after its text is set.
 */
#include "player/legacy/natives/LegacyTextFieldNatives.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api_constants.h"
#include "base/geom/SaturatingConversion.h"
#include "base/geom/Twips.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyTextFieldCreation.h"
#include "player/legacy/natives/LegacyTextFieldRecord.h"
#include "player/legacy/natives/LegacyTextFieldRendering.h"
#include "player/legacy/natives/LegacyTextFieldUtilities.h"
#include "player/legacy/natives/LegacyTextFormatNatives.h"
#include "player/legacy/text/LumioString16.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextFormatRecord.h"
#include "text/engine/DeviceFonts.h"

namespace lumio {

namespace text_field_natives {

using classic::RichEdit;
using classic::TextFormatRecord;
using Method = LegacyTextFieldMethod;
using native_arguments::intAt;
using native_arguments::isNullOrUndefined;

// The order decides which method serves a name, because makeTextFieldObject registers the list
// from method 1 in getter and setter pairs: "text", at position 7, is read by method 15 and
// written by method 16. A name added here needs its Property entry at the same position. The
// literal's own terminator leaves an empty name at the end.
constexpr char kPropertyNames[] =
    "scroll\0maxscroll\0borderColor\0backgroundColor\0textColor\0tabIndex\0autoSize\0text\0type\0htmlText\0"
    "variable\0hscroll\0maxhscroll\0maxChars\0embedFonts\0html\0border\0background\0wordWrap\0password\0"
    "multiline\0selectable\0length\0bottomScroll\0textWidth\0textHeight\0restrict\0condenseWhite\0"
    "mouseWheelEnabled\0styleSheet\0";

// The properties by their position in the list.
enum class Property : int32_t {
    // The values run from 0 without gaps, so kCount is 30 and the property methods span 1 to 60.
    kScroll, kMaxScroll, kBorderColor, kBackgroundColor, kTextColor, kTabIndex, kAutoSize, kText, kType,
    kHtmlText, kVariable, kHScroll, kMaxHScroll, kMaxChars, kEmbedFonts, kHtml, kBorder, kBackground,
    kWordWrap, kPassword, kMultiline, kSelectable, kLength, kBottomScroll, kTextWidth, kTextHeight,
    kRestrict, kCondenseWhite, kMouseWheelEnabled, kStyleSheet, kCount
};

// The field flags the switch properties show.
struct FlagProperty {
    Property property;
    uint32_t flag;
    // True where script and flag mean opposite things: selectable is true while kNoSelect is
    // clear. Comparing with != undoes this both when reading and when writing.
    bool inverse;
};
// getProperty and setProperty search this table before their switch, so a property listed here
// does not reach a case there.
constexpr FlagProperty kFlagProperties[] = {
    {Property::kEmbedFonts, RichEdit::kEmbedFonts, false}, {Property::kHtml, RichEdit::kHtml, false},
    {Property::kBorder, RichEdit::kBorder, false},         {Property::kBackground, RichEdit::kBackground, false},
    {Property::kWordWrap, RichEdit::kWordWrap, false},     {Property::kPassword, RichEdit::kPassword, false},
    {Property::kMultiline, RichEdit::kMultiline, false},   {Property::kSelectable, RichEdit::kNoSelect, true},
};

// Indexed by the engine's auto-size mode, so the order must follow the RichEdit mode numbers, with
// none at 0 and right at 3.
constexpr const char* kAutoSizeNames[] = {
    vexcore::api_constants::TextFieldAutoSize::NONE, vexcore::api_constants::TextFieldAutoSize::LEFT,
    vexcore::api_constants::TextFieldAutoSize::CENTER, vexcore::api_constants::TextFieldAutoSize::RIGHT};

// From this content version on, hscroll and maxhscroll are whole pixels to scripts; below it they
// are the engine's own scroll units, unconverted.
constexpr int32_t kFirstVersionConvertingHScroll = 9;
// Compared with the movie's version in createTextField. listFonts also uses it as the version its
// family names are made with, whatever version the content has.
constexpr int32_t kFirstVersionAnsweringNewFields = 8;

// Takes the version as an argument because field text follows the engine's content version, while
// textValue uses the runtime's.
ScriptAtom unitsValue(LegacyRuntime& runtime, const std::u16string& units, int32_t version) {
    ScriptAtom value;
    value.makeString16(LumioString16(&runtime.player(), units.c_str(), static_cast<int32_t>(units.size()), version));
    return value;
}

// The text travels as a zero-terminated string, so it ends at the first zero byte; unitsValue
// passes a length instead.
ScriptAtom textValue(LegacyRuntime& runtime, const std::string& utf8) {
    ScriptAtom value;
    value.makeString(runtime, utf8.c_str(), runtime.contentVersion());
    return value;
}

// The result owns its units, so callers can convert first, look the field up afterwards and still
// use the text.
std::u16string unitsOfValue(LegacyRuntime& runtime, ScriptAtom value) {
    const LumioString16 text = atomToString16(runtime, value);
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

// The field's text engine and node, found again after every conversion (getters may remove the field).
struct LiveField {
    // Both pointers are set or both are null, so testing the engine also vouches for the node. Do
    // not keep a LiveField across anything that can run script.
    SObject* node = nullptr;
    RichEdit* engine = nullptr;
    [[nodiscard]] explicit operator bool() const { return engine != nullptr; }
};

// Gives an empty result when the object shows no node, the node has left its display list, or the
// runtime has no engine for it. Callers then leave without a result.
LiveField liveField(NativeCallRecord& call) {
    SObject* node = textFieldNodeOf(call.thisObject());
    RichEdit* engine = node != nullptr ? call.runtime->textFieldEngine(*node) : nullptr;
    return engine != nullptr ? LiveField{node, engine} : LiveField{};
}

// Reports changed content to the node. Changes that do not pass here, such as tabIndex, variable
// and styleSheet, ask for no redraw in this code.
void invalidate(SObject& node) { node.textContentChanged(); }

// The variable binding of the field the call is made on, while it is on a display list.
LegacyTextFieldBinding* boundFieldOf(NativeCallRecord& call) {
    SObject* node = textFieldNodeOf(call.thisObject());
    return node != nullptr ? call.runtime->textFieldBinding(*node, false) : nullptr;
}

// A layout length of the field in whole pixels, through the node's device matrix unless the field
// embeds its fonts (their layout is in twips already).
int32_t fieldPixels(LegacyRuntime& runtime, const LiveField& field, double layout) {
    const double twips = field.engine->toTwips(layout);
    MATRIX matrix;
    // The matrix is used only if deviceMatrixOf filled it in; otherwise the length is scaled
    // without one.
    const bool transformed = !field.engine->hasFlag(RichEdit::kEmbedFonts) && runtime.deviceMatrixOf(*field.node, &matrix);
    // The clamp keeps the double within the 32-bit range, since converting a larger one to int32_t
    // is undefined.
    const double pixels = scaledTextLength(field.engine->contentVersion(), transformed ? &matrix : nullptr,
                                           static_cast<int32_t>(std::clamp(twips, -2e9, 2e9)));
    return saturatingTruncate(pixels);
}

ScriptAtom intValue(LegacyRuntime& runtime, int64_t value) {
    ScriptAtom atom;
    atom.makeNumber(runtime, static_cast<double>(value));
    return atom;
}

// Reads one property of a field already known to be live. The conversions here go from engine to
// script, so no argument is evaluated and the field stays valid throughout.
ScriptAtom getProperty(NativeCallRecord& call, const LiveField& field, Property property) {
    LegacyRuntime& runtime = *call.runtime;
    RichEdit& engine = *field.engine;
    for (const FlagProperty& flag : kFlagProperties)
        if (flag.property == property) return ScriptAtom::boolean(engine.hasFlag(flag.flag) != flag.inverse);
    switch (property) {
        // The engine counts lines from 0 and scripts from 1, so an unscrolled field answers 1;
        // setProperty takes the 1 off again.
        case Property::kScroll: return intValue(runtime, engine.scrollV() + 1);
        case Property::kMaxScroll: return intValue(runtime, engine.maxScrollV() + 1);
        case Property::kBorderColor: return intValue(runtime, engine.borderColor() & 0xFFFFFF);
        // Only the low 24 bits reach scripts: a stored 0xFF00FF00 reads as 0x00FF00.
        case Property::kBackgroundColor: return intValue(runtime, engine.backgroundColor() & 0xFFFFFF);
        case Property::kTextColor: return intValue(runtime, engine.charFormat().color & 0xFFFFFF);
        case Property::kTabIndex: {
            const int32_t index = field.node->auxiliary().tabIndex;
            return index == SObjectAuxiliaryData::kNoTabIndex ? ScriptAtom::undefined() : intValue(runtime, index);
        }
        case Property::kAutoSize:
            // Clamped so that a mode outside 0 to 3 cannot index past the table.
            return textValue(runtime, kAutoSizeNames[std::clamp(engine.autoSize(), 0, 3)]);
        case Property::kText:
            return unitsValue(runtime, engine.plainText(0, engine.length(), u'\r'), engine.contentVersion());
        case Property::kType: return textValue(runtime, engine.hasFlag(RichEdit::kReadOnly) ? "dynamic" : "input");
        case Property::kHtmlText: return textValue(runtime, engine.htmlText(0, engine.length()));
        case Property::kVariable: {
            const LegacyTextFieldBinding* binding = runtime.textFieldBinding(*field.node, false);
            // An unbound field and one bound to an empty name both answer null, matching the
            // setter, where null unbinds.
            if (binding == nullptr || binding->variableName().empty()) return ScriptAtom::null();
            return textValue(runtime, binding->variableName());
        }
        case Property::kHScroll:
            if (engine.contentVersion() < kFirstVersionConvertingHScroll) return intValue(runtime, engine.scrollH());
            return intValue(runtime, fieldPixels(runtime, field, engine.scrollH()));
        case Property::kMaxHScroll:
            if (engine.contentVersion() < kFirstVersionConvertingHScroll) return intValue(runtime, engine.maxScrollH());
            return intValue(runtime, fieldPixels(runtime, field, engine.maxScrollH()));
        case Property::kMaxChars:
            // 0 stands for no limit in the engine and shows as null; the setter turns null and
            // undefined back into 0.
            return engine.maxChars() == 0 ? ScriptAtom::null() : intValue(runtime, engine.maxChars());
        case Property::kLength: return intValue(runtime, engine.length());
        case Property::kBottomScroll: return intValue(runtime, engine.bottomScrollV());
        case Property::kTextWidth: return intValue(runtime, fieldPixels(runtime, field, engine.textWidth()));
        case Property::kTextHeight: return intValue(runtime, fieldPixels(runtime, field, engine.textHeight()));
        case Property::kRestrict:
            return engine.restrict() ? unitsValue(runtime, *engine.restrict(), engine.contentVersion()) : ScriptAtom::null();
        case Property::kCondenseWhite: return ScriptAtom::boolean(engine.condenseWhite());
        case Property::kStyleSheet: {
            const LegacyTextFieldRecord* record = legacyTextFieldRecordOf(call.thisObject());
            ScriptAtom sheet;
            sheet.makeObject(record != nullptr ? record->styleSheet() : nullptr);
            return sheet;
        }
        default: return ScriptAtom::undefined();
    }
}

// A boolean is judged before any text conversion: true means left and false means none. Other
// values are compared by name without regard to case, and an unknown name gives none, which is why
// the loop can start at left.
int32_t autoSizeOf(LegacyRuntime& runtime, ScriptAtom value) {
    if (value.unwrapped().kind() == ScriptAtom::Kind::kBoolean)
        return value.unwrapped().booleanValue() ? RichEdit::kAutoSizeLeft : RichEdit::kAutoSizeNone;
    const std::string name = atomToText(runtime, value);
    for (int32_t mode = RichEdit::kAutoSizeLeft; mode <= RichEdit::kAutoSizeRight; ++mode)
        if (platform::asciiEqualsNoCase(name, kAutoSizeNames[mode])) return mode;
    return RichEdit::kAutoSizeNone;
}

// Writes one property. Cases that break reach the redraw at the end, while those that return skip
// it because nothing visible changed or the change is left to another object. Object values were
// made primitive by convertArguments where the property reads a text or number, so the field found
// before this call can still be used.
void setProperty(NativeCallRecord& call, const LiveField& field, Property property, ScriptAtom value) {
    LegacyRuntime& runtime = *call.runtime;
    RichEdit& engine = *field.engine;
    for (const FlagProperty& flag : kFlagProperties) {
        if (flag.property != property) continue;
        // For selectable, true gives on = true != true, which is false, so kNoSelect is cleared.
        const bool on = value.toBoolean(runtime) != flag.inverse;
        const bool changed = engine.hasFlag(flag.flag) != on;
        engine.setFlag(flag.flag, on);
        // Wrapping changes where lines break, so the text is laid out again, but only if the flag
        // really changed.
        if (flag.flag == RichEdit::kWordWrap && changed) engine.relayoutAll();
        // Device text may have been drawn anywhere on the list: it is redrawn whole.
        if (flag.flag == RichEdit::kEmbedFonts && !on) {
            // The list is skipped when it is the field itself, which is invalidated below anyway.
            if (auto* list = const_cast<SObject*>(displayListOf(field.node)); list != nullptr && list != field.node)
                list->invalidate(bits(SObjectFlag::Dirty) | bits(SObjectFlag::UpdateSubtree));
        }
        invalidate(*field.node);
        return;
    }
    // Forces the top byte to 0xFF and keeps the script's low 24 bits: 0x00FF00 becomes 0xFF00FF00.
    // It is a lambda so that the value is converted only by the colour cases.
    const auto colour = [&] { return 0xFF000000u | static_cast<uint32_t>(atomToInt(runtime, value)); };
    switch (property) {
        case Property::kScroll: {
            // Lines count from 1 in scripts and from 0 in fields; the lowest integer stays as it is.
            const int32_t line = atomToInt(runtime, value);
            engine.setScrollV(line > INT32_MIN ? line - 1 : line);
            break;
        }
        case Property::kBorderColor: engine.setBorderColor(colour()); break;
        case Property::kBackgroundColor: engine.setBackgroundColor(colour()); break;
        case Property::kTextColor: engine.setTextColor(colour()); break;
        case Property::kTabIndex:
            // null and undefined store the marker for no index, which the getter shows as
            // undefined.
            field.node->setTabIndex(isNullOrUndefined(value) ? SObjectAuxiliaryData::kNoTabIndex : atomToInt(runtime, value));
            return;
        case Property::kAutoSize:
            engine.setAutoSize(autoSizeOf(runtime, value));
            (void)engine.updateAutoSizeBounds();
            break;
        case Property::kText:
            // A false answer from setText ends the write without a redraw; the dispatcher still
            // writes the bound variable afterwards.
            if (!engine.setText(atomToText(runtime, value), false)) return;
            break;
        case Property::kType: {
            const std::string type = atomToText(runtime, value);
            if (platform::asciiEqualsNoCase(type, "dynamic")) {
                engine.setFlag(RichEdit::kReadOnly, true);
            } else if (platform::asciiEqualsNoCase(type, "input")) {
                engine.setFlag(RichEdit::kReadOnly, false);
            } else {
                // A type other than "dynamic" or "input", compared without regard to case, leaves
                // the field as it was.
                return;
            }
            break;
        }
        case Property::kHtmlText:
            if (!engine.setText(atomToText(runtime, value), true)) return;
            break;
        case Property::kHScroll:
            engine.setFlag(RichEdit::kScrollHSet, true);
            if (engine.contentVersion() < kFirstVersionConvertingHScroll) {
                engine.setScrollH(atomToInt(runtime, value));
            } else {
                // Multiplied in 64 bits and clamped before narrowing: 5 pixels are 100 twips, but
                // 200000000 pixels would be 4000000000, beyond int32_t.
                const int64_t twips = static_cast<int64_t>(atomToInt(runtime, value)) * kTwipsPerPixel;
                engine.setScrollH(engine.toLayoutUnits(static_cast<int32_t>(std::clamp<int64_t>(twips, INT32_MIN, INT32_MAX))));
            }
            break;
        case Property::kMaxChars: engine.setMaxChars(isNullOrUndefined(value) ? 0 : atomToInt(runtime, value)); break;
        case Property::kRestrict:
            // null and undefined lift the restriction, whereas an empty text is handed on as a
            // restriction of its own.
            if (isNullOrUndefined(value)) {
                engine.setRestrict(std::nullopt);
            } else {
                engine.setRestrict(unitsOfValue(runtime, value));
            }
            break;
        case Property::kCondenseWhite: engine.setCondenseWhite(value.toBoolean(runtime)); break;
        case Property::kVariable:
            // null, undefined and "" unbind the field.
            if (LegacyTextFieldBinding* binding = runtime.textFieldBinding(*field.node, true))
                binding->setVariableName(isNullOrUndefined(value) ? std::string() : atomToText(runtime, value));
            return;
        case Property::kStyleSheet:
            // Any object is kept and shown through (its lookups find nothing unless it is a style
            // sheet); anything else takes the sheet away.
            if (LegacyTextFieldRecord* record = legacyTextFieldRecordOf(call.thisObject()))
                record->setStyleSheet(NativeCallRecord::objectOfValue(value));
            return;
        default: return;
    }
    // Reached by the cases that broke out of the switch, after their engine change is complete.
    invalidate(*field.node);
}

// Object arguments become primitives first, in the order the method reads them.
void convertArguments(NativeCallRecord& call) {
    // Results are stored back into call.args, so the later reads find primitives and run no script
    // of the object a second time. Conversions that run script must stay in here, ahead of the
    // field lookup.
    LegacyRuntime& runtime = *call.runtime;
    const auto method = static_cast<int32_t>(call.methodIndex);
    const auto number = [&](int32_t index) {
        if (index < call.argc) coerceObjectArgToNumber(runtime, &call.args[index]);
    };
    const auto text = [&](int32_t index) {
        if (index < call.argc) coerceObjectArgToString(runtime, &call.args[index]);
    };
    switch (static_cast<Method>(method)) {
        case Method::kReplaceSel: text(0); return;
        case Method::kGetTextFormat: number(0), number(1); return;
        case Method::kSetTextFormat:
        case Method::kSetNewTextFormat:
            // Converts the positions but not the last argument, which is the format and must stay
            // an object: with three arguments 0 and 1 are converted, with two only 0, with one
            // none.
            for (int32_t i = 0; i + 1 < call.argc && i < 2; ++i) number(i);
            return;
        case Method::kReplaceText: number(0), number(1), text(2); return;
        case Method::kCreateTextField:
            text(0);
            // number() skips positions past argc, so a short call is harmless here;
            // createTextField then refuses it.
            for (int32_t i = 1; i < 6; ++i) number(i);
            return;
        case Method::kSetGridFitType:
        case Method::kSetAntiAliasType: text(0); return;
        case Method::kSetThickness:
        case Method::kSetSharpness: number(0); return;
        default: break;
    }
    // Only setters have an argument to convert, and they are the even methods from 2 to 60. Method
    // 16, for example, gives (16 - 2) / 2 = 7, the text property.
    if (method < 2 || method > 2 * static_cast<int32_t>(Property::kCount) || (method & 1) != 0 || call.argc < 1) return;
    switch (static_cast<Property>((method - 2) / 2)) {
        case Property::kText:
        case Property::kHtmlText:
        case Property::kType:
        case Property::kVariable:
        case Property::kAutoSize:
        case Property::kRestrict: text(0); return;
        case Property::kScroll:
        case Property::kBorderColor:
        case Property::kBackgroundColor:
        case Property::kTextColor:
        case Property::kTabIndex:
        case Property::kHScroll:
        case Property::kMaxChars: number(0); return;
        // autoSize keeps a boolean as it is (it tells booleans from texts); switches take the truth
        // of the value as it is.
        default: return;
    }
}

void answerFormat(NativeCallRecord& call, const TextFormatRecord& record) {
    call.result.makeObject(newLegacyTextFormat(*call.runtime, record));
}

// setTextFormat: (format), (begin, format) or (begin, end, format).
void setTextFormat(NativeCallRecord& call) {
    if (call.argc < 1) return;
    // The format is the last argument, but no later than the third: one argument gives index 0,
    // five give index 2, and the surplus is ignored.
    const int32_t formatIndex = std::min(call.argc, 3) - 1;
    TextFormatRecord* format = legacyTextFormatOf(NativeCallRecord::objectOfValue(call.args[formatIndex]));
    if (format == nullptr) return;
    // Copied, so that what is applied does not depend on the format object staying unchanged
    // through the reads and the lookup below.
    const TextFormatRecord record = *format;
    // One argument formats the whole text, whose length is known once the field is found again.
    int64_t begin = 0;
    int64_t end = 0;
    if (call.argc >= 3) {
        begin = intAt(call, 1, 0);
        end = intAt(call, 2, 0);
    } else if (call.argc == 2) {
        begin = intAt(call, 1, 0);
        // A single position covers one character. The sum is made in 64 bits, so a position of
        // INT32_MAX does not overflow.
        end = begin + 1;
    }
    const LiveField field = liveField(call);
    // While a style sheet is attached, the formatting and replacing methods here leave the field
    // alone.
    if (!field || field.engine->styleSheetAttached()) return;
    if (call.argc == 1) end = field.engine->length();
    (void)record.applyToRange(*field.engine, begin, end);
    // Layout is skipped for the range 0 to 0, which is what one argument gives on an empty field.
    if (begin != 0 || end != 0) field.engine->relayoutAll();
    invalidate(*field.node);
}

void replaceText(NativeCallRecord& call) {
    if (call.argc < 3) return;
    const int64_t begin = intAt(call, 1, 0);
    const int64_t end = intAt(call, 2, 0);
    // The conversion stands before liveField on purpose, since a field found earlier might be gone
    // afterwards.
    const std::u16string text = unitsOfValue(*call.runtime, call.args[2]);
    const LiveField field = liveField(call);
    // Reversed ranges and negative starts are refused rather than adjusted; begin equal to end
    // passes and removes nothing.
    if (!field || field.engine->styleSheetAttached() || end < begin || begin < 0) return;
    (void)field.engine->replaceRange(begin, end, text);
    invalidate(*field.node);
}

void removeTextField(NativeCallRecord& call) {
    const LiveField field = liveField(call);
    SObject* parent = field ? field.node->parent() : nullptr;
    if (parent == nullptr) return;
    // The node's depth is the internal one, not the number getDepth shows. Fields at depths
    // scripts may not remove stay in place, without an error.
    if (!isScriptRemovableDepth(*call.runtime, field.node->depth)) return;
    (void)Placement::removeObjectAtDepth(*parent, field.node->depth);
}

// createTextField(name, depth, x, y, width, height) on a movie clip.
void createTextField(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    // All six arguments are required; with fewer, nothing is placed. intAt counts arguments from
    // 1, so the depth in args[1] is read as number 2.
    if (call.argc < 6) return;
    const ScriptAtom name = toNameAtom(runtime, call.args[0].unwrapped());
    if (!name.isName()) return;
    const std::string instanceName = atomToText(runtime, name);
    // Turns the script's depth into the internal one, or into nothing if scripts may not place
    // there. That is tested together with the clip, before anything already at the depth is
    // removed.
    const std::optional<int32_t> depth = scriptPlaceableDepth(runtime, intAt(call, 2, 0));
    const int32_t x = intAt(call, 3, 0);
    const int32_t y = intAt(call, 4, 0);
    const int64_t width = intAt(call, 5, 0);
    const int64_t height = intAt(call, 6, 0);
    // Looked up after the arguments have been read, for the same reason as liveField elsewhere.
    ScriptThread* clip = liveClip(call);
    if (clip == nullptr || !depth) return;
    SObject* node = placeScriptTextField(runtime, *clip, instanceName.c_str(), *depth);
    if (node == nullptr) return;
    if (RichEdit* engine = runtime.textFieldEngine(*node)) {
        // Script-made fields start out as "dynamic"; script has to set type to "input" to make
        // them editable.
        engine->setFlag(RichEdit::kReadOnly, true);
        const auto twips = [](int64_t pixels) {
            // Limits each side to half the 32-bit range, so that adding two such lengths still
            // fits. A width of 100 pixels becomes 2000 twips.
            return static_cast<int32_t>(std::clamp<int64_t>(pixels * kTwipsPerPixel, INT32_MIN / 2, INT32_MAX / 2));
        };
        engine->setFrameRect(SRECT{0, twips(width), 0, twips(height)});
        engine->relayoutAll();
    }
    // The frame starts at 0,0 and holds only the size; the position goes into the node's matrix.
    node->matrix = MATRIX();
    node->matrix.tx = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(x) * kTwipsPerPixel, INT32_MIN, INT32_MAX));
    node->matrix.ty = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(y) * kTwipsPerPixel, INT32_MIN, INT32_MAX));
    invalidate(*node);
    // Older movies get the field placed just the same, but the call sets no result.
    if (clip->movie().lmvVersion() >= kFirstVersionAnsweringNewFields)
        call.result.makeObject(legacyTextFieldObject(runtime, *node));
}

// The installed families scripts may see (over-long names as empty ones), sorted by the array's sortOn.
void listFonts(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* array = runtime.newArrayObject();
    if (array == nullptr) return;
    (void)runtime.setClassByName(*array, "Array", 0);
    // When the fonts are hidden from the current security context, the call still answers an
    // array, just without names.
    if (!runtime.deviceFontsHidden(runtime.currentSecurityContext())) {
        text::enumerateDeviceFonts(runtime.deviceFontFamilies(), [&](std::string_view family) {
            ScriptAtom name;
            // A string_view need not end in a zero, so the family is copied into a string to get
            // one; the copy lives until makeString returns.
            name.makeString(runtime, std::string(family).c_str(), kFirstVersionAnsweringNewFields);
            array->push(name, 0);
        });
    }
    // Looked up as a member of the array, so a script's own sortOn is the one called. If it is no
    // object, the names stay in the order they were listed.
    const ScriptAtom sortOn = native_arguments::memberValue(runtime, *array, "sortOn");
    if (ScriptObject* function = NativeCallRecord::objectOfValue(sortOn)) {
        ScriptAtom arguments[2];
        arguments[0] = textValue(runtime, "fontName");
        arguments[1].makeInt(1, runtime);
        RCScriptAtom discarded;
        (void)runtime.callMethod(*array, *function, arguments, 2, &discarded);
    }
    call.result.makeObject(array);
}

// Turns the object into a text field object showing the node (none for a constructed one).
void makeTextFieldObject(LegacyRuntime& runtime, ScriptObject& object, SObject* node) {
    (void)object.addNativeProperties(kPropertyNames, &legacyTextFieldNative, 1);
    object.setKind(static_cast<uint8_t>(ScriptObjectKind::kTextField));
    if (node != nullptr) object.setNativeDataGC(LegacyTextFieldRecord::create(runtime, *node));
    ScriptObject* listeners = runtime.newArrayObject();
    if (listeners != nullptr) {
        (void)runtime.setClassByName(*listeners, "Array", 0);
        ScriptAtom self;
        self.makeObject(&object);
        // The field is put in its own listener list as the first entry.
        listeners->push(self, 0);
        ScriptAtom value;
        value.makeObject(listeners);
        (void)object.setVariable(runtime.internName("_listeners"), value, 0);
    }
    // Announced last, once the properties, kind, record and listeners are in place.
    runtime.nativeInstanceCreated(object);
}

// Methods that convert arguments come first and look the field up themselves, after converting;
// the rest share the lookup near the end.
void runMethod(NativeCallRecord& call, Method method) {
    LegacyRuntime& runtime = *call.runtime;
    switch (method) {
        case Method::kCreateTextField: createTextField(call); return;
        case Method::kGetFontList: listFonts(call); return;
        case Method::kSetTextFormat: setTextFormat(call); return;
        case Method::kReplaceText: replaceText(call); return;
        case Method::kRemoveTextField: removeTextField(call); return;
        default: break;
    }
    if (method == Method::kSetNewTextFormat) {
        // Only the one-argument form sets the default format. With two or more arguments the call
        // does the same as setTextFormat, and with none it does nothing.
        if (call.argc != 1) {
            setTextFormat(call);
            return;
        }
        TextFormatRecord* format = legacyTextFormatOf(NativeCallRecord::objectOfValue(call.args[0]));
        const LiveField field = liveField(call);
        // Only the default changes, so unlike setTextFormat there is neither a new layout nor a
        // redraw.
        if (format != nullptr && field && !field.engine->styleSheetAttached()) format->applyAsDefault(*field.engine);
        return;
    }
    if (method == Method::kReplaceSel) {
        if (call.argc < 1) return;
        const std::u16string text = unitsOfValue(runtime, call.args[0]);
        const LiveField field = liveField(call);
        if (!field || field.engine->styleSheetAttached()) return;
        (void)field.engine->replaceSelection(text);
        invalidate(*field.node);
        return;
    }
    if (method == Method::kGetTextFormat) {
        const int32_t argc = call.argc;
        // No argument means the whole text, one means the single character at begin, two mean
        // begin to end. The whole range has to wait for the field, as its length comes from the
        // engine.
        const int64_t begin = argc >= 1 ? intAt(call, 1, 0) : 0;
        const int64_t end = argc >= 2 ? intAt(call, 2, 0) : begin + 1;
        const LiveField field = liveField(call);
        if (!field) return;
        const auto range = argc == 0 ? std::pair<int64_t, int64_t>{0, field.engine->length()}
                                     : std::pair<int64_t, int64_t>{begin, end};
        answerFormat(call, TextFormatRecord::fromRange(*field.engine, range.first, range.second));
        return;
    }
    const LiveField field = liveField(call);
    // A true answer means the rendering code has dealt with the method, so only the methods it
    // declines go on.
    if (!field || runTextFieldRenderingMethod(call, *field.node, *field.engine)) return;
    if (method == Method::kGetNewTextFormat) {
        answerFormat(call, TextFormatRecord::fromDefault(*field.engine));
    } else if (method == Method::kGetDepth) {
        // Takes off the offset between internal and script depths, so scripts get a depth in their
        // own numbering.
        call.result.makeInt(field.node->depth - kScriptDepthOffset, runtime);
    }
}

}  // namespace text_field_natives

ScriptObject* legacyTextFieldObject(LegacyRuntime& runtime, SObject& node) {
    using namespace text_field_natives;
    // A node keeps the object it was first given, so repeated calls answer the same one and
    // properties set by script survive.
    if (auto* bound = dynamic_cast<ScriptObject*>(node.scriptObject())) return bound;
    // A script object of another type is not replaced, and a node without a text engine gets none.
    if (node.scriptObject() != nullptr || runtime.textFieldEngine(node) == nullptr) return nullptr;
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
    (void)runtime.setClassByName(*object, "TextField", 0);
    makeTextFieldObject(runtime, *object, &node);
    // Closes the link back from the node; without it, the next call would make a second object for
    // the same field.
    node.setScriptObject(object);
    return object;
}

SObject* textFieldNodeOf(ScriptObject* object) {
    using namespace text_field_natives;
    const LegacyTextFieldRecord* record = legacyTextFieldRecordOf(object);
    SObject* node = record != nullptr ? record->node() : nullptr;
    // A node without a parent has left the display list and counts as gone, even while its record
    // still names it. Objects made by the constructor have no record and give null too.
    return node != nullptr && node->parent() != nullptr ? node : nullptr;
}

void legacyTextFieldNative(NativeCallRecord* call) {
    using namespace text_field_natives;
    // Must stay first: the lookups of field and clip below rely on conversions that can run script
    // being over.
    convertArguments(*call);
    const auto method = static_cast<int32_t>(call->methodIndex);
    if (method == static_cast<int32_t>(Method::kConstructor)) {
        ScriptObject* self = call->thisObject();
        // Acts only on a fresh plain object under construction, so calling the constructor as a
        // function, or on an object that already is something else, changes nothing. The new
        // object shows no node.
        if (call->constructing && self != nullptr && self->isPlainGenericObject())
            makeTextFieldObject(*call->runtime, *self, nullptr);
        return;
    }
    // Tested ahead of the property range, so the property methods have to stay below kReplaceSel.
    if (method >= static_cast<int32_t>(Method::kReplaceSel)) {
        runMethod(*call, static_cast<Method>(method));
        return;
    }
    if (method < 1 || method > 2 * static_cast<int32_t>(Property::kCount)) return;
    // Integer division sends both methods of a pair to one property: 15 and 16 both give 7, text.
    // The low bit then tells the getter, which is odd, from the setter.
    const auto property = static_cast<Property>((method - 1) / 2);
    // An assignment to the field's variable not shown yet reaches the field before the call.
    if (LegacyTextFieldBinding* binding = boundFieldOf(*call)) binding->refresh();
    // Comes after the refresh, so getters read the engine with the variable's latest value already
    // in it.
    const LiveField field = liveField(*call);
    if (!field) return;
    if ((method & 1) != 0) {
        call->result = getProperty(*call, field, property);
    } else if (call->argc >= 1) {
        setProperty(*call, field, property, call->args[0]);
        // The text script set becomes the variable's value (the field is found again: the
        // conversion of the value may have removed it).
        const bool textSet = property == Property::kText || property == Property::kHtmlText;
        if (LegacyTextFieldBinding* binding = textSet ? boundFieldOf(*call) : nullptr) binding->writeVariable();
    }
}

}  // namespace lumio
