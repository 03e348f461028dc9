// The native members of lumio.text::TextField over the classic text field engine.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <mutex>
#include <vector>

#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/MovieFontLookup.h"
#include "player/movie/TagCatalogue.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/display/ScriptPointerHost.h"
#include "api/text/TextFieldObject.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/classic/StyleSheetImpl.h"
#include "text/classic/TextFormatRecord.h"
#include "text/classic/TextUnits.h"
#include "text/classic/Varnel.h"
#include "text/fonts/FontAllocator.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/StringUtf16Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::classic::RichEdit;
using lumio::classic::TextFormatRecord;

// The length is passed along so that a zero character inside the text does not end it early. The
// result is a copy, as the buffer goes away on return.
std::string utf8Of(String* text) {
    const StringUtf8Buffer utf8(text);
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

String* stringOf(MethodEnv* env, const std::string& utf8) {
    return env->core()->newStringUTF8(utf8.c_str(), static_cast<int32_t>(utf8.size()));
}

// A script string as field units; a lone surrogate becomes U+FFFD, as it does on the UTF-8 path.
std::u16string unitsOf(String* text) {
    const StringUtf16Buffer buffer(text);
    std::u16string units(buffer.data(), static_cast<std::size_t>(buffer.length()));
    // The units D83D DE00 form a pair and stay as they are. D83D followed by the letter a becomes
    // FFFD and a, so the length never changes and indices into the text stay valid.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<uint16_t>(units[i]);
        if (lumio::classic::isHighSurrogate(unit) && i + 1 < units.size() &&
            lumio::classic::isLowSurrogate(static_cast<uint16_t>(units[i + 1]))) {
            // Steps over the low half of the pair; otherwise the next turn would take it for a
            // lone surrogate and replace it.
            ++i;
        } else if (lumio::classic::isHighSurrogate(unit) || lumio::classic::isLowSurrogate(unit)) {
            units[i] = u'\xFFFD';
        }
    }
    return units;
}

String* stringOf(MethodEnv* env, const std::u16string& units) {
    return env->core()->newStringUTF16(units.data(), static_cast<int32_t>(units.size()));
}

// Callers rely on this never returning: TextField_lineMetricValues, for one, reads through its
// optional right after the test that leads here.
[[noreturn]] void rangeError(MethodEnv* env) {
    env->toplevel()->errorClassById(BuiltinClassId::RangeError).throwError(ErrorId::IndexOutOfBounds);
}

// Raised when the engine records a failed edit or a format cannot be applied to a range. It leaves
// the calling native at once, so the changed() that would follow is skipped.
[[noreturn]] void memoryError(MethodEnv* env) {
    env->toplevel()->errorClassById(BuiltinClassId::Error).throwError(ErrorId::OutOfMemory);
}

// Drops the fraction of a twip before dividing by the 20 twips of a pixel: 250.7 twips become 250,
// which is 12.5 pixels.
double twipsToPixels(RichEdit& field, double layout) { return std::floor(field.toTwips(layout)) / 20.0; }

// The ordered values of TextFormat's packed form.
enum TextFormatSlot : uint32_t { kFont, kSize, kColor, kBold, kItalic, kUnderline, kUrl, kTarget, kAlign,
                                 // The order is the array layout that packedFormat writes and
                                 // unpackedFormat reads, counted from kFont at 0, with kTabStops
                                 // at 14 and kDisplay at 18. A name put in the middle moves every
                                 // later slot, so the script side has to change along with it.
                                 kLeftMargin, kRightMargin, kIndent, kLeading, kBlockIndent, kTabStops, kBullet,
                                 kKerning, kLetterSpacing, kDisplay, kSlotCount };
constexpr auto& kTextFormatDisplayNames = TextFormatRecord::kDisplayNames;
constexpr auto& kAlignNames = TextFormatRecord::kAlignNames;

// The index of name in names, or fallback when it is none of them.
template <size_t N>
int32_t textFormatNameIndex(const std::string& name, const std::array<const char*, N>& names, int32_t fallback) {
    // The comparison is exact, so a word that differs only in case counts as unknown and gives the
    // fallback.
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<int32_t>(i);
    }
    return fallback;
}

// Builds the array form of a format. A property without its presence bit is written as null, which
// is how unpackedFormat recognises an absent value on the way back.
Atom packedFormat(MethodEnv* env, const TextFormatRecord& r) {
    Toplevel& toplevel = *env->toplevel();
    VmCore* core = env->core();
    auto* array = static_cast<ArrayObject*>(toplevel.newArray(nullptr, 0));
    // Two sets of names meet here: the plain kFont is a position in the array, while
    // TextFormatRecord::kFont is a presence bit. The value is worked out before the bit is tested,
    // so it must be valid to compute even for an absent property.
    const auto put = [&](uint32_t slot, uint32_t bit, Atom value) {
        array->setUintProperty(slot, r.has(bit) ? value : kNullObjectAtom);
    };
    put(kFont, TextFormatRecord::kFont, stringOf(env, r.font)->toAtom());
    put(kSize, TextFormatRecord::kSize, VmCore::intToAtom(r.size));
    // The colour travels as a signed integer: 0xFF0000FF is stored as -16776961. unpackedFormat
    // reads it with toUInt32, which brings back the same 32 bits.
    put(kColor, TextFormatRecord::kColor, VmCore::intToAtom(static_cast<int32_t>(r.color)));
    put(kBold, TextFormatRecord::kBold, atomFromBool(r.bold));
    put(kItalic, TextFormatRecord::kItalic, atomFromBool(r.italic));
    put(kUnderline, TextFormatRecord::kUnderline, atomFromBool(r.underline));
    put(kUrl, TextFormatRecord::kUrl, stringOf(env, r.url)->toAtom());
    put(kTarget, TextFormatRecord::kTarget, stringOf(env, r.target)->toAtom());
    // The range test guards the table lookup. An alignment outside 0 to 3 is reported as null,
    // just like an absent one.
    put(kAlign, TextFormatRecord::kAlign,
        r.align >= 0 && r.align <= 3 ? core->newStringLatin1(kAlignNames[static_cast<size_t>(r.align)])->toAtom() : kNullObjectAtom);
    put(kLeftMargin, TextFormatRecord::kLeftMargin, VmCore::intToAtom(r.leftMargin));
    put(kRightMargin, TextFormatRecord::kRightMargin, VmCore::intToAtom(r.rightMargin));
    put(kIndent, TextFormatRecord::kIndent, VmCore::intToAtom(r.indent));
    put(kLeading, TextFormatRecord::kLeading, VmCore::intToAtom(r.leading));
    put(kBlockIndent, TextFormatRecord::kBlockIndent, VmCore::intToAtom(r.blockIndent));
    // A format whose tab stops are present but empty gives an empty array, which stays distinct
    // from the null of absent stops.
    auto* stops = static_cast<ArrayObject*>(toplevel.newArray(nullptr, 0));
    for (std::size_t i = 0; i < r.tabStops.size(); ++i) {
        stops->setUintProperty(static_cast<uint32_t>(i), VmCore::intToAtom(r.tabStops[i]));
    }
    put(kTabStops, TextFormatRecord::kTabStops, stops->toAtom());
    put(kBullet, TextFormatRecord::kBullet, atomFromBool(r.bullet));
    put(kKerning, TextFormatRecord::kKerning, atomFromBool(r.kerning));
    put(kLetterSpacing, TextFormatRecord::kLetterSpacing, core->doubleToAtom(r.letterSpacing));
    return array->toAtom();
}

// Numbers to integers saturate, NaN gives 0.
int32_t saturatedInt(VmCore* core, Atom value) {
    const double n = core->atomToNumber(value);
    if (std::isnan(n)) return 0;
    // The limits are applied before the cast because converting a double outside the range of
    // int32_t is undefined in C++. 1e12 becomes 2147483647, and -1.9 is cut to -1.
    return static_cast<int32_t>(std::clamp(n, -2147483648.0, 2147483647.0));
}

// The reverse of packedFormat. Anything that is not an array gives a record with no presence bits,
// so a caller needs no separate test for it.
TextFormatRecord unpackedFormat(VmCore* core, Atom values) {
    TextFormatRecord r;
    ArrayObject* array = lumio::native::asArray(values);
    if (array == nullptr) return r;
    // Reading a slot also marks the property as present, so each call must pair the slot with its
    // own bit. Null and undefined leave the bit clear and the record's default in place.
    const auto value = [&](uint32_t slot, uint32_t bit) -> std::optional<Atom> {
        const Atom atom = array->getUintProperty(slot);
        if (isNullOrUndefinedAtom(atom)) return std::nullopt;
        r.present |= bit;
        return atom;
    };
    if (auto a = value(kFont, TextFormatRecord::kFont)) r.font = utf8Of(core->atomToString(*a));
    if (auto a = value(kSize, TextFormatRecord::kSize)) r.size = saturatedInt(core, *a);
    // Colours wrap to 32 bits here, while the sizes and margins around them saturate. Saturating
    // would spoil the negative numbers packedFormat produces for colours with a high top byte.
    if (auto a = value(kColor, TextFormatRecord::kColor)) r.color = core->toUInt32(*a);
    if (auto a = value(kBold, TextFormatRecord::kBold)) r.bold = VmCore::atomToBoolean(*a);
    if (auto a = value(kItalic, TextFormatRecord::kItalic)) r.italic = VmCore::atomToBoolean(*a);
    if (auto a = value(kUnderline, TextFormatRecord::kUnderline)) r.underline = VmCore::atomToBoolean(*a);
    if (auto a = value(kUrl, TextFormatRecord::kUrl)) r.url = utf8Of(core->atomToString(*a));
    if (auto a = value(kTarget, TextFormatRecord::kTarget)) r.target = utf8Of(core->atomToString(*a));
    if (auto a = value(kAlign, TextFormatRecord::kAlign)) {
        // An unknown word becomes alignment 0, the first name of the list, and still counts as
        // present because value() has already set the bit.
        r.align = textFormatNameIndex(utf8Of(core->atomToString(*a)), kAlignNames, 0);
    }
    if (auto a = value(kLeftMargin, TextFormatRecord::kLeftMargin)) r.leftMargin = saturatedInt(core, *a);
    if (auto a = value(kRightMargin, TextFormatRecord::kRightMargin)) r.rightMargin = saturatedInt(core, *a);
    if (auto a = value(kIndent, TextFormatRecord::kIndent)) r.indent = saturatedInt(core, *a);
    if (auto a = value(kLeading, TextFormatRecord::kLeading)) r.leading = saturatedInt(core, *a);
    if (auto a = value(kBlockIndent, TextFormatRecord::kBlockIndent)) r.blockIndent = saturatedInt(core, *a);
    if (auto a = value(kTabStops, TextFormatRecord::kTabStops)) {
        // A value that is neither null nor an array leaves the list empty with the bit set, so it
        // means "no tab stops" rather than "not given".
        if (ArrayObject* stops = lumio::native::asArray(*a)) {
            for (uint32_t i = 0; i < stops->getLength(); ++i) {
                r.tabStops.push_back(saturatedInt(core, stops->getUintProperty(i)));
            }
        }
    }
    if (auto a = value(kBullet, TextFormatRecord::kBullet)) r.bullet = VmCore::atomToBoolean(*a);
    if (auto a = value(kKerning, TextFormatRecord::kKerning)) r.kerning = VmCore::atomToBoolean(*a);
    if (auto a = value(kLetterSpacing, TextFormatRecord::kLetterSpacing)) r.letterSpacing = core->atomToNumber(*a);
    // The display has no presence bit; a word other than the three known ones is its own value.
    if (const Atom display = array->getUintProperty(kDisplay); !isNullOrUndefinedAtom(display)) {
        // An unknown word is stored as kDisplayUnknown, while null or undefined leaves the
        // record's default untouched.
        r.display = textFormatNameIndex(utf8Of(core->atomToString(display)), kTextFormatDisplayNames,
                                        TextFormatRecord::kDisplayUnknown);
    }
    return r;
}

// The range of getTextFormat and setTextFormat; RangeError 2006 when the indices do not fit.
std::pair<int64_t, int64_t> formatRange(MethodEnv* env, RichEdit& field, int32_t begin, int32_t end) {
    const int64_t length = field.length();
    // An empty field accepts any pair of indices and gives the empty range, because the tests
    // below would refuse every begin other than -1.
    if (length == 0) return {0, 0};
    // With ten characters, begin may be -1 to 9 and end may be -1 or 1 to 10. The end is
    // exclusive, which is why 10 is allowed for it but not for begin.
    if (begin < -1 || begin >= length || (end != -1 && (end <= 0 || end > length))) rangeError(env);
    // With ten characters, (-1, -1) gives 0 to 10, (3, -1) gives the single character 3 to 4, and
    // (-1, 5) gives 0 to 5. The pair of -1 has to be tested first, or the next line would answer
    // -1 to 0.
    if (begin == -1 && end == -1) return {0, length};
    if (end == -1) return {begin, begin + 1};
    return {std::max(begin, 0), end};
}

}  // namespace

// Looks styles up by calling the sheet's packedStyle (kept in the field's settings); an error it
// throws is reported as uncaught and the style counts as absent.
class TextFieldObject::FieldStyleSheet final : public lumio::classic::StyleSheetImpl {
public:
    // Only borrows the field. The field owns this object through styleSheet_, so the reference
    // stays good for as long as the object exists.
    explicit FieldStyleSheet(TextFieldObject& field) : field_(field) {}

    std::optional<TextFormatRecord> lookup(std::string_view selector) override {
        // The reader is fetched again on each lookup, so a new one stored in the settings takes
        // effect without replacing this object.
        const Atom reader = field_.setting(kStyleReaderSetting);
        // kNoAtom marks a setting that was never stored and must not be called as a function, so
        // it is tested along with null and undefined.
        if (isNullOrUndefinedAtom(reader) || reader == kNoAtom) return std::nullopt;
        auto& core = static_cast<lumio::PlayerVmCore&>(*field_.core());
        std::optional<TextFormatRecord> style;
        (void)catchScriptException(
            core,
            [&] {
                const Atom name =
                    stringAtom(core.newStringUTF8(selector.data(), static_cast<int32_t>(selector.size())));
                const Atom packed = core.engineToplevel()->callFunctionAtom(reader, kNullObjectAtom, 1, &name);
                // An answer that is not an array means the sheet has no such style. An array of
                // nulls is different: it is a style that exists and sets nothing. Unpacking stays
                // inside the guarded action because turning script values into strings and numbers
                // can throw as well.
                if (lumio::native::asArray(packed) != nullptr) style = unpackedFormat(&core, packed);
            },
            [&](ScriptException* exception) { core.reportUncaughtError(exception, nullptr, nullptr, nullptr); });
        // Still without a value after an exception, because the assignment is the last step of the
        // guarded action.
        return style;
    }

private:
    TextFieldObject& field_;
};

TextFieldObject::TextFieldObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {
    // Fonts registered by script are a player's; a core without one (lsrun's, the fuzz host's) has none.
    auto* player = dynamic_cast<lumio::PlayerVmCore*>(core());
    makeEngine(node(), player != nullptr ? &player->registeredFonts() : nullptr);
    engine().setImageHost(this);
}

TextFieldObject::~TextFieldObject() {
    // The node may show other content by now, so it is cleared only while it still points here.
    // This comes before the engine is released so that the node is not left pointing at an object
    // that is going away.
    if (lumio::SObject* n = node(); n != nullptr && n->textContent() == this) n->setTextContent(nullptr);
    releaseEngine();
}

// The constructor makes the engine but does not put the field on its node; script asks for that
// through TextField_attachNode. Without a node the call does nothing.
void TextFieldObject::attachToNode() {
    if (lumio::SObject* n = node()) n->setTextContent(this);
}

// An empty result means that no pointer host is there to give the mapping. The cast is unchecked,
// so this must run on a PlayerVmCore, unlike the constructor, which tests for one.
std::optional<lumio::MATRIX> TextFieldObject::stageToViewPixels(lumio::SObject& shown) {
    lumio::ScriptPointerHost* stage = static_cast<lumio::PlayerVmCore&>(*core()).scriptPointerHost();
    return stage != nullptr ? stage->stageToViewPixels(shown) : std::optional<lumio::MATRIX>{};
}

void TextFieldObject::notifyScroll() {
    String* type = core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Scroll));
    // The snapshot follows every change, heard or not, so a listener added later hears only real moves.
    // Only a field on a display list tells, and a listener anywhere on its event path hears it.
    if (!engine().takeScrollChange()) return;
    const lumio::SObject* shown = node();
    if (shown == nullptr || shown->parent() == nullptr || !hasListenerInChain(type, false)) return;
    (void)dispatchSimpleEvent(type, false, false);
}

// May answer null, as the owner can be without a player. The unchecked cast again requires a
// PlayerVmCore.
lumio::CorePlayer* TextFieldObject::fieldPlayer() { return static_cast<lumio::PlayerVmCore&>(*core()).owner().player(); }

ScriptObject* TextFieldObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TextFieldObject(instances, classObject->prototypePtr());
}

bool TextFieldObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // All settings are traced in the first step, and the base class uses the cursor for its own
    // work. Without the test they would be traced again at every later step.
    if (cursor == 0) {
        // The settings hold script values, among them the style reader, that may have no other
        // reference. A value left out here could be collected while the field still uses it.
        for (AtomMember& value : settings_) value.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

// The index is not checked here; TextField_setSetting tests the range before it calls. Every value
// is stored, but only the style sheet setting also changes the engine.
void TextFieldObject::setSetting(std::size_t index, Atom value) {
    settings_[index].set(gc(), value);
    if (index != kStyleSheetSetting) return;
    if (isNullOrUndefinedAtom(value)) {
        engine().setStyleSheet(nullptr);
        return;
    }
    // Made with the first sheet and then reused for later ones. It holds no styles of its own,
    // since each lookup goes through the reader in the settings.
    if (!styleSheet_) styleSheet_ = std::make_unique<FieldStyleSheet>(*this);
    engine().setStyleSheet(styleSheet_.get());
}

void TextField_attachNode(MethodEnv*, TextFieldObject* self) { self->attachToNode(); }

// An index out of range reads as null instead of raising an error. A setting never stored also
// reads as null, because the internal kNoAtom must not reach script.
Atom TextField_getSetting(MethodEnv*, TextFieldObject* self, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= TextFieldObject::kSettingCount) return kNullObjectAtom;
    const Atom value = self->setting(static_cast<std::size_t>(index));
    return value == kNoAtom ? kNullObjectAtom : value;
}

// An index out of range is ignored, and the field is not marked as changed either.
void TextField_setSetting(MethodEnv*, TextFieldObject* self, int32_t index, Atom value) {
    if (index < 0 || static_cast<std::size_t>(index) >= TextFieldObject::kSettingCount) return;
    self->setSetting(static_cast<std::size_t>(index), value);
    self->changed();
}

namespace {

// The indices of the script class's rendering settings.
constexpr int32_t kAntiAliasTypeSetting = 0;
constexpr int32_t kGridFitTypeSetting = 1;
constexpr int32_t kSharpnessSetting = 2;
constexpr int32_t kThicknessSetting = 3;

}  // namespace

// The first two settings answer with the mode in effect, not the word last assigned: the renderer
// also depends on the movie's switch and version, so a field set to "advanced" may read "normal".
Atom TextField_renderSetting(MethodEnv* env, TextFieldObject* self, int32_t index) {
    VmCore* core = env->core();
    const lumio::classic::AdvancedTextQuery query = self->renderQuery(0);
    switch (index) {
        case kAntiAliasTypeSetting: {
            const bool advanced = lumio::classic::effectiveRenderer(query.settings, query.movieSwitch,
                                                                    query.movieVersion) ==
                                  lumio::classic::kTextRendererAdvanced;
            return stringAtom(core->internStringLatin1(advanced ? "advanced" : "normal"));
        }
        case kGridFitTypeSetting: {
            // The shared default takes part here as well, so the answer can differ from the grid
            // fit stored on the field.
            const int32_t gridFit =
                lumio::classic::effectiveGridFit(query.settings, lumio::classic::Varnel::instance().defaultGridFit);
            return stringAtom(core->internStringLatin1(gridFit == lumio::classic::kGridFitPixel      ? "pixel"
                                                       : gridFit == lumio::classic::kGridFitSubpixel ? "subpixel"
                                                                                                     : "none"));
        }
        case kSharpnessSetting:
            return core->doubleToAtom(query.settings.sharpness);
        case kThicknessSetting:
            return core->doubleToAtom(query.settings.thickness);
        default:
            return kUndefinedAtom;
    }
}

// Unknown words raise no error: an unknown anti-alias type becomes normal and an unknown grid fit
// becomes none. Matching is exact, including case.
void TextField_setRenderSetting(MethodEnv* env, TextFieldObject* self, int32_t index, Atom value) {
    VmCore* core = env->core();
    lumio::classic::TextRenderSettings& settings = self->renderSettings();
    // A lambda, so the value is converted to a string only for the settings that are words;
    // sharpness and thickness read it as a number.
    const auto text = [&] {
        const StringUtf8Buffer chars(core->atomToString(value));
        return std::string(chars.data(), static_cast<std::size_t>(chars.length()));
    };
    switch (index) {
        case kAntiAliasTypeSetting:
            settings.renderer =
                text() == "advanced" ? lumio::classic::kTextRendererAdvanced : lumio::classic::kTextRendererNormal;
            break;
        case kGridFitTypeSetting: {
            const std::string gridFit = text();
            settings.gridFit = gridFit == "pixel"      ? lumio::classic::kGridFitPixel
                               : gridFit == "subpixel" ? lumio::classic::kGridFitSubpixel
                                                       : lumio::classic::kGridFitNone;
            break;
        }
        case kSharpnessSetting:
            // Narrowing to float loses digits: 0.1 is passed on as about 0.1000000015.
            settings.setSharpness(static_cast<float>(core->atomToNumber(value)));
            break;
        case kThicknessSetting:
            settings.setThickness(static_cast<float>(core->atomToNumber(value)));
            break;
        default:
            // Returns before changed(), so an unknown index causes no redraw.
            return;
    }
    self->changed();
}

bool TextField_getFlag(MethodEnv*, TextFieldObject* self, uint32_t flag) { return self->engine().hasFlag(flag); }
void TextField_setFlag(MethodEnv*, TextFieldObject* self, uint32_t flag, bool on) {
    self->engine().setFlag(flag, on);
    self->changed();
}

String* TextField_get_text(MethodEnv* env, TextFieldObject* self) {
    RichEdit& field = self->engine();
    // The carriage return is passed in as the line separator, so script sees that character
    // between lines. TextField_getLineText passes the same one.
    return stringOf(env, field.plainText(0, field.length(), u'\r'));
}

void TextField_set_text(MethodEnv* env, TextFieldObject* self, String* value) {
    if (value == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "text");
    // The second argument tells the engine how to read the string: false takes it as plain text,
    // while TextField_set_htmlText passes true for markup.
    self->engine().setText(utf8Of(value), false);
    // The engine records a failed edit instead of throwing, so it has to be asked directly after
    // the edit. The error leaves the function before changed() is reached.
    if (self->engine().lastFailure() != lumio::classic::EditFailure::kNone) memoryError(env);
    self->changed();
}

String* TextField_get_htmlText(MethodEnv* env, TextFieldObject* self) {
    RichEdit& field = self->engine();
    return stringOf(env, field.htmlText(0, field.length()));
}

void TextField_set_htmlText(MethodEnv* env, TextFieldObject* self, String* value) {
    if (value == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "text");
    RichEdit& field = self->engine();
    // A script field reads its text as markup from the first assignment of markup on.
    field.setFlag(RichEdit::kHtml, true);
    field.setText(utf8Of(value), true);
    if (field.lastFailure() != lumio::classic::EditFailure::kNone) memoryError(env);
    self->changed();
}

// Gives the engine's units without choosing a line separator, unlike TextField_get_text, so its
// indices match the ones the engine uses.
String* TextField_getRawText(MethodEnv* env, TextFieldObject* self) {
    RichEdit& field = self->engine();
    return stringOf(env, field.textUtf16(0, field.length()));
}

int32_t TextField_get_length(MethodEnv*, TextFieldObject* self) {
    return static_cast<int32_t>(self->engine().length());
}

// Sizes, line counts and positions are read through refreshedEngine, while stored values such as
// the length or the colours take engine() directly. A new native that reads lines or measurements
// should follow the first pattern.
double TextField_get_textWidth(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->refreshedEngine();
    return twipsToPixels(field, field.textWidth());
}

double TextField_get_textHeight(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->refreshedEngine();
    return twipsToPixels(field, field.textHeight());
}

int32_t TextField_get_numLines(MethodEnv*, TextFieldObject* self) { return self->refreshedEngine().lineCount(); }

uint32_t TextField_get_textColor(MethodEnv*, TextFieldObject* self) {
    // The engine's colour has a fourth byte on top, which is cut off so that script sees only red,
    // green and blue.
    return self->engine().charFormat().color & 0xFFFFFF;
}

void TextField_set_textColor(MethodEnv*, TextFieldObject* self, uint32_t value) {
    // The top byte is forced to FF, so 0x336699 is stored as 0xFF336699 and reads back as
    // 0x336699. Bits a script puts in that byte are lost.
    self->engine().setTextColor(0xFF000000u | value);
    self->changed();
}

uint32_t TextField_get_backgroundColor(MethodEnv*, TextFieldObject* self) {
    return self->engine().backgroundColor() & 0xFFFFFF;
}
void TextField_set_backgroundColor(MethodEnv*, TextFieldObject* self, uint32_t value) {
    // Same packing as the text colour; the getter masks the top byte off again.
    self->engine().setBackgroundColor(0xFF000000u | value);
    self->changed();
}
uint32_t TextField_get_borderColor(MethodEnv*, TextFieldObject* self) {
    return self->engine().borderColor() & 0xFFFFFF;
}
void TextField_set_borderColor(MethodEnv*, TextFieldObject* self, uint32_t value) {
    self->engine().setBorderColor(0xFF000000u | value);
    self->changed();
}

int32_t TextField_get_maxChars(MethodEnv*, TextFieldObject* self) { return self->engine().maxChars(); }
// No changed() here, nor in the setters for restrict and condenseWhite: these three store a rule
// and do not ask for a redraw.
void TextField_set_maxChars(MethodEnv*, TextFieldObject* self, int32_t value) { self->engine().setMaxChars(value); }

String* TextField_get_restrict(MethodEnv* env, TextFieldObject* self) {
    const auto& restrict = self->engine().restrict();
    // Null means no restriction is set. An empty restriction is a value of its own and comes back
    // as an empty string.
    if (!restrict) return nullptr;
    return stringOf(env, *restrict);
}

void TextField_set_restrict(MethodEnv*, TextFieldObject* self, String* value) {
    if (value == nullptr) {
        self->engine().setRestrict(std::nullopt);
        return;
    }
    // Goes through unitsOf, so a lone surrogate in the pattern becomes U+FFFD before the engine
    // sees it.
    self->engine().setRestrict(unitsOf(value));
}

bool TextField_get_condenseWhite(MethodEnv*, TextFieldObject* self) { return self->engine().condenseWhite(); }
void TextField_set_condenseWhite(MethodEnv*, TextFieldObject* self, bool value) {
    self->engine().setCondenseWhite(value);
}

// Script counts lines from 1 and the engine from 0, so the first line at the top reads as 1.
int32_t TextField_get_scrollV(MethodEnv*, TextFieldObject* self) { return self->engine().scrollV() + 1; }
void TextField_set_scrollV(MethodEnv*, TextFieldObject* self, int32_t value) {
    // Both 0 and 1 select the first line, and 5 becomes the engine's 4. Without the special case,
    // 0 would be passed on as -1.
    self->engine().setScrollV(value == 0 ? 0 : value - 1);
    self->changed();
}
int32_t TextField_get_maxScrollV(MethodEnv*, TextFieldObject* self) { return self->refreshedEngine().maxScrollV() + 1; }
int32_t TextField_get_bottomScrollV(MethodEnv*, TextFieldObject* self) {
    // Passed on without the shift that scrollV and maxScrollV get.
    return self->refreshedEngine().bottomScrollV();
}
int32_t TextField_get_scrollH(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->refreshedEngine();
    // Two roundings apply: first down to a whole twip, then to a whole pixel by the cast. An
    // offset of 250 twips is 12.5 pixels and reads as 12.
    return static_cast<int32_t>(twipsToPixels(field, field.scrollH()));
}
void TextField_set_scrollH(MethodEnv*, TextFieldObject* self, int32_t value) {
    RichEdit& field = self->engine();
    field.setFlag(RichEdit::kScrollHSet, true);
    (void)self->updateDeviceMatrix();
    // Ten pixels are 200 twips, which are then converted to layout units, the reverse of what the
    // getter does. The device matrix is updated just before, ahead of the conversion.
    field.setScrollH(field.toLayoutUnits(value * 20));
    self->changed();
}
int32_t TextField_get_maxScrollH(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->refreshedEngine();
    return static_cast<int32_t>(twipsToPixels(field, field.maxScrollH()));
}

int32_t TextField_get_selectionBeginIndex(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->engine();
    // The engine's two ends are not sorted. For a selection made backwards from 7 to 3, this
    // answers 3, TextField_get_selectionEndIndex answers 7, and the caret is at 3.
    return static_cast<int32_t>(std::min(field.selectionBegin(), field.selectionEnd()));
}
int32_t TextField_get_selectionEndIndex(MethodEnv*, TextFieldObject* self) {
    RichEdit& field = self->engine();
    return static_cast<int32_t>(std::max(field.selectionBegin(), field.selectionEnd()));
}
int32_t TextField_get_caretIndex(MethodEnv*, TextFieldObject* self) {
    // The caret is the end that moves, taken unsorted, so it can be the smaller of the two
    // indices.
    return static_cast<int32_t>(self->engine().selectionEnd());
}
void TextField_setSelection(MethodEnv*, TextFieldObject* self, int32_t begin, int32_t end) {
    self->engine().setSelection(begin, end);
    self->changed();
}

void TextField_replaceTextRange(MethodEnv* env, TextFieldObject* self, int32_t begin, int32_t end, String* text) {
    if (text == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "text");
    // A reversed or negative range is ignored without an error, unlike the format functions, which
    // raise a RangeError. An empty range, with begin equal to end, passes and inserts the text at
    // that place. Null text is dealt with first, whatever the range.
    if (end < begin || begin < 0) return;
    RichEdit& field = self->engine();
    (void)field.replaceRange(begin, end, unitsOf(text));
    if (field.lastFailure() != lumio::classic::EditFailure::kNone) memoryError(env);
    self->changed();
}

void TextField_replaceSelection(MethodEnv* env, TextFieldObject* self, String* text) {
    if (text == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "text");
    self->engine().replaceSelection(unitsOf(text));
    // Asked right after the edit, as in TextField_set_text; a failure raises the error and skips
    // changed().
    if (self->engine().lastFailure() != lumio::classic::EditFailure::kNone) memoryError(env);
    self->changed();
}

int32_t TextField_getLineLength(MethodEnv* env, TextFieldObject* self, int32_t line) {
    RichEdit& field = self->refreshedEngine();
    // The test follows refreshedEngine because the number of lines belongs to the refreshed
    // engine. It has to come before line() is asked for the entry.
    if (line < 0 || line >= field.lineCount()) rangeError(env);
    return static_cast<int32_t>(field.line(line).chars.size());
}

int32_t TextField_getLineOffset(MethodEnv* env, TextFieldObject* self, int32_t line) {
    RichEdit& field = self->refreshedEngine();
    if (line < 0 || line >= field.lineCount()) rangeError(env);
    return static_cast<int32_t>(field.lineOffset(line));
}

String* TextField_getLineText(MethodEnv* env, TextFieldObject* self, int32_t line) {
    RichEdit& field = self->refreshedEngine();
    if (line < 0 || line >= field.lineCount()) rangeError(env);
    const int64_t start = field.lineOffset(line);
    // A line's length is the number of its characters, so a line that starts at 12 with 5
    // characters is read as the range 12 to 17, end excluded.
    const auto count = static_cast<int64_t>(field.line(line).chars.size());
    return stringOf(env, field.plainText(start, start + count, u'\r'));
}

int32_t TextField_getLineIndexOfChar(MethodEnv*, TextFieldObject* self, int32_t index) {
    RichEdit& field = self->refreshedEngine();
    // The position just after the last character belongs to no line here: with ten characters,
    // index 10 answers -1, and an empty field always does. This is an answer, not a RangeError as
    // in the functions that take a line number.
    if (index < 0 || index >= field.length()) return -1;
    return field.lineAndOffset(index).first;
}

int32_t TextField_getCharIndexAtPoint(MethodEnv*, TextFieldObject* self, double x, double y) {
    return static_cast<int32_t>(self->refreshedEngine().charIndexAtPoint(x, y));
}

int32_t TextField_getCharIndexNearestPoint(MethodEnv*, TextFieldObject* self, double x, double y) {
    return static_cast<int32_t>(self->refreshedEngine().charIndexNearestPoint(x, y));
}

int32_t TextField_get_interactionMode(MethodEnv*, TextFieldObject* self) {
    return self->engine().textInteractionMode();
}

// The bounds of the format runs, begin and end of each in turn.
Atom TextField_formatRunBounds(MethodEnv* env, TextFieldObject* self, int32_t begin, int32_t end) {
    auto* array = static_cast<ArrayObject*>(env->toplevel()->newArray(nullptr, 0));
    uint32_t i = 0;
    // Two runs, 0 to 5 and 5 to 9, give the flat array [0, 5, 5, 9]. Its length is always even,
    // and the pair for run n starts at 2n.
    for (const auto& [first, last] : self->engine().formatRuns(begin, end)) {
        array->setUintProperty(i++, VmCore::intToAtom(static_cast<int32_t>(first)));
        array->setUintProperty(i++, VmCore::intToAtom(static_cast<int32_t>(last)));
    }
    return array->toAtom();
}

Atom TextField_childNamed(MethodEnv*, TextFieldObject* self, String* name) {
    const lumio::SObject* node = self->node();
    if (node == nullptr) return kNullObjectAtom;
    const std::string wanted = utf8Of(name);
    // Looks only at direct children, in list order, and compares names exactly, so the first of
    // several children with the same name wins.
    for (const lumio::SObject* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->name != wanted) continue;
        DisplayObjectObject* object = DisplayObjectObject::ofNode(child);
        // The first match ends the search even if it has no script object; the answer is then
        // null, and later children are not tried.
        return object != nullptr ? object->toAtom() : kNullObjectAtom;
    }
    return kNullObjectAtom;
}

// A classic font (with layout tables, not CFF data) of the calling movie under the name and style.
bool TextField_static_hasClassicFont(MethodEnv* env, ClassClosure*, String* name, int32_t style) {
    auto& toplevel = lumio::native::playerToplevel(*env->toplevel());
    // The toplevel's own movie comes first, and the script player is the fallback. With neither
    // there is nowhere to look, and the answer is false.
    lumio::ScriptPlayer* movie = toplevel.movie() != nullptr ? toplevel.movie() : lumio::native::scriptPlayer(toplevel);
    if (movie == nullptr) return false;
    const auto& registered = static_cast<lumio::PlayerVmCore&>(*env->core()).registeredFonts();
    // Fonts registered by script are passed in too, so the answer can be true for a font the movie
    // itself does not contain.
    const lumio::CharacterRecord* font = lumio::findMovieFont(*movie, utf8Of(name), static_cast<uint32_t>(style),
                                                              false, false, &registered);
    return font != nullptr && font->tagCode != static_cast<uint16_t>(lumio::TagCode::DefineFont4);
}

int32_t TextField_getLineIndexAtPoint(MethodEnv*, TextFieldObject* self, double x, double y) {
    return self->refreshedEngine().lineIndexAtPoint(x, y);
}

int32_t TextField_getFirstCharInParagraph(MethodEnv*, TextFieldObject* self, int32_t index) {
    // Paragraphs are looked up in the text itself, so this uses engine() and not the refreshed one
    // that the line functions need.
    return static_cast<int32_t>(self->engine().firstCharInParagraph(index));
}

int32_t TextField_getParagraphLength(MethodEnv*, TextFieldObject* self, int32_t index) {
    return static_cast<int32_t>(self->engine().paragraphLength(index));
}

namespace {
// Packs the numbers in the order given. The position is all that tells them apart, so a change of
// order in a caller has to be matched where the array is read.
Atom numberArray(MethodEnv* env, std::initializer_list<double> values) {
    auto* array = static_cast<ArrayObject*>(env->toplevel()->newArray(nullptr, 0));
    uint32_t i = 0;
    for (double value : values) array->setUintProperty(i++, env->core()->doubleToAtom(value));
    return array->toAtom();
}
}  // namespace

Atom TextField_charBox(MethodEnv* env, TextFieldObject* self, int32_t index) {
    const auto box = self->refreshedEngine().charBoundaries(index);
    // A character without a box answers null, whereas a missing line in TextField_lineMetricValues
    // is a RangeError.
    if (!box) return kNullObjectAtom;
    return numberArray(env, {(*box)[0], (*box)[1], (*box)[2], (*box)[3]});
}

Atom TextField_lineMetricValues(MethodEnv* env, TextFieldObject* self, int32_t line) {
    const auto metrics = self->refreshedEngine().lineMetricsPixels(line);
    if (!metrics) rangeError(env);
    // The positions are x at 0, width at 1, height at 2, ascent at 3, descent at 4 and leading at
    // 5. Reading metrics here relies on rangeError not returning when it has no value.
    return numberArray(env, {metrics->x, metrics->width, metrics->height, metrics->ascent, metrics->descent,
                             metrics->leading});
}

int32_t TextField_get_autoSizeValue(MethodEnv*, TextFieldObject* self) { return self->engine().autoSize(); }
void TextField_set_autoSizeValue(MethodEnv*, TextFieldObject* self, int32_t value) {
    self->engine().setAutoSize(value);
    self->changed();
}

double TextField_get_fieldWidth(MethodEnv*, TextFieldObject* self) {
    // The frame is taken from updateAutoSizeBounds, so a field that sizes itself reports the size
    // its text needs now. A frame 2000 twips wide is 100 pixels.
    const lumio::SRECT& frame = self->refreshedEngine().updateAutoSizeBounds();
    return (frame.xmax - frame.xmin) / 20.0;
}

double TextField_get_fieldHeight(MethodEnv*, TextFieldObject* self) {
    const lumio::SRECT& frame = self->refreshedEngine().updateAutoSizeBounds();
    return (frame.ymax - frame.ymin) / 20.0;
}

void TextField_setFieldSize(MethodEnv*, TextFieldObject* self, double width, double height) {
    RichEdit& field = self->engine();
    // Works on a copy whose left and top edges stay put, so the field grows or shrinks to the
    // right and downwards. Nothing takes effect until setFrameRect.
    lumio::SRECT frame = field.frameRect();
    // Pixels become whole twips truncated toward zero, as for every display object's size.
    const auto twips = [](double pixels) {
        // 10.37 pixels are 207.4 twips, cut to 207. The upper limit is half the largest int32_t,
        // which leaves room to add the frame's left or top edge afterwards.
        return std::isnan(pixels) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(pixels * 20), 0.0, 2147483647.0 / 2));
    };
    // A negative size means "leave this direction alone", so a caller can set the width without
    // touching the height. NaN fails the comparison and leaves it alone too.
    if (width >= 0) frame.xmax = frame.xmin + twips(width);
    if (height >= 0) frame.ymax = frame.ymin + twips(height);
    field.setFrameRect(frame);
    self->changed();
}

Atom TextField_defaultFormatValues(MethodEnv* env, TextFieldObject* self) {
    return packedFormat(env, TextFormatRecord::fromDefault(self->engine()));
}

void TextField_applyDefaultFormat(MethodEnv* env, TextFieldObject* self, Atom values) {
    // Values that were null carry no presence bit in the record, which is how the record knows
    // what the caller supplied.
    unpackedFormat(env->core(), values).applyAsDefault(self->engine());
    self->changed();
}

Atom TextField_rangeFormatValues(MethodEnv* env, TextFieldObject* self, int32_t begin, int32_t end) {
    RichEdit& field = self->engine();
    // Bad indices raise the RangeError here, before any format is read. An empty field gets the
    // range 0 to 0 and is never refused.
    const auto [first, last] = formatRange(env, field, begin, end);
    return packedFormat(env, TextFormatRecord::fromRange(field, first, last));
}

void TextField_applyRangeFormat(MethodEnv* env, TextFieldObject* self, Atom values, int32_t begin, int32_t end) {
    RichEdit& field = self->engine();
    // The range is checked before the values are unpacked, so bad indices are reported without
    // converting any of the script's values.
    const auto [first, last] = formatRange(env, field, begin, end);
    // A false result is reported as an out-of-memory error, and changed() is then not reached.
    if (!unpackedFormat(env->core(), values).applyToRange(field, first, last)) memoryError(env);
    self->changed();
}

}  // namespace vexcore
