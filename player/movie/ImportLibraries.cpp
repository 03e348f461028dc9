#include "player/movie/ImportLibraries.h"

#include <algorithm>

#include "player/movie/CharacterDictionary.h"
#include "player/movie/DefinitionScan.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

// Export names are searched through the movies imported from at most this deep.
constexpr int kExportSearchDepth = 32;
// ImportAssets, the first form, belongs to movies of version 7 and lower.
constexpr int32_t kLastFirstFormVersion = 7;
// From version 8 the two bytes of the second form follow the URL.
constexpr int32_t kFirstSecondFormVersion = 8;
// From version 6 imported names are searched in the movies imported from, and entered as the
// importing movie's own exports.
constexpr int32_t kFirstSharedNamesVersion = 6;

CharacterRecord* exportedUnder(const ScriptPlayer& movie, std::string_view name, int depth) {
    if (CharacterRecord* own = movie.dictionary().findExported(name)) return own;
    if (depth == kExportSearchDepth || movie.lmvVersion() < kFirstSharedNamesVersion) return nullptr;
    for (const ScriptPlayer* source : movie.imports().importedFrom) {
        if (CharacterRecord* found = exportedUnder(*source, name, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

// One library: its movie, whose loader it is, and how far its definitions were collected.
class ImportLibraries::Library final : public MovieLoader {
public:
    Library(MovieHost& host, const std::string& url, int32_t libraryNumber)
        : number(libraryNumber), movie(host, url, this) {}

    void dispatchIoError(int32_t /*errorId*/, std::string_view /*text*/) override { failed = true; }
    void loadCompleted() override { complete = true; }
    void unloadDamagedMovie(ScriptPlayer& /*movie*/) override { failed = true; }

    int32_t number;
    ScriptPlayer movie;
    bool complete = false;
    bool failed = false;
    bool defined = false;
    bool busy = false;
    int32_t scanPosition = 0;
};

ImportLibraries::ImportLibraries(MovieHost& host, LibraryFetcher& fetcher) : host_(host), fetcher_(fetcher) {}

ImportLibraries::~ImportLibraries() = default;

ImportLibraries::Library* ImportLibraries::find(int32_t number) const {
    for (const auto& library : libraries_) {
        if (library->number == number) return library.get();
    }
    return nullptr;
}

ImportLibraries::Library* ImportLibraries::findByUrl(std::string_view url) const {
    for (const auto& library : libraries_) {
        if (library->movie.url() == url) return library.get();
    }
    return nullptr;
}

int32_t ImportLibraries::load(const std::string& url) {
    const auto number = static_cast<int32_t>(libraries_.size());
    libraries_.push_back(std::make_unique<Library>(host_, url, number));
    fetcher_.fetch(libraries_.back()->movie);
    return number;
}

void ImportLibraries::readImportTag(ScriptPlayer& movie, uint16_t code, LmvReader& reader) {
    const bool firstForm = code == static_cast<uint16_t>(TagCode::ImportAssets);
    if (firstForm && movie.lmvVersion() > kLastFirstFormVersion) return;
    struct Nesting {
        int32_t& depth;
        ~Nesting() { --depth; }
    } nesting{++nesting_};
    if (nesting_ > kNestingLimit) return;
    const int32_t bodyStart = reader.position();
    const char* url = reader.readString();
    if (reader.failed() || url == nullptr || *url == '\0') return;
    const std::optional<std::string> libraryUrl = fetcher_.libraryUrl(movie, url);
    if (!libraryUrl) return;
    MovieImports& imports = movie.imports();
    imports.tagCode = code;
    imports.tagStart = bodyStart;
    imports.tagLimit = movie.dataLength();
    if (Library* listed = findByUrl(*libraryUrl)) {
        // A library that is ready is bound at once.
        imports.pendingLibrary = listed->number;
        static_cast<void>(resolvePendingImport(movie));
        return;
    }
    // The second form loads only when the byte after the URL says so.
    if (!firstForm && reader.readU8() == 0) return;
    imports.pendingLibrary = load(*libraryUrl);
}

bool ImportLibraries::ready(Library& library) {
    ScriptPlayer& movie = library.movie;
    if (movie.status() != LoadStatus::Ok) library.failed = true;
    if (library.failed || library.defined) return true;
    // A library busy collecting (libraries that import from each other) is not ready.
    if (library.busy || !movie.movieHeaderParsed()) return false;
    library.busy = true;
    const bool collected = collectDefinitions(library);
    library.busy = false;
    return collected;
}

bool ImportLibraries::collectDefinitions(Library& library) {
    ScriptPlayer& movie = library.movie;
    // Its own import comes first.
    if (!resolvePendingImport(movie)) return false;
    const ScanStop stop = scanDefinitions(movie, library.scanPosition, [&](uint16_t code, LmvReader& reader) {
        if (code == static_cast<uint16_t>(TagCode::ImportAssets) || code == static_cast<uint16_t>(TagCode::ImportAssets2)) {
            readImportTag(movie, code, reader);
        }
        // A library waiting for its own import goes on once that is bound.
        return movie.imports().pendingLibrary == MovieImports::kNoLibrary;
    });
    switch (stop) {
    case ScanStop::End: library.defined = true; break;
    // A complete movie without an End tag ends where its data does.
    case ScanStop::NeedsData: library.defined = library.complete; break;
    case ScanStop::Damaged: library.failed = true; break;
    case ScanStop::Paused: break;
    }
    return library.defined || library.failed;
}

bool ImportLibraries::resolvePendingImport(ScriptPlayer& movie) {
    MovieImports& imports = movie.imports();
    if (imports.pendingLibrary == MovieImports::kNoLibrary) return true;
    Library* library = find(imports.pendingLibrary);
    // A library importing from itself is bound once its own data is all there.
    if (library == nullptr || (&library->movie == &movie ? !movie.allBytesPresent() : !ready(*library))) return false;
    completeImport(movie, library->failed ? nullptr : &library->movie);
    return imports.pendingLibrary == MovieImports::kNoLibrary;
}

CharacterRecord* ImportLibraries::findExportedCharacter(const ScriptPlayer& movie, std::string_view name) {
    return exportedUnder(movie, name, 0);
}

void ImportLibraries::completeImport(ScriptPlayer& importer, ScriptPlayer* exporter) {
    MovieImports& imports = importer.imports();
    // Movies of the two script generations share no characters: the imports stay unresolved.
    const bool bindable = exporter != nullptr && !importer.isScriptVersion3() && !exporter->isScriptVersion3();
    if (bindable) {
        const int32_t version = importer.lmvVersion();
        LmvReader reader;
        reader.attachShared(importer.dataBlock(), imports.tagStart, std::max(imports.tagLimit, imports.tagStart));
        reader.skipString();
        if (version >= kFirstSecondFormVersion) reader.skip(2);
        const uint16_t count = reader.readU16();
        for (uint16_t i = 0; i < count && !reader.failed(); ++i) {
            const uint16_t id = reader.readU16();
            const char* name = reader.readString();
            if (reader.failed()) break;
            CharacterRecord* own = importer.dictionary().findOwn(id);
            // The movie's own character of that id stays.
            if (own != nullptr && own->kind != CharacterKind::ImportPlaceholder) continue;
            CharacterRecord* exported = findExportedCharacter(*exporter, name);
            // A name the library imported itself stands for the character of the movie defining it.
            for (int hops = 0; exported != nullptr && exported->kind == CharacterKind::ImportPlaceholder && hops < kExportSearchDepth; ++hops) {
                exported = exported->importTarget;
            }
            if (exported == nullptr || exported->kind == CharacterKind::ImportPlaceholder) continue;
            CharacterRecord* placeholder = own != nullptr ? own : importer.dictionary().create(id);
            placeholder->kind = CharacterKind::ImportPlaceholder;
            placeholder->tagCode = imports.tagCode;
            placeholder->importTarget = exported;
            // The defining movie is searched by name from now on; its initialisation actions would run
            // once here, but this player runs no legacy actions.
            const ScriptPlayer* definer = exported->movie;
            if (std::find(imports.importedFrom.begin(), imports.importedFrom.end(), definer) == imports.importedFrom.end()) {
                imports.importedFrom.push_back(definer);
            }
            if (version >= kFirstSharedNamesVersion) importer.dictionary().exportCharacter(*placeholder, name);
        }
        if (reader.failed()) importer.requestShutdown(imports.tagStart, "a damaged import tag");
    }
    imports.pendingLibrary = MovieImports::kNoLibrary;
    imports.tagStart = 0;
    imports.tagLimit = 0;
}

}  // namespace lumio
