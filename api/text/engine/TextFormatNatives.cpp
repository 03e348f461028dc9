// The native halves of lumio.text.engine::ElementFormat, FontDescription and TabStop: every setter
// checks in a fixed order (the lock first, then null, then the value) and leaves the record
// unchanged when it raises.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/FontNameTables.h"
#include "player/movie/fonts/MovieFontLookup.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/TextEngineNatives.h"
#include "api/text/engine/ElementFormatObject.h"
#include "api/text/engine/FontDescriptionObject.h"
#include "api/text/engine/TabStopObject.h"
#include "text/engine/CompositionLock.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/PlatformFontStream.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontAllocator.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/StringUtf16Buffer.h"
#include "vm/runtime/Toplevel.h"
#include "vm/core/VmCore.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

namespace {

using lumio::ConstantString;
using lumio::native::ConstantEnumEntry;
using lumio::textengine::checkUnlocked;
using lumio::textengine::constantForCode;

// The tables hold plain int32_t ids, so each enum constant is cast here once and the tables can
// stay constexpr.
constexpr int32_t formatConstant(ConstantString id) { return static_cast<int32_t>(id); }

// The two kinds of record raise different errors when locked; each setter must pass the code of
// its own class to checkUnlocked.
constexpr int32_t kElementFormatLocked = static_cast<int32_t>(lumio::PlayerError::ElementFormatObjectLockedCannot);
constexpr int32_t kFontDescriptionLocked = static_cast<int32_t>(lumio::PlayerError::FontDescriptionObjectLockedCannot);

// The baseline codes are also the indexes of a font's baseline table.
constexpr ConstantEnumEntry kFormatBaselines[] = {
    {formatConstant(ConstantString::IdeographicTop), 0}, {formatConstant(ConstantString::IdeographicCenter), 1},
    {formatConstant(ConstantString::IdeographicBottom), 2}, {formatConstant(ConstantString::Roman), 3}, {formatConstant(ConstantString::Ascent), 4},
    {formatConstant(ConstantString::Descent), 5}, {formatConstant(ConstantString::UseDominantBaseline), 6}, {0, 0}};
// The dominant baseline is one of the first six.
constexpr ConstantEnumEntry kDominantBaselines[] = {
    {formatConstant(ConstantString::IdeographicTop), 0}, {formatConstant(ConstantString::IdeographicCenter), 1},
    {formatConstant(ConstantString::IdeographicBottom), 2}, {formatConstant(ConstantString::Roman), 3}, {formatConstant(ConstantString::Ascent), 4},
    {formatConstant(ConstantString::Descent), 5}, {0, 0}};
// The same word has a different code in different tables: "none" is 1 here but 0 for ligatures and
// hinting, and "auto" is 0 here, 2 for kerning and 4 for rotation. A getter and its setter must
// therefore use the same table.
constexpr ConstantEnumEntry kBreakOpportunities[] = {{formatConstant(ConstantString::Auto), 0},
                                                     {formatConstant(ConstantString::None), 1},
                                                     {formatConstant(ConstantString::Any), 2},
                                                     {formatConstant(ConstantString::All), 3},
                                                     {0, 0}};
// As in the other tables, the {0, 0} row marks the end, since the lookups get a bare pointer and
// no length. Code 0 is also a real code, so it is the zero id that sets the last row apart.
constexpr ConstantEnumEntry kDigitCases[] = {
    {formatConstant(ConstantString::Default), 0}, {formatConstant(ConstantString::Lining), 1}, {formatConstant(ConstantString::OldStyle), 2}, {0, 0}};
constexpr ConstantEnumEntry kDigitWidths[] = {
    {formatConstant(ConstantString::Default), 0}, {formatConstant(ConstantString::Proportional), 1}, {formatConstant(ConstantString::Tabular), 2}, {0, 0}};
// Each level adds one bit to the one below.
constexpr ConstantEnumEntry kLigatureLevels[] = {{formatConstant(ConstantString::None), 0},     {formatConstant(ConstantString::Minimum), 1},
                                                 {formatConstant(ConstantString::Common), 3},   {formatConstant(ConstantString::Uncommon), 7},
                                                 {formatConstant(ConstantString::Exotic), 15}, {0, 0}};
// Kerning has three states, so the field keeps the code itself and cannot be reduced to a bool:
// "auto" is 2 and must stay distinct from "on".
constexpr ConstantEnumEntry kKernings[] = {
    {formatConstant(ConstantString::Off), 0}, {formatConstant(ConstantString::On), 1}, {formatConstant(ConstantString::Auto), 2}, {0, 0}};
// Quarter turns: "rotate270" is one turn, "rotate90" three.
constexpr ConstantEnumEntry kRotations[] = {{formatConstant(ConstantString::Rotate0), 0},   {formatConstant(ConstantString::Rotate270), 1},
                                            {formatConstant(ConstantString::Rotate180), 2}, {formatConstant(ConstantString::Rotate90), 3},
                                            {formatConstant(ConstantString::Auto), 4},      {0, 0}};
constexpr ConstantEnumEntry kTypographicCases[] = {
    {formatConstant(ConstantString::Default), 0},   {formatConstant(ConstantString::Title), 1},     {formatConstant(ConstantString::Caps), 2},
    {formatConstant(ConstantString::SmallCaps), 3}, {formatConstant(ConstantString::Uppercase), 4}, {formatConstant(ConstantString::Lowercase), 5},
    {formatConstant(ConstantString::CapsAndSmallCaps), 6}, {0, 0}};
// "normal" is 1 here but 0 in the posture and weight tables.
constexpr ConstantEnumEntry kRenderingModes[] = {{formatConstant(ConstantString::Cff), 0}, {formatConstant(ConstantString::Normal), 1}, {0, 0}};
// This table backs a bool field: the setter stores code != 0 and the getter turns the bool back
// into 1 or 0, so the codes must stay exactly 0 and 1. The posture and weight tables work the same
// way.
constexpr ConstantEnumEntry kFontLookups[] = {
    {formatConstant(ConstantString::EmbeddedCFF), 1}, {formatConstant(ConstantString::Device), 0}, {0, 0}};
constexpr ConstantEnumEntry kPostures[] = {{formatConstant(ConstantString::Italic), 1}, {formatConstant(ConstantString::Normal), 0}, {0, 0}};
// Used by the fontWeight property and also by styleBitsOf, so the compatibility tests accept the
// same words as the property.
constexpr ConstantEnumEntry kWeights[] = {{formatConstant(ConstantString::Bold), 1}, {formatConstant(ConstantString::Normal), 0}, {0, 0}};
// Unlike the other two-row tables of the font description, this one has its code stored as it is,
// not as a bool.
constexpr ConstantEnumEntry kCffHintings[] = {
    {formatConstant(ConstantString::HorizontalStem), 1}, {formatConstant(ConstantString::None), 0}, {0, 0}};
// Tab stops have no lock, so their setter hands this table straight to checkConstantEnumValue and
// does not go through formatCode.
constexpr ConstantEnumEntry kTabAlignments[] = {{formatConstant(ConstantString::Start), 0},
                                                {formatConstant(ConstantString::Center), 1},
                                                {formatConstant(ConstantString::End), 2},
                                                {formatConstant(ConstantString::Decimal), 3},
                                                {0, 0}};

Toplevel& formatToplevel(MethodEnv* env) { return *env->toplevel(); }

// Shared path of the ElementFormat setters that take a word. The lock is tested before the word is
// looked at, so a locked format reports the lock even when the value is null or unknown. Callers
// assign the result, and since an error leaves before the assignment, the old code survives.
// Example: "any" given to breakOpportunity on an unlocked format returns 2.
int32_t formatCode(MethodEnv* env, ElementFormatObject* self, const ConstantEnumEntry* table, const char* name,
                   String* value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    return lumio::native::checkConstantEnumValue(formatToplevel(env), table, name, value);
}

// The same steps as formatCode for a FontDescription, with that class's own lock error.
int32_t descriptionCode(MethodEnv* env, FontDescriptionObject* self, const ConstantEnumEntry* table,
                        const char* name, String* value) {
    checkUnlocked(formatToplevel(env), self->locked, kFontDescriptionLocked);
    return lumio::native::checkConstantEnumValue(formatToplevel(env), table, name, value);
}

// The way back from a stored code to its word. The code must come from the same table, or the
// getter would give a word the setter never took.
String* formatCodeString(MethodEnv* env, const ConstantEnumEntry* table, int32_t code) {
    return constantForCode(formatToplevel(env), table, code);
}

// Only NaN is replaced; infinities and negative numbers pass through, so a setter with a range
// still has to test it afterwards.
double zeroForNaN(double value) { return std::isnan(value) ? 0.0 : value; }

// The weight and posture arguments of the compatibility tests as style bits (bold 1, italic 2).
uint32_t styleBitsOf(MethodEnv* env, String* weight, String* posture) {
    // Both null tests come before either word is looked up, so a null posture is reported even
    // when the weight is an unknown word.
    lumio::native::checkNull(formatToplevel(env), weight, "fontWeight");
    lumio::native::checkNull(formatToplevel(env), posture, "fontPosture");
    const int32_t bold = lumio::native::checkConstantEnumValue(formatToplevel(env), kWeights, "fontWeight", weight);
    const int32_t italic = lumio::native::checkConstantEnumValue(formatToplevel(env), kPostures, "fontPosture", posture);
    // The two codes are 0 or 1 and become separate bits: "bold" with "italic" gives 1 | 2 = 3,
    // "normal" with "italic" gives 2, and "normal" with "normal" gives 0.
    return (bold != 0 ? lumio::FontNameTables::kBold : 0) | (italic != 0 ? lumio::FontNameTables::kItalic : 0);
}

}  // namespace

// ---- FontDescription ---------------------------------------------------------------------------

ScriptObject* FontDescriptionObject::createInstance(ClassClosure* classObject) {
    // Traits and prototype are taken from the class closure passed in, so the new object belongs
    // to that class and not to one fixed here.
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        FontDescriptionObject(instances, classObject->prototypePtr());
}

bool FontDescriptionObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The object's own reference is visited on the first step only; the base class handles the
    // cursor from there. Any further collected reference added to the class has to be visited here
    // too, or the collector would not learn of it from this object.
    if (cursor == 0) fontName.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

String* FontDescription_get_renderingMode(MethodEnv* env, FontDescriptionObject* self) {
    return formatCodeString(env, kRenderingModes, self->renderingMode);
}
void FontDescription_set_renderingMode(MethodEnv* env, FontDescriptionObject* self, String* value) {
    // The assignment runs after descriptionCode returns, so a lock or value error leaves the
    // previous mode in place.
    self->renderingMode = descriptionCode(env, self, kRenderingModes, "renderingMode", value);
}
String* FontDescription_get_fontLookup(MethodEnv* env, FontDescriptionObject* self) {
    return formatCodeString(env, kFontLookups, self->embeddedLookup ? 1 : 0);
}
void FontDescription_set_fontLookup(MethodEnv* env, FontDescriptionObject* self, String* value) {
    // "embeddedCFF" has code 1 and becomes true, "device" has code 0 and becomes false.
    self->embeddedLookup = descriptionCode(env, self, kFontLookups, "fontLookup", value) != 0;
}
String* FontDescription_get_fontName(MethodEnv* /*env*/, FontDescriptionObject* self) { return self->fontName.get(); }
// Names have no table, so the lock and null tests are written out here in the usual order. Any
// other string is taken, even an empty one; whether a font of that name exists is not asked until
// a lookup is made.
void FontDescription_set_fontName(MethodEnv* env, FontDescriptionObject* self, String* value) {
    checkUnlocked(formatToplevel(env), self->locked, kFontDescriptionLocked);
    lumio::native::checkNull(formatToplevel(env), value, "fontName");
    self->fontName = value;
}
String* FontDescription_get_fontPosture(MethodEnv* env, FontDescriptionObject* self) {
    return formatCodeString(env, kPostures, self->italic ? 1 : 0);
}
void FontDescription_set_fontPosture(MethodEnv* env, FontDescriptionObject* self, String* value) {
    self->italic = descriptionCode(env, self, kPostures, "fontPosture", value) != 0;
}
String* FontDescription_get_fontWeight(MethodEnv* env, FontDescriptionObject* self) {
    return formatCodeString(env, kWeights, self->bold ? 1 : 0);
}
void FontDescription_set_fontWeight(MethodEnv* env, FontDescriptionObject* self, String* value) {
    self->bold = descriptionCode(env, self, kWeights, "fontWeight", value) != 0;
}
String* FontDescription_get_cffHinting(MethodEnv* env, FontDescriptionObject* self) {
    return formatCodeString(env, kCffHintings, self->cffHinting);
}
void FontDescription_set_cffHinting(MethodEnv* env, FontDescriptionObject* self, String* value) {
    self->cffHinting = descriptionCode(env, self, kCffHintings, "cffHinting", value);
}
bool FontDescription_get_locked(MethodEnv* /*env*/, FontDescriptionObject* self) { return self->locked; }
// Locking is one way. The current lock is tested before the new value is looked at, so once locked
// is true, setting it again raises, whether to false or to true. Setting false on an unlocked
// description changes nothing.
void FontDescription_set_locked(MethodEnv* env, FontDescriptionObject* self, bool value) {
    checkUnlocked(formatToplevel(env), self->locked, kFontDescriptionLocked);
    self->locked = value;
}

bool FontDescription_static_isFontCompatible(MethodEnv* env, ClassClosure* /*cls*/, String* fontName,
                                             String* fontWeight, String* fontPosture) {
    // A missing or empty name is answered with false before the style words are checked, so a bad
    // weight or posture raises only when there is a name to look for.
    if (fontName == nullptr || fontName->length() == 0) return false;
    const uint32_t style = styleBitsOf(env, fontWeight, fontPosture);
    // The movie tied to this toplevel is preferred, and the player's general one is the fallback.
    // With neither there is nowhere to search, so the answer is false and no error is raised.
    lumio::ScriptPlayer* movie = lumio::native::playerToplevel(formatToplevel(env)).movie();
    if (movie == nullptr) movie = lumio::native::scriptPlayer(formatToplevel(env));
    if (movie == nullptr) return false;
    // The string_view below points into this buffer, so it has to be a named local that outlives
    // the lookup.
    const StringUtf8Buffer name(fontName);
    // The style bits take part in this search, and the fonts registered with the VM core are
    // offered along with the movie's own.
    lumio::CharacterRecord* font =
        lumio::findMovieFont(*movie, std::string_view(name.data(), static_cast<std::size_t>(name.length())), style, true,
                             false, &static_cast<lumio::PlayerVmCore&>(*env->core()).registeredFonts());
    // A character record can exist without font data, so both the record and its font are tested
    // before the font is dereferenced.
    if (font == nullptr || !font->font) return false;
    lumio::fonts::FixedMallocFontAllocator allocator;
    // A match on name and style is not enough: the answer is true only if the outlines can really
    // be opened. The opened outlines are used for this test alone and are not kept, so each call
    // opens them again.
    return lumio::EmbeddedFontOutlines::openCharacterFont(allocator, *font->font) != nullptr;
}

bool FontDescription_static_isDeviceFontCompatible(MethodEnv* env, ClassClosure* /*cls*/, String* fontName,
                                                   String* fontWeight, String* fontPosture) {
    // Here a null name raises, where isFontCompatible returns false. The style bits computed next
    // are dropped; that call is made for the errors it raises on a null or unknown weight or
    // posture, and the style does not affect the answer.
    lumio::native::checkNull(formatToplevel(env), fontName, "fontName");
    (void)styleBitsOf(env, fontWeight, fontPosture);
    lumio::fonts::FontStatus status = 0;
    lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status);
    // Without a shared provider no device font can be opened, so the answer is false; the status
    // is not turned into an error.
    if (provider == nullptr) return false;
    // The device lookup takes the name as UTF-16, not UTF-8 as the movie lookup does. The
    // description holds a pointer into this buffer, so the buffer must live until create has
    // returned.
    const StringUtf16Buffer name(fontName);
    const lumio::text::DeviceFontDescription description{name.data(), name.length(), false, false};
    // The test is made by really opening a stream for the font; a null result means the device
    // cannot supply it.
    lumio::text::PlatformFontStream* stream =
        lumio::text::PlatformFontStream::create(provider->allocator(), &status, description);
    if (stream == nullptr) return false;
    // The stream was opened only as a probe. It comes from the provider's allocator, so it is
    // given back through its own destroy and not with delete.
    stream->destroy();
    return true;
}

// ---- ElementFormat -----------------------------------------------------------------------------

ScriptObject* ElementFormatObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ElementFormatObject(instances, classObject->prototypePtr());
}

bool ElementFormatObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Two references are held here, the description and the locale string. Both are visited on the
    // first step, so later steps for the same object do not repeat them.
    if (cursor == 0) {
        fontDescription.trace(gc);
        locale.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

String* ElementFormat_get_alignmentBaseline(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kFormatBaselines, self->alignmentBaseline);
}
void ElementFormat_set_alignmentBaseline(MethodEnv* env, ElementFormatObject* self, String* value) {
    // Accepts seven words, among them "useDominantBaseline", which stands for whatever the
    // dominant baseline is and so has no meaning for dominantBaseline itself.
    self->alignmentBaseline = formatCode(env, self, kFormatBaselines, "alignmentBaseline", value);
}
double ElementFormat_get_alpha(MethodEnv* /*env*/, ElementFormatObject* self) { return self->alpha; }
void ElementFormat_set_alpha(MethodEnv* env, ElementFormatObject* self, double value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    // The value is clamped into 0..1 and no range error is raised: 1.7 is stored as 1, -0.2 as 0,
    // and NaN as 0.
    self->alpha = std::fmin(1.0, std::fmax(0.0, zeroForNaN(value)));
}
double ElementFormat_get_baselineShift(MethodEnv* /*env*/, ElementFormatObject* self) { return self->baselineShift; }
void ElementFormat_set_baselineShift(MethodEnv* env, ElementFormatObject* self, double value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    self->baselineShift = value;
}
String* ElementFormat_get_breakOpportunity(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kBreakOpportunities, self->breakOpportunity);
}
void ElementFormat_set_breakOpportunity(MethodEnv* env, ElementFormatObject* self, String* value) {
    self->breakOpportunity = formatCode(env, self, kBreakOpportunities, "breakOpportunity", value);
}
uint32_t ElementFormat_get_color(MethodEnv* /*env*/, ElementFormatObject* self) { return self->color; }
void ElementFormat_set_color(MethodEnv* env, ElementFormatObject* self, uint32_t value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    self->color = value;
}
String* ElementFormat_get_dominantBaseline(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kDominantBaselines, self->dominantBaseline);
}
void ElementFormat_set_dominantBaseline(MethodEnv* env, ElementFormatObject* self, String* value) {
    // Uses the shorter table, so "useDominantBaseline" is refused here and the stored code stays
    // in 0..5.
    self->dominantBaseline = formatCode(env, self, kDominantBaselines, "dominantBaseline", value);
}
Atom ElementFormat_get_fontDescription(MethodEnv* /*env*/, ElementFormatObject* self) {
    // A format with no description gives script null; the pointer is tested first because toAtom
    // is called through it.
    return self->fontDescription.get() != nullptr ? self->fontDescription->toAtom() : kNullObjectAtom;
}
void ElementFormat_set_fontDescription(MethodEnv* env, ElementFormatObject* self, Atom value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    // Null and any value that is not an object raise the same null-parameter error, before the
    // atom is read as an object.
    if (isNullAtom(value) || !isObjectAtom(value)) lumio::display_errors::nullParameter(formatToplevel(env), "fontDescription");
    auto* description = static_cast<FontDescriptionObject*>(atomObject(value));
    // The format refers to the caller's own object and makes no copy, so script sees the same
    // description on reading it back.
    self->fontDescription = description;
    // The description is locked so that it cannot change under the format that uses it. The field
    // is written directly because FontDescription_set_locked would raise on one that is already
    // locked, and one description may serve several formats. Nothing here unlocks it when the
    // format later takes another description.
    description->locked = true;
}
String* ElementFormat_get_digitCase(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kDigitCases, self->digitCase);
}
void ElementFormat_set_digitCase(MethodEnv* env, ElementFormatObject* self, String* value) {
    self->digitCase = formatCode(env, self, kDigitCases, "digitCase", value);
}
String* ElementFormat_get_digitWidth(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kDigitWidths, self->digitWidth);
}
void ElementFormat_set_digitWidth(MethodEnv* env, ElementFormatObject* self, String* value) {
    self->digitWidth = formatCode(env, self, kDigitWidths, "digitWidth", value);
}
String* ElementFormat_get_ligatureLevel(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kLigatureLevels, self->ligatureLevel);
}
void ElementFormat_set_ligatureLevel(MethodEnv* env, ElementFormatObject* self, String* value) {
    // The stored number is a set of bits and not a rank: "common" stores 3, which contains the bit
    // of "minimum".
    self->ligatureLevel = formatCode(env, self, kLigatureLevels, "ligatureLevel", value);
}
double ElementFormat_get_fontSize(MethodEnv* /*env*/, ElementFormatObject* self) { return self->fontSize; }
void ElementFormat_set_fontSize(MethodEnv* env, ElementFormatObject* self, double value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    // NaN has to become 0 before the range test, since NaN < 0 is false and would let it through.
    // So NaN stores 0, 0 is allowed, and -1 raises with the old size kept.
    const double size = zeroForNaN(value);
    if (size < 0) lumio::display_errors::invalidParameter(formatToplevel(env));
    self->fontSize = size;
}
String* ElementFormat_get_kerning(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kKernings, self->kerning);
}
void ElementFormat_set_kerning(MethodEnv* env, ElementFormatObject* self, String* value) {
    self->kerning = formatCode(env, self, kKernings, "kerning", value);
}
String* ElementFormat_get_locale(MethodEnv* /*env*/, ElementFormatObject* self) { return self->locale.get(); }
void ElementFormat_set_locale(MethodEnv* env, ElementFormatObject* self, String* value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    // Only null is refused; the text of the locale is not examined here.
    lumio::native::checkNull(formatToplevel(env), value, "locale");
    self->locale = value;
}
String* ElementFormat_get_textRotation(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kRotations, self->textRotation);
}
void ElementFormat_set_textRotation(MethodEnv* env, ElementFormatObject* self, String* value) {
    // The code counts quarter turns, so "rotate90" stores 3 and "auto" stores 4, which is not a
    // turn and must be handled before the code is used as one.
    self->textRotation = formatCode(env, self, kRotations, "textRotation", value);
}
double ElementFormat_get_trackingRight(MethodEnv* /*env*/, ElementFormatObject* self) { return self->trackingRight; }
void ElementFormat_set_trackingRight(MethodEnv* env, ElementFormatObject* self, double value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    // Negative tracking is allowed, so there is no range test; NaN alone is changed, to 0.
    self->trackingRight = zeroForNaN(value);
}
double ElementFormat_get_trackingLeft(MethodEnv* /*env*/, ElementFormatObject* self) { return self->trackingLeft; }
void ElementFormat_set_trackingLeft(MethodEnv* env, ElementFormatObject* self, double value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    self->trackingLeft = zeroForNaN(value);
}
String* ElementFormat_get_typographicCase(MethodEnv* env, ElementFormatObject* self) {
    return formatCodeString(env, kTypographicCases, self->typographicCase);
}
void ElementFormat_set_typographicCase(MethodEnv* env, ElementFormatObject* self, String* value) {
    self->typographicCase = formatCode(env, self, kTypographicCases, "typographicCase", value);
}
bool ElementFormat_get_locked(MethodEnv* /*env*/, ElementFormatObject* self) { return self->locked; }
// As with descriptions, a locked format cannot be unlocked: the check raises before the new value
// is read.
void ElementFormat_set_locked(MethodEnv* env, ElementFormatObject* self, bool value) {
    checkUnlocked(formatToplevel(env), self->locked, kElementFormatLocked);
    self->locked = value;
}

Atom ElementFormat_getFontMetrics(MethodEnv* env, ElementFormatObject* self) {
    // Reads the format and changes nothing, so a locked format can be measured. It resolves the
    // face, scales the font's own units to the format's size, and passes the numbers to the
    // FontMetrics constructor.
    Toplevel& toplevel = formatToplevel(env);
    // The allocator and the outlines are declared outside the block below because the face may
    // belong to the outlines and is read until the end of the method. The allocator comes first so
    // that it is destroyed last, after the outlines that were opened with it.
    lumio::fonts::FixedMallocFontAllocator allocator;
    std::unique_ptr<lumio::EmbeddedFontOutlines> outlines;
    const lumio::fonts::FontFace* face = nullptr;
    lumio::fonts::FontStatus status = 0;
    if (lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status)) {
        // The composition lock is held just while the face is being resolved and is released at
        // the end of this block, before any script object is made.
        const lumio::text::CompositionScope hold(provider->compositionLock());
        face = lumio::textengine::resolveFace(toplevel, self->fontDescription.get(), outlines, allocator);
    }
    // A missing provider and a face that could not be resolved both leave face null and raise the
    // same allocation status. Past this line face can be dereferenced.
    if (face == nullptr) lumio::textengine::throwComposerStatus(toplevel, static_cast<int32_t>(lumio::fonts::FailureKind::Allocation));
    // Converted to double so that the divisions below keep their fractions. With size 12 and 1000
    // units per em, a strikeout size of 50 becomes 12 * 50 / 1000 = 0.6.
    const double units = static_cast<double>(lumio::fonts::unitsPerEm(face));
    const double size = self->fontSize;
    const lumio::fonts::EmBox em = lumio::fonts::emBox(*face);
    VmCore* core = toplevel.core();
    // The arguments are x, y, width and height. Font heights grow upwards and script's y grows
    // downwards, so the top is negated. Example: size 10, 1000 units, a top of 880 and a bottom of
    // -120 give y = -8.8 and height = 10 * 1000 / 1000 = 10.
    ScriptObject* emBox = lumio::native::newRectangle(
        toplevel, size * em.verticalBottom / units, size * -em.horizontalTop / units,
        size * (em.verticalTop - em.verticalBottom) / units, size * (em.horizontalTop - em.horizontalBottom) / units);
    // The order is that of the constructor's parameters after the em box and must not change.
    // Strikeout, underline and line gap are scaled by the font size; the four subscript and
    // superscript values are not and stay fractions of an em, so a subscript height of 600 in 1000
    // units is 0.6 at every size.
    const double values[] = {size * -face->strikeoutPosition / units,
                             size * face->strikeoutSize / units,
                             size * -face->underlinePosition / units,
                             size * face->underlineThickness / units,
                             face->subscript.yOffset / units,
                             face->subscript.ySize / units,
                             -face->superscript.yOffset / units,
                             face->superscript.ySize / units,
                             size * face->lineGap / units};
    ClassClosure* metrics = static_cast<lumio::PlayerVmCore&>(*core).apiClasses().get(lumio::ApiClass::FontMetrics);
    // Slot 0 is the receiver, here the class itself, and slot 1 the em box; the nine numbers fill
    // slots 2 to 10, which makes 11 in all. A tenth value would need a larger array.
    Atom arguments[11] = {metrics->toAtom(), emBox->toAtom()};
    for (std::size_t i = 0; i < std::size(values); ++i) arguments[i + 2] = core->doubleToAtom(values[i]);
    // The count leaves out the receiver: one em box and nine numbers make 10.
    return metrics->construct(10, arguments);
}

// ---- TabStop -----------------------------------------------------------------------------------

ScriptObject* TabStopObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TabStopObject(instances, classObject->prototypePtr());
}

bool TabStopObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The decimal token is the reference this class adds; the position and the alignment code are
    // plain numbers that the collector need not see.
    if (cursor == 0) decimalAlignmentToken.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

String* TabStop_get_alignment(MethodEnv* env, TabStopObject* self) {
    return formatCodeString(env, kTabAlignments, self->alignment);
}
void TabStop_set_alignment(MethodEnv* env, TabStopObject* self, String* value) {
    // There is no lock to test on a tab stop, so the word is checked at once; an error still
    // leaves the old alignment, since the assignment has not run.
    self->alignment = lumio::native::checkConstantEnumValue(formatToplevel(env), kTabAlignments, "alignment", value);
}
double TabStop_get_position(MethodEnv* /*env*/, TabStopObject* self) { return self->position; }
void TabStop_set_position(MethodEnv* env, TabStopObject* self, double value) {
    // Position 0 is allowed; a negative one raises before the field is written.
    if (value < 0) lumio::display_errors::invalidParameter(formatToplevel(env));
    self->position = value;
}
String* TabStop_get_decimalAlignmentToken(MethodEnv* /*env*/, TabStopObject* self) {
    return self->decimalAlignmentToken.get();
}
void TabStop_set_decimalAlignmentToken(MethodEnv* env, TabStopObject* self, String* value) {
    lumio::native::checkNull(formatToplevel(env), value, "decimalAlignmentToken");
    // The interned string is stored, so the getter may return a different String object than the
    // one set, though with the same text. The null test above must come first, as interning needs
    // a string.
    self->decimalAlignmentToken = formatToplevel(env).core()->internString(value);
}

}  // namespace vexcore
