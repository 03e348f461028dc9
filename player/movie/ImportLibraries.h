#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/movie/MovieHost.h"

namespace lumio {

class LmvReader;
class ScriptPlayer;
struct CharacterRecord;

// How import libraries reach their bytes: the URL of a library an importing movie names (resolved
// against the movie's URL; none when the player's URL policy refuses it), and the stream that feeds a
// library movie the bytes of its URL.
class LibraryFetcher {
public:
    virtual ~LibraryFetcher() = default;
    [[nodiscard]] virtual std::optional<std::string> libraryUrl(const ScriptPlayer& importer, std::string_view url) = 0;
    virtual void fetch(ScriptPlayer& library) = 0;
};

// The player's import libraries: movies loaded only for the characters they export, listed by URL and
// numbered for the movies that wait on them. A library collects its definitions as its bytes arrive
// (its own imports first). An importing movie's timeline waits while its import is pending and binds
// it once the library has all its definitions: each imported id not defined by the movie becomes a
// placeholder for the library's character of that export name. A damaged library fails alone: its
// importers stop waiting and bind nothing. Every movie of this player runs in the application's
// context, so a binding needs no permission request and is always allowed.
class ImportLibraries {
public:
    // Import tags nested this deep are ignored.
    static constexpr int32_t kNestingLimit = 32;

    ImportLibraries(MovieHost& host, LibraryFetcher& fetcher);
    ~ImportLibraries();
    ImportLibraries(const ImportLibraries&) = delete;
    ImportLibraries& operator=(const ImportLibraries&) = delete;

    // ImportAssets (movies of version 7 and lower) and ImportAssets2 of movie, the reader at the tag body.
    void readImportTag(ScriptPlayer& movie, uint16_t code, LmvReader& reader);
    // Whether movie waits for no import (any more): an import whose library is ready is bound now.
    [[nodiscard]] bool resolvePendingImport(ScriptPlayer& movie);
    [[nodiscard]] std::size_t size() const { return libraries_.size(); }

    // The character movie exports under name; from version 6 also one that a movie it imported from
    // exports (the first found).
    [[nodiscard]] static CharacterRecord* findExportedCharacter(const ScriptPlayer& movie, std::string_view name);

private:
    class Library;

    [[nodiscard]] Library* find(int32_t number) const;
    [[nodiscard]] Library* findByUrl(std::string_view url) const;
    // Lists a new library for url and starts its load; answers its number.
    int32_t load(const std::string& url);
    // Whether the library has all its definitions (or failed), collecting those that arrived.
    [[nodiscard]] bool ready(Library& library);
    // Reads the library's tags on from where it stopped: definitions, exports and its own imports.
    [[nodiscard]] bool collectDefinitions(Library& library);
    // Binds importer's remembered import tag to exporter's names (null: the library failed).
    void completeImport(ScriptPlayer& importer, ScriptPlayer* exporter);

    MovieHost& host_;
    LibraryFetcher& fetcher_;
    std::vector<std::unique_ptr<Library>> libraries_;
    int32_t nesting_ = 0;
};

}  // namespace lumio
