/*
 * Keeps fonts registered from script under a name, a style and a cff flag. An entry holds a
 * counted reference to the movie's handle and the character's id, not a pointer to the character,
 * so find() resolves both again on each call and answers null once either no longer leads to a
 * font.
 */
#include "player/movie/fonts/RegisteredFonts.h"

#include "api_constants.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/FontNameTables.h"

namespace lumio {

RegisteredFonts::~RegisteredFonts() {
    for (auto& [key, entry] : entries_) entry.movie->release();
}

// The style bits index the word table directly, so its order must match their values.
std::string RegisteredFonts::key(std::string_view name, uint32_t style) {
    static constexpr const char* kStyleWords[] = {
        vexcore::api_constants::FontStyle::REGULAR, vexcore::api_constants::FontStyle::BOLD,
        vexcore::api_constants::FontStyle::ITALIC, vexcore::api_constants::FontStyle::BOLD_ITALIC};
    return std::string(name) + " " + kStyleWords[style & (FontNameTables::kBold | FontNameTables::kItalic)];
}

void RegisteredFonts::add(bool cff, const std::string& key, CharacterRecord& font) {
    if (font.movie == nullptr) return;
    RefCountedBlock* movie = font.movie->getHandle();
    // The new reference is taken before the old one is released; registering the same movie again
    // could otherwise drop its last reference in between.
    movie->addRef();
    Entry& entry = entries_[{cff, key}];
    if (entry.movie != nullptr) entry.movie->release();
    entry = {movie, font.id};
}

CharacterRecord* RegisteredFonts::find(std::string_view name, uint32_t style, bool cff) const {
    const auto found = entries_.find({cff, key(name, style)});
    if (found == entries_.end()) return nullptr;
    ScriptPlayer* movie = ScriptPlayer::fromHandle(*found->second.movie);
    CharacterRecord* font = movie != nullptr ? movie->dictionary().findOwn(found->second.id) : nullptr;
    return font != nullptr && font->kind == CharacterKind::Font ? font : nullptr;
}

}  // namespace lumio
