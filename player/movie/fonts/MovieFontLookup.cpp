#include "player/movie/fonts/MovieFontLookup.h"

#include <algorithm>
#include <vector>

#include "player/movie/FontStyleFallback.h"
#include "player/movie/ImportLibraries.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/RegisteredFonts.h"

namespace lumio {

namespace {

// A library's own imports are searched at most this deep (imports may name each other in a cycle).
constexpr int32_t kFontImportDepth = ImportLibraries::kNestingLimit;

CharacterRecord* findFontFrom(const ScriptPlayer& movie, std::string_view name, uint32_t style, bool embedded,
                              bool maySubstitute, int32_t depth, std::vector<const ScriptPlayer*>& searched) {
    searched.push_back(&movie);
    if (CharacterRecord* own = movie.dictionary().fontNames().find(name, style, embedded, maySubstitute, movie.lmvVersion()))
        return own;
    if (movie.lmvVersion() < FontNameTables::kStyleFallbackVersion || depth >= kFontImportDepth) return nullptr;
    for (const ScriptPlayer* library : movie.imports().importedFrom) {
        if (library == nullptr || std::find(searched.begin(), searched.end(), library) != searched.end()) continue;
        if (CharacterRecord* found = findFontFrom(*library, name, style, embedded, maySubstitute, depth + 1, searched))
            return found;
    }
    return nullptr;
}

}  // namespace

CharacterRecord* findMovieFont(const ScriptPlayer& movie, std::string_view name, uint32_t style, bool embedded,
                               bool maySubstitute, const RegisteredFonts* registered) {
    std::vector<const ScriptPlayer*> searched;
    if (CharacterRecord* found = findFontFrom(movie, name, style, embedded, maySubstitute, 0, searched)) return found;
    if (registered == nullptr || !movie.isScriptVersion3()) return nullptr;
    if (CharacterRecord* font = registered->find(name, style, embedded)) return font;
    if (!maySubstitute) return nullptr;
    const auto requested = static_cast<int32_t>(style & (FontNameTables::kBold | FontNameTables::kItalic));
    for (int32_t attempt = 0; attempt < kFontFallbackAttempts; ++attempt) {
        const auto fallback = static_cast<uint32_t>(fontStyleFallback(requested, attempt));
        if (CharacterRecord* font = registered->find(name, fallback, embedded)) return font;
    }
    return nullptr;
}

}  // namespace lumio
