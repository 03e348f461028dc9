/*
 * Resolves a font name and style by asking the movie's own name tables, then the movies it imports
 * from, depth first, then the fonts registered from script. Each movie finishes its own lookup,
 * substitution included, before the next is asked, so a fall-back style found early wins over an
 * exact match further on. The recursion shares one list of visited movies, which together with a
 * depth limit ends import cycles.
 */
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

// The version passed is that of the movie being searched, so a library follows its own rule and
// not its importer's.
CharacterRecord* findOwnFont(const ScriptPlayer& movie, std::string_view name, uint32_t style, bool embedded,
                             bool maySubstitute) {
    return movie.dictionary().fontNames().find(name, style, embedded, maySubstitute, movie.lmvVersion());
}

bool canSearchImports(const ScriptPlayer& movie) { return movie.lmvVersion() >= FontNameTables::kStyleFallbackVersion; }

// Searches the libraries movie imports from, each once, and their own imports up to the depth limit.
CharacterRecord* findImportedFont(const ScriptPlayer& movie, std::string_view name, uint32_t style, bool embedded,
                                  bool maySubstitute, int32_t depth, std::vector<const ScriptPlayer*>& searched) {
    if (depth >= kFontImportDepth) return nullptr;
    for (const ScriptPlayer* library : movie.imports().importedFrom) {
        if (library == nullptr || std::find(searched.begin(), searched.end(), library) != searched.end()) continue;
        // Marked before its imports are followed, so a cycle back to it is skipped. If two
        // libraries both import a third, the third is searched once.
        searched.push_back(library);
        if (CharacterRecord* own = findOwnFont(*library, name, style, embedded, maySubstitute)) return own;
        // An older library still offers its own fonts; just its imports are left out.
        if (!canSearchImports(*library)) continue;
        if (CharacterRecord* found =
                findImportedFont(*library, name, style, embedded, maySubstitute, depth + 1, searched))
            return found;
    }
    return nullptr;
}

}  // namespace

CharacterRecord* findMovieFont(const ScriptPlayer& movie, std::string_view name, uint32_t style, bool embedded,
                               bool maySubstitute, const RegisteredFonts* registered) {
    if (CharacterRecord* own = findOwnFont(movie, name, style, embedded, maySubstitute)) return own;
    if (canSearchImports(movie)) {
        // The movie starts on the list because its own tables have already been asked.
        std::vector<const ScriptPlayer*> searched = {&movie};
        if (CharacterRecord* found = findImportedFont(movie, name, style, embedded, maySubstitute, 0, searched))
            return found;
    }
    if (registered == nullptr || !movie.isScriptVersion3()) return nullptr;
    // Style bits other than bold and italic are dropped here, and embedded becomes the cff half of
    // the registered key.
    return findWithStyleFallback(
        static_cast<int32_t>(style & (FontNameTables::kBold | FontNameTables::kItalic)), maySubstitute,
        [&](int32_t tried) { return registered->find(name, static_cast<uint32_t>(tried), embedded); });
}

}  // namespace lumio
