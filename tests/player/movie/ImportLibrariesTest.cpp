#include "player/movie/ImportLibraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/list/FrameRebuild.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/fonts/MovieFontLookup.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// The fetcher double: URLs resolve under "app:/"; fetched libraries wait for the test to push bytes.
class FetcherDouble final : public LibraryFetcher {
public:
    [[nodiscard]] std::optional<std::string> libraryUrl(const ScriptPlayer&, std::string_view url) override {
        if (url == refused) return std::nullopt;
        return "app:/" + std::string(url);
    }
    void fetch(ScriptPlayer& library) override { fetched.push_back(&library); }

    std::string refused;
    std::vector<ScriptPlayer*> fetched;
};

// The library (version 8) defines shape 1 and sprite 2, exported as "box" and "clip", and the font
// "LibrarySans"; each importer (versions 9, 8 and 7) defines its own shape 1, imports "box" as 1 and 5,
// "clip" as 6 and "missing" as 7, and places 5.
class ImportLibrariesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        importer = std::make_unique<ScriptPlayer>(movieHost, "app:/importer.lmv");
        pushInChunks(*importer, readFileBytes(GetParam()), 4096);
        ASSERT_EQ(importer->status(), LoadStatus::Ok);
        services.imports = &libraries;
        timeline = new (&tree.gc()) ScriptThread(services, *importer, 0);
    }
    void TearDown() override { timeline->teardown(); }
    // The library's bytes, pushed in small chunks; the stream ends with them.
    ScriptPlayer& pushLibrary(std::vector<uint8_t> bytes) {
        EXPECT_EQ(fetcher.fetched.size(), 1u);
        ScriptPlayer& library = *fetcher.fetched.front();
        pushInChunks(library, bytes, 5);
        library.streamDone(true);
        return library;
    }

    TreeTestHost tree;
    TimelineRegistry registry{tree.gc()};
    FrameRebuild rebuild{tree.gc()};
    SObject* stage = tree.node("stage");
    TimelineServices services{tree, registry, rebuild, stage};
    RecordingMovieHost movieHost;
    FetcherDouble fetcher;
    ImportLibraries libraries{movieHost, fetcher};
    std::unique_ptr<ScriptPlayer> importer;
    ScriptThread* timeline = nullptr;
};

TEST_P(ImportLibrariesTest, TheTimelineWaitsForTheLibraryThenPlacesItsCharacters) {
    timeline->advanceFrame(1, false);
    EXPECT_EQ(timeline->currentFrame(), -1);  // waiting at the import tag
    ASSERT_EQ(fetcher.fetched.size(), 1u);
    EXPECT_EQ(fetcher.fetched.front()->url(), "app:/library.lmv");
    ScriptPlayer& library = pushLibrary(readFileBytes(MOVIE_IMPORT_LIBRARY));
    timeline->advanceFrame(1, false);
    EXPECT_EQ(timeline->currentFrame(), 0);

    const CharacterRecord* box = library.dictionary().findOwn(1);
    const CharacterRecord* clip = library.dictionary().findOwn(2);
    ASSERT_NE(box, nullptr);
    struct Case {
        uint16_t id;
        const CharacterRecord* found;  // null: the importer's own record, or none
        bool own;
    };
    for (const Case c : {Case{1, nullptr, true}, Case{5, box, false}, Case{6, clip, false}, Case{7, nullptr, false}}) {
        const CharacterRecord* record = importer->dictionary().find(c.id);
        if (c.own) {
            ASSERT_NE(record, nullptr) << c.id;
            EXPECT_EQ(record->movie, importer.get()) << c.id;  // the movie's own character stays
        } else {
            EXPECT_EQ(record, c.found) << c.id;
        }
    }
    // The imported names become the importer's own: a lookup finds its placeholder.
    const CharacterRecord* named = ImportLibraries::findExportedCharacter(*importer, "clip");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->kind, CharacterKind::ImportPlaceholder);
    EXPECT_EQ(named->importTarget, clip);
    // The placed character is the library's.
    SObject* root = timeline->rootObject();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->firstChild(), nullptr);
    EXPECT_EQ(root->firstChild()->character(), box);

    // A second import of the same URL finds the listed library: nothing more is fetched.
    timeline->gotoFrame(0);
    timeline->gotoFrame(1);
    EXPECT_EQ(libraries.size(), 1u);
}

TEST_P(ImportLibrariesTest, ADamagedLibraryFailsAloneAndBindsNothing) {
    timeline->advanceFrame(1, false);
    std::vector<uint8_t> bytes = readFileBytes(MOVIE_IMPORT_LIBRARY);
    // The sprite's tag header becomes a long header of negative length.
    const std::vector<uint8_t> damagedHeader = {0xFF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(damagedHeader.begin(), damagedHeader.end(), bytes.begin() + 53);
    ScriptPlayer& library = pushLibrary(bytes);
    timeline->advanceFrame(1, false);
    EXPECT_NE(library.status(), LoadStatus::Ok);
    EXPECT_TRUE(movieHost.failures.empty());  // the root movie plays on
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_EQ(importer->dictionary().find(5), nullptr);
    EXPECT_EQ(timeline->rootObject()->firstChild(), nullptr);
}

TEST_P(ImportLibrariesTest, ARefusedUrlIgnoresTheImport) {
    fetcher.refused = "library.lmv";
    timeline->advanceFrame(1, false);
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_TRUE(fetcher.fetched.empty());
    EXPECT_EQ(importer->dictionary().find(5), nullptr);
}

// The second form in a version-8 movie (two bytes after the URL), the first in a version-7 movie.
// The library's font is found through an importer of version 9, never through one of version 8 or 7;
// the importer's own tables do not hold it. The library searches itself by its own version: as a
// version-8 movie it substitutes no style for a bold request.
TEST_P(ImportLibrariesTest, AVersion9ImporterFindsTheLibrarysFonts) {
    timeline->advanceFrame(1, false);
    ScriptPlayer& library = pushLibrary(readFileBytes(MOVIE_IMPORT_LIBRARY));
    timeline->advanceFrame(1, false);
    const CharacterRecord* font = library.dictionary().findOwn(3);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(findMovieFont(library, "LibrarySans", 0, false, false), font);
    EXPECT_EQ(importer->dictionary().fontNames().find("LibrarySans", 0, false, true, importer->lmvVersion()), nullptr);
    const CharacterRecord* expected = importer->lmvVersion() >= 9 ? font : nullptr;
    EXPECT_EQ(findMovieFont(*importer, "LibrarySans", 0, false, false), expected);
    EXPECT_EQ(findMovieFont(*importer, "LibrarySans", 0, false, true), expected);
    EXPECT_EQ(findMovieFont(*importer, "LibrarySans", FontNameTables::kBold, false, true), nullptr);
    EXPECT_EQ(findMovieFont(*importer, "Missing", 0, false, true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, ImportLibrariesTest, ::testing::Values(MOVIE_IMPORT_V9, MOVIE_IMPORT_V8, MOVIE_IMPORT_V7));

}  // namespace
}  // namespace lumio::testing
