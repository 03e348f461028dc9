// The native half of lumio.text::Font: fonts filled from a movie's font characters, the device's
// families, and the glyph test over a font character's code table or CFF face.
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/ClassicCodeTable.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/FontNameTables.h"
#include "player/movie/fonts/RegisteredFonts.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/ToplevelMovieList.h"
#include "api/text/FontObject.h"
#include "text/engine/DeviceFonts.h"
#include "text/fonts/FontAllocator.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::CharacterKind;
using lumio::CharacterRecord;
using lumio::ClassicCodeTable;
using lumio::ConstantString;
using lumio::FontData;

// The cast is unchecked: it holds as long as the environments that reach these natives belong to a
// PlayerVmCore.
lumio::PlayerVmCore& fontCore(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

// Chooses between the two font formats wherever they part ways: a DefineFont4 character is read
// through EmbeddedFontOutlines, a font character of another tag through ClassicCodeTable.
bool isCffFont(const CharacterRecord& character) {
    return character.tagCode == static_cast<uint16_t>(lumio::TagCode::DefineFont4);
}

// Fills the font from a font character; a character without a name to give leaves it unchanged.
void fillFont(MethodEnv* env, FontObject& font, const CharacterRecord* character) {
    // Null records, other kinds and records without font data end here, so the result of a failed
    // lookup can be passed straight in.
    if (character == nullptr || character->kind != CharacterKind::Font || !character->font) return;
    const FontData& data = *character->font;
    VmCore& core = *env->core();
    if (isCffFont(*character)) {
        // Returning before a field is written leaves fontName null, which movieFonts takes as the
        // sign to leave the font out.
        if ((data.flags & FontData::kHasFontData) == 0) return;
        font.fontName = core.internStringUTF8(data.name.empty() ? "Builtin-Notdef" : data.name.c_str());
    } else {
        if ((data.flags & FontData::kHasLayout) == 0 || data.nameToTable == nullptr) return;
        // The first byte of the table is the length of the name that follows it. With a length
        // byte of 40 in a table of 21 bytes, the name takes the 20 bytes that are there.
        const uint32_t length = std::min<uint32_t>(data.nameToTable[0], data.nameToTableLength - 1);
        const std::string name(reinterpret_cast<const char*>(data.nameToTable + 1), length);
        // Passed on as a C string, the name ends at its first zero byte even if the length byte
        // counts further.
        font.fontName = core.internStringUTF8(name.c_str());
    }
    lumio::PlayerVmCore& player = fontCore(env);
    const int32_t style = data.flags & (FontData::kBold | FontData::kItalic);
    // The style's string is found by adding the bold and italic bits to the index of Regular, so
    // the constants after Regular must keep the order and spacing those bits give.
    font.fontStyle = player.constantString(static_cast<int32_t>(ConstantString::Regular) + style);
    // A font named Foo without style bits gets the key "Foo regular". The name and style must be
    // set before this step, which reads them back.
    font.key = core.concatStrings(core.concatStrings(font.fontName.get(), core.newStringLatin1(" ")),
                                  font.fontStyle.get());
    font.fontType = player.constantString(isCffFont(*character) ? ConstantString::EmbeddedCFF : ConstantString::Embedded);
}

// The font character bound to the font's class (or a base class) in a loaded movie.
CharacterRecord* classFont(MethodEnv* env, const FontObject& font) {
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    // Null when no font character is bound to the class; callers test for that or leave it to
    // fillFont.
    return toplevel->findCharacterForClass(font.traits(), static_cast<int32_t>(CharacterKind::Font));
}

void fillFromClass(MethodEnv* env, FontObject& font) {
    // A font that already has a name is left alone, so one filled from a movie's table or the
    // device list keeps its values. A lookup that finds nothing is not remembered: the next getter
    // call tries again.
    if (font.fontName.get() == nullptr) fillFont(env, font, classFont(env, font));
}

// The movie of the calling code: its toplevel's, else the running code context's.
lumio::ScriptPlayer* callingMovie(MethodEnv* env) {
    if (lumio::ScriptPlayer* movie = lumio::native::playerToplevel(*env->toplevel()).movie()) return movie;
    return lumio::native::scriptPlayer(*env->toplevel());
}

FontObject* newFont(MethodEnv* env) {
    ClassClosure* fonts = fontCore(env).apiClasses().get(lumio::ApiClass::Font);
    // The cast relies on Font's instances being FontObjects, as createInstance makes them. The
    // strings are still null here and are the caller's to set.
    return static_cast<FontObject*>(fonts->constructEmpty());
}

// Needs character.font to be set, which hasGlyphs checks beforehand. UTF-16 units are looked up
// singly, so a character outside the basic plane is tested as two surrogates, and the first unit
// not found ends the test.
bool characterHasGlyphs(const CharacterRecord& character, String* text) {
    const FontData& data = *character.font;
    const int32_t length = text->length();
    if (isCffFont(character)) {
        // Declared ahead of the outlines so that it is destroyed after them and outlives whatever
        // they allocated from it.
        lumio::fonts::FixedMallocFontAllocator allocator;
        std::unique_ptr<lumio::EmbeddedFontOutlines> outlines =
            lumio::EmbeddedFontOutlines::openCharacterFont(allocator, data);
        if (outlines == nullptr) return false;
        for (int32_t i = 0; i < length; ++i) {
            const uint16_t glyph = outlines->glyphIndex(text->codeUnitAt(i));
            // Glyph 0 is the face's own placeholder for unmapped characters, so it counts as
            // missing just as kMissingGlyph does.
            if (glyph == 0 || glyph == lumio::EmbeddedFontOutlines::kMissingGlyph) return false;
        }
        return true;
    }
    const ClassicCodeTable table(data);
    if (!table.valid()) return false;
    for (int32_t i = 0; i < length; ++i) {
        if (!table.contains(text->codeUnitAt(i))) return false;
    }
    return true;
}

}  // namespace

ScriptObject* FontObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) FontObject(instances, classObject->prototypePtr());
}

// The strings are reported once, on the first step of a trace that may take several; the base
// class gets the same cursor and decides whether more steps follow. A new GCMember field has to be
// traced here too, or the collector won't see its reference.
bool FontObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        key.trace(gc);
        fontName.trace(gc);
        fontType.trace(gc);
        fontStyle.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

// A font made by script starts empty, and the first read of its name, style or type fills the
// strings together from the class's character. The answer stays null if no usable character is
// bound.
String* Font_get_fontName(MethodEnv* env, FontObject* self) {
    if (self->fontName.get() == nullptr) fillFromClass(env, *self);
    return self->fontName.get();
}
String* Font_get_fontStyle(MethodEnv* env, FontObject* self) {
    if (self->fontStyle.get() == nullptr) fillFromClass(env, *self);
    return self->fontStyle.get();
}
String* Font_get_fontType(MethodEnv* env, FontObject* self) {
    if (self->fontType.get() == nullptr) fillFromClass(env, *self);
    return self->fontType.get();
}
// Returned as it stands: reading the key does not fill the font, unlike the getters above.
String* Font_get_key(MethodEnv* /*env*/, FontObject* self) { return self->key.get(); }

bool Font_hasGlyphs(MethodEnv* env, FontObject* self, String* str) {
    lumio::native::checkNull(*env->toplevel(), str, "string");
    CharacterRecord* character = classFont(env, *self);
    // Fonts listed by movieFonts are found here, by the table key stored in them. Device fonts
    // have a null key and skip this lookup.
    if (character == nullptr && self->key.get() != nullptr) {
        if (lumio::ScriptPlayer* movie = callingMovie(env)) {
            // Comparing pointers is enough because fillFont sets the type from this same constant
            // string.
            const bool cff = self->fontType.get() == fontCore(env).constantString(ConstantString::EmbeddedCFF);
            const StringUtf8Buffer key(self->key.get());
            character = movie->dictionary().fontNames().findExact(cff, key.c_str());
        }
    }
    if (character == nullptr || character->kind != CharacterKind::Font || !character->font) return false;
    if (!isCffFont(*character) && character->font->glyphCount == 0) return false;
    // An empty string has no unit that could fail, so a CFF font answers true without its face
    // being opened, and a classic font answers whether its code table is valid.
    if (str->length() == 0) return isCffFont(*character) || ClassicCodeTable(*character->font).valid();
    return characterHasGlyphs(*character, str);
}

Atom Font_static_movieFonts(MethodEnv* env, ClassClosure* /*cls*/) {
    ScriptObject* result = env->toplevel()->newArray(nullptr, 0);
    auto* array = static_cast<ArrayObject*>(result);
    const lumio::ScriptPlayer* first = callingMovie(env);
    // The calling movie, then the movies it imports from, depth first; each once, so that movies
    // importing from each other end the walk.
    std::vector<const lumio::ScriptPlayer*> pending;
    std::unordered_set<const lumio::ScriptPlayer*> seen;
    if (first != nullptr) pending.push_back(first);
    while (!pending.empty()) {
        const lumio::ScriptPlayer* movie = pending.back();
        pending.pop_back();
        // Tested when a movie is taken off the stack, not when it is pushed, so a movie imported
        // along two paths may wait twice but is listed once.
        if (!seen.insert(movie).second) continue;
        for (const bool cff : {false, true}) {
            movie->dictionary().fontNames().forEach(cff, [&](const std::string& key, CharacterRecord* character) {
                if (character == nullptr || character->kind != CharacterKind::Font) return;
                FontObject* font = newFont(env);
                fillFont(env, *font, character);
                if (font->fontName.get() == nullptr) return;
                // Replaces the key built by fillFont with the one the table uses, so that
                // findExact in hasGlyphs finds this character again.
                font->key = env->core()->internStringUTF8(key.c_str());
                const Atom value = font->toAtom();
                array->push(&value, 1);
            });
        }
        const auto& imported = movie->imports().importedFrom;
        // Pushed in reverse so the first import is popped first: if A imports B and C, and B
        // imports D, the order is A, B, D, C.
        for (auto it = imported.rbegin(); it != imported.rend(); ++it) {
            if (*it != nullptr) pending.push_back(*it);
        }
    }
    return result->toAtom();
}

Atom Font_static_deviceFonts(MethodEnv* env, ClassClosure* /*cls*/) {
    ScriptObject* result = env->toplevel()->newArray(nullptr, 0);
    auto* array = static_cast<ArrayObject*>(result);
    lumio::PlayerVmCore& player = fontCore(env);
    lumio::CorePlayer* owner = player.owner().player();
    // When the player hides device fonts from this security context, the script gets an empty
    // array rather than an error.
    if (owner != nullptr && owner->deviceFontsHidden(lumio::native::securityContext(*env->toplevel()).isTrustedOrApplicationRealm())) {
        return result->toAtom();
    }
    // The device's families are those of the installed fonts.
    const std::function<void(std::string_view)> push = [&](std::string_view family) {
        FontObject* font = newFont(env);
        // The length is passed along because a string_view need not end in a zero byte.
        font->fontName = env->core()->internStringUTF8(family.data(), static_cast<int32_t>(family.size()));
        font->fontStyle = player.constantString(ConstantString::Regular);
        font->fontType = player.constantString(ConstantString::Device);
        const Atom value = font->toAtom();
        array->push(&value, 1);
    };
    lumio::text::enumerateDeviceFonts(push);
    return result->toAtom();
}

void Font_static_addRegisteredFont(MethodEnv* env, ClassClosure* /*cls*/, Atom font, bool cff) {
    auto* registered = static_cast<FontObject*>(atomObject(font));
    CharacterRecord* character = classFont(env, *registered);
    // The key is not filled in here, so a font whose name, style or type was never read, and which
    // has no key from elsewhere, is skipped without an error.
    if (character == nullptr || registered->key.get() == nullptr) return;
    const StringUtf8Buffer key(registered->key.get());
    fontCore(env).registeredFonts().add(cff, key.c_str(), *character);
}

// Takes the class itself, not an instance, hence instanceTraits() below. A class bound to no
// character and one bound to a character of another kind raise the same ArgumentError.
void Font_static_checkFontClass(MethodEnv* env, ClassClosure* /*cls*/, Atom font) {
    auto* classObject = static_cast<ClassClosure*>(atomObject(font));
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    CharacterRecord* character =
        toplevel->findCharacterForClass(classObject->instanceTraits(), lumio::ToplevelMovieList::kAnyKind);
    if (character == nullptr || character->kind != CharacterKind::Font) {
        env->toplevel()->errorClassById(BuiltinClassId::ArgumentError)
            .throwError(ErrorId::InvalidArgument, env->core()->newStringLatin1("font"));
    }
}

}  // namespace vexcore
