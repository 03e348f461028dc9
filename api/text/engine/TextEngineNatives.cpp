/*
 * Turns text engine values into what scripts and the composer need: codes into player strings,
 * lock and composer failures into script errors, and a font description into a face. resolveFace
 * reduces the description to one family name and a style, tries the movie's embedded fonts if the
 * description asks for them, and otherwise goes to the device fonts.
 */
#include "api/text/engine/TextEngineNatives.h"

#include <string>
#include <string_view>

#include "player/core/ApiClassTable.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/FontNameTables.h"
#include "player/movie/fonts/MovieFontLookup.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/FontDescriptionObject.h"
#include "api/text/engine/TextLineObject.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/PlatformFontStream.h"
#include "text/fonts/FontFace.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"
#include "player/vm/NativeBinding.h"

namespace lumio::textengine {

namespace {

// The first name of a description's comma-separated list, without the spaces around it.
std::string firstFontName(const vexcore::FontDescriptionObject* description) {
    // Used when there is no description or its name is null; an empty name string does not bring
    // it back.
    std::string names = "_serif";
    if (description != nullptr && description->fontName.get() != nullptr) {
        names = vexcore::StringUtf8Buffer(description->fontName.get()).c_str();
    }
    std::string_view first(names);
    // Without a comma, find gives npos and substr keeps the whole string. " Foo , Bar" is cut to "
    // Foo " here and trimmed to "Foo" below; a list that starts with a comma gives an empty name.
    first = first.substr(0, first.find(','));
    while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
    while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
    // Copied because the view points into the local names.
    return std::string(first);
}

}  // namespace

void checkUnlocked(vexcore::Toplevel& toplevel, bool locked, int32_t errorId) {
    if (!locked) return;
    auto& core = static_cast<PlayerVmCore&>(*toplevel.core());
    core.throwFormattedError(*core.apiClasses().get(ApiClass::IllegalOperationError), errorId);
}

vexcore::String* constantForCode(vexcore::Toplevel& toplevel, const ConstantEnumEntry* table, int32_t code) {
    // The loop ends on the zero constant, so a row whose value is 0 can still be found.
    for (const ConstantEnumEntry* row = table; row->constant != 0; ++row) {
        if (row->value == code) return static_cast<PlayerVmCore&>(*toplevel.core()).constantString(row->constant);
    }
    return nullptr;
}

void throwComposerStatus(vexcore::Toplevel& toplevel, int32_t status) {
    const int32_t id = text::composerErrorId(static_cast<uint32_t>(status));
    // Id 0 means there is nothing to report, so callers may pass any status without testing it
    // first.
    if (id == 0) return;
    toplevel.errorClassById(vexcore::BuiltinClassId::Error).throwError(static_cast<vexcore::ErrorId>(id));
}

// The embedded path can fail at several points: no movie, no matching font, or a font that does
// not open. Each falls through to the device lookup with the same name and style. Only the
// embedded path fills outlines and character.
fonts::FontFace* resolveFace(vexcore::Toplevel& toplevel, const vexcore::FontDescriptionObject* description,
                             std::unique_ptr<EmbeddedFontOutlines>& outlines, fonts::FontAllocator& allocator,
                             vexcore::EmbeddedFontName* character) {
    const std::string name = firstFontName(description);
    const bool bold = description != nullptr && description->bold;
    const bool italic = description != nullptr && description->italic;
    if (description != nullptr && description->embeddedLookup) {
        ScriptPlayer* movie = lumio::native::playerToplevel(toplevel).movie();
        const uint32_t style = (bold ? FontNameTables::kBold : 0) | (italic ? FontNameTables::kItalic : 0);
        CharacterRecord* font =
            movie != nullptr ? findMovieFont(*movie, name, style, true, false,
                                             &static_cast<PlayerVmCore&>(*toplevel.core()).registeredFonts())
                             : nullptr;
        if (font != nullptr && font->font) outlines = EmbeddedFontOutlines::openCharacterFont(allocator, *font->font);
        // Reads outlines as the result of the open above, so callers must pass it in empty.
        if (outlines != nullptr) {
            if (character != nullptr) {
                const FontData& data = *font->font;
                // A nameless font still gets a name. Name and style come from the font found, not
                // from the description.
                character->name = data.name.empty() ? "Builtin-Notdef" : data.name;
                character->bold = (data.flags & FontData::kBold) != 0;
                character->italic = (data.flags & FontData::kItalic) != 0;
            }
            // The face belongs to outlines, so the caller must keep outlines for as long as it
            // uses the face.
            return &outlines->face();
        }
    }
    fonts::FontStatus status = 0;
    text::DeviceFontProvider* provider = text::DeviceFontProvider::shared(&status);
    // Without a device font provider there is no face, so callers must handle null.
    if (provider == nullptr) return nullptr;
    text::DeviceFonts fonts(*provider);
    return fonts.lockedFontForFamily(text::mapTextEngineFontName(name), text::deviceStyleCode(bold, italic));
}

}  // namespace lumio::textengine
