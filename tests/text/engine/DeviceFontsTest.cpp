// The device fonts: the mobile OS's names to installed fonts through fontconfig, table reads against
// FreeType, fonts without outlines refused, the fallback order, the purge that never waits and every
// allocation failing in turn.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/host/DeviceFontNames.h"
#include "platform/host/SystemFonts.h"
#include "tests/support/TestPaths.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/PlatformFontStream.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

using fonts::FontStatus;
using fonts::fontTag;
using fonts::testing::TestAllocator;

// Widens each char to one UTF-16 unit, which is right for ASCII only; a multi-byte UTF-8 name
// would come out as one wrong unit per byte.
std::u16string utf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// Compares by file name alone, so the expectations hold wherever the fonts are installed. A face
// with no platform font behind it gives an empty string.
std::string fileName(const fonts::FontFace* face, DeviceFontProvider& provider) {
    auto match = provider.platformFontOf(face);
    return match ? std::filesystem::path(match->path).filename().string() : "";
}

// The rows cover names that change with the style and names that don't: "Marker Felt" asked for in
// italic and "Zapfino" in bold come back as the bare family. The lower-case "arial" also returns
// unchanged while "Arial" becomes "ArialMT", so the lookup is case-sensitive.
TEST(DeviceFontNames, FamiliesMapToThePostScriptNamesOfTheirStyles) {
    struct Case {
        const char* family;
        bool bold, italic;
        const char* expected;
    } cases[] = {
        {"Arial", true, true, "Arial-BoldItalicMT"},
        {"Arial", false, false, "ArialMT"},
        {"Marker Felt", false, true, "Marker Felt"},
        {"Verdana", true, false, "Verdana-Bold"},
        {"American Typewriter", false, false, "AmericanTypewriter"},
        {"Zapfino", true, false, "Zapfino"},
        {"arial", false, false, "arial"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::deviceFontPostScriptName(c.family, c.bold, c.italic), c.expected) << c.family;
    }
    // The reverse direction: one PostScript name gives back both the spaced family name and its
    // two style flags.
    auto style = host::deviceFontStyleOf("TimesNewRomanPS-BoldItalicMT");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->family, "Times New Roman");
    EXPECT_TRUE(style->bold && style->italic);
}

TEST(SystemFonts, EveryStandInRowResolvesToItsSubstitute) {
    // Walks the substitution table itself, so a row added there is tested without touching this
    // code. Each substitute has to be installed on the machine that runs the test.
    for (const host::SystemFontSubstitute& row : host::systemFontSubstitutes()) {
        auto match = host::findSystemFont(row.family);
        ASSERT_TRUE(match) << row.family;
        EXPECT_EQ(match->family, row.substitute) << row.family;
    }
    // A PostScript name carries its family's style; an unknown name finds nothing.
    auto boldItalic = host::findSystemFont("Arial-BoldItalicMT");
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(std::filesystem::path(boldItalic->path).filename(), "LiberationSans-BoldItalic.ttf");
    auto verdana = host::findSystemFont("Verdana");
    ASSERT_TRUE(verdana);
    EXPECT_EQ(std::filesystem::path(verdana->path).filename(), "DejaVuSans.ttf");
    // The style asked for applies to a name that is also its regular face's PostScript name.
    auto boldVerdana = host::findSystemFont("Verdana", true, false);
    // A match on the PostScript name alone would give the regular DejaVuSans.ttf here; the bold
    // flag has to win over it.
    ASSERT_TRUE(boldVerdana);
    EXPECT_EQ(std::filesystem::path(boldVerdana->path).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(host::findSystemFont("No Such Font Anywhere"));
    // An installed font answers its own names.
    ASSERT_TRUE(host::findSystemFont("DejaVuSans-Bold"));
    EXPECT_TRUE(host::findSystemFont("DejaVuSans-Bold")->bold);
}

// The tables a stream hands out are FreeType's bytes for the same face, in collections too.
TEST(PlatformFontStream, TablesEqualFreeTypesOnTheSameFace) {
    // FreeType serves as an independent reader of the same file, so the stream's table lookup is
    // not checked against itself.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    TestAllocator allocator;
    for (const char* name : {"Heiti TC", "Verdana", "Thonburi"}) {
        std::u16string text = utf16(name);
        FontStatus status = 0;
        PlatformFontStream* stream = PlatformFontStream::create(
            allocator, &status, {text.data(), static_cast<int32_t>(text.size()), false, false});
        ASSERT_NE(stream, nullptr) << name << " " << std::hex << status;
        FT_Face face = nullptr;
        // Opens the very file and face index the stream chose. In a collection several faces share
        // one file, and another index could give different tables.
        ASSERT_EQ(FT_New_Face(library, stream->match().path.c_str(), stream->faceIndex(), &face), 0);
        for (const char* tag : {"cmap", "head", "hmtx", "name", "GSUB", "OS/2", "none"}) {
            // fontTag takes an array of five chars, four letters and the terminator, but the loop
            // variable has decayed to a pointer, hence the cast. Each tag in the list must
            // therefore be exactly four characters long.
            uint32_t code = fontTag(*reinterpret_cast<const char(*)[5]>(tag));
            FT_ULong expectedLength = 0;
            // With a null buffer and length 0, FreeType only reports the table's size, and returns
            // an error if the face lacks it. For "none", expectedLength stays 0, which is also the
            // length the stream must report.
            bool present = FT_Load_Sfnt_Table(face, code, 0, nullptr, &expectedLength) == 0;
            std::vector<FT_Byte> expected(expectedLength);
            if (present) {
                ASSERT_EQ(FT_Load_Sfnt_Table(face, code, 0, expected.data(), &expectedLength), 0);
            }
            uint64_t length = 0;
            const uint8_t* bytes = stream->copyTable(&status, code, &length);
            // Has to stop the test on a mismatch: the comparison below reads expected.size() bytes
            // from the stream's pointer and would run past a shorter table.
            ASSERT_EQ(length, expectedLength) << name << " " << tag;
            EXPECT_EQ(stream->hasTable(&status, code), present);
            if (present) {
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes)) << name << " " << tag;
            }
        }
        FT_Done_Face(face);
        // A set cell answers nothing.
        FontStatus setCell = 7;
        // Starts at 1 so that the zero checked below can only have been written by copyTable, even
        // though it returns early.
        uint64_t length = 1;
        EXPECT_EQ(stream->copyTable(&setCell, fontTag("head"), &length), nullptr);
        EXPECT_EQ(length, 0u);
        stream->destroy();
    }
    FT_Done_FreeType(library);
    EXPECT_EQ(allocator.live(), 0);
}

TEST(PlatformFontStream, AFontWithoutOutlinesIsRefused) {
    // The process id in the name keeps test runs going on at the same time from writing into each
    // other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumio-outlineless-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string script = (lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "make_outlineless_font.py");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + (folder / "outlineless.ttf").string()).c_str()), 0);
    // The generated font is found by its family name, so its folder must be registered before the
    // stream is created.
    ASSERT_TRUE(host::addSystemFontFolder(folder.string()));
    TestAllocator allocator;
    FontStatus status = 0;
    std::u16string name = u"Lumio Outlineless";
    EXPECT_EQ(
        PlatformFontStream::create(allocator, &status, {name.data(), static_cast<int32_t>(name.size()), false, false}),
        nullptr);
    // The null result alone would also fit a font that was not found; the exact status shows that
    // the font was refused for its missing outlines.
    EXPECT_EQ(status, 0x10E3C07);
    EXPECT_EQ(allocator.live(), 0);
    std::filesystem::remove_all(folder);
}

TEST(DeviceFontProvider, FacesAreCachedByNameAndStyle) {
    TestAllocator allocator;
    FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    fonts::FontFace* georgia = provider->fontForName(&status, u"Georgia", false, false);
    ASSERT_NE(georgia, nullptr);
    // Pointer equality is the proof of caching: the same name and style must return the same face
    // object, while the bold request below must return a different one.
    EXPECT_EQ(provider->fontForName(&status, u"Georgia", false, false), georgia);
    fonts::FontFace* georgiaBold = provider->fontForName(&status, u"Georgia", true, false);
    EXPECT_NE(georgiaBold, georgia);
    EXPECT_EQ(fileName(georgiaBold, *provider), "LiberationSerif-Bold.ttf");
    EXPECT_NE(fonts::sourceIdentifier(georgia), 0u);
    // The game's fields ask for Verdana: DejaVu Sans, its glyphs through our own character map.
    fonts::FontFace* verdana = provider->fontForName(&status, u"Verdana", false, false);
    EXPECT_EQ(fileName(verdana, *provider), "DejaVuSans.ttf");
    EXPECT_NE(fonts::glyphForCode(&status, *verdana, 'A'), 0);
    // The same status cell went through all the calls above, so one check covers them. It has to
    // come before the unknown name, which leaves an error in the cell.
    EXPECT_EQ(status, 0);
    // An unknown name is not found; the built-in face stands in and maps nothing.
    EXPECT_EQ(provider->fontForName(&status, u"No Such Font", false, false), nullptr);
    EXPECT_EQ(fonts::failureKind(status), fonts::FailureKind::FontNotFound);
    // A fresh cell, because status still holds the not-found error from the call above.
    FontStatus fallbackStatus = 0;
    fonts::FontFace* fallback = provider->fallbackFace(&fallbackStatus);
    ASSERT_NE(fallback, nullptr);
    // Identifier 0 marks the built-in face; Georgia's, opened from a file, was checked to be
    // non-zero.
    EXPECT_EQ(fonts::sourceIdentifier(fallback), 0u);
    EXPECT_EQ(fonts::glyphForCode(&fallbackStatus, *fallback, 'A'), 0);
    EXPECT_FALSE(provider->platformFontOf(fallback));
    provider->release();
    EXPECT_EQ(allocator.live(), 0);
}

// Lists the candidates in walking order. Each name is read with peek before next steps past it,
// and next's result is ignored, so a font that cannot be opened still appears. The names are
// narrowed to char, which suits ASCII names only.
std::vector<std::string> candidateNames(DeviceFontProvider& provider, uint32_t character, const char* locale) {
    FontStatus status = 0;
    const fonts::LocaleRow* row = fonts::parseLocale(locale, static_cast<int32_t>(std::strlen(locale)));
    FallbackFontIterator* iterator =
        provider.fallbackFonts(&status, fonts::script(static_cast<int32_t>(character)), character, row, false, false);
    std::vector<std::string> names;
    while (iterator->hasMore()) {
        const DeviceFontDescription* font = iterator->peek();
        names.emplace_back(font->name, font->name + font->length);
        (void)iterator->next();
    }
    iterator->destroy();
    return names;
}

TEST(DeviceFontFallback, CandidatesFollowScriptThenBlockByLocale) {
    TestAllocator allocator;
    FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    using Names = std::vector<std::string>;
    // The four names for a Han character without a locale preference. The "ja" row has two names
    // in front of these four, "zh_HK" one and "zh_SG" none.
    const Names hanDefault{"Times New Roman", "Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN"};
    struct Case {
        uint32_t character;
        const char* locale;
        Names expected;
    } cases[] = {
        {0x0E01, "en", {"Thonburi", "Arial Unicode MS", "Thonburi", "Arial Unicode MS"}},
        {0x4E00,
         "ja",
         {"Hiragino Kaku Gothic ProN", "Heiti J", "Times New Roman", "Heiti TC", "Heiti SC",
          "Hiragino Kaku Gothic ProN"}},
        {0x4E00, "zh_SG", hanDefault},
        {0x4E00, "zh_HK", {"Heiti TC", "Times New Roman", "Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN"}},
        {'A', "fr", {"Times New Roman", "Times New Roman"}},
        {0x0915, "", {"Devanagari Sangam MN"}},
        {0x3105, "zh_CN", {"Heiti SC", "Heiti TC"}},
        {0x2460, "", {"Times New Roman", "Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN", "Arial Unicode MS"}},
    };
    // Whole lists are compared, so order and repeats count: Thai 0x0E01 gives Thonburi and Arial
    // Unicode MS twice, since a font named by both script and block is not merged into one entry.
    for (const Case& c : cases) {
        EXPECT_EQ(candidateNames(*provider, c.character, c.locale), c.expected) << std::hex << c.character;
    }
    // The end of the Unicode range: 0x10FFFF is the last code point and still has a class, while
    // one past it gives 0.
    EXPECT_EQ(blockClassOf(0x110000), 0);
    EXPECT_EQ(blockClassOf(0x10FFFF), 96);
    EXPECT_EQ(blockClassOf(0xAC00), 24);
    provider->release();
}

// A candidate that is not installed is skipped without ending the walk; the stand-ins open.
TEST(DeviceFontFallback, AMissingFontDoesNotStopLaterCandidates) {
    TestAllocator allocator;
    FontStatus status = 0;
    DeviceFontCache* cache = DeviceFontCache::create(allocator, &status);
    DeviceFontFallbackTable* table = DeviceFontFallbackTable::create(allocator, &status, *cache);
    ASSERT_NE(table, nullptr);
    // The length is given by hand and must match the text: 13 units for "Not Installed", 8 for
    // "Thonburi".
    const DeviceFontDescription missing{u"Not Installed", 13, false, false};
    const DeviceFontDescription thonburi{u"Thonburi", 8, false, false};
    // The missing font is added ahead of Thonburi, so the walk must get past it to reach the one
    // that opens.
    table->addBlockFallback(&status, 20, fonts::defaultLocale(), &missing);
    table->addBlockFallback(&status, 20, fonts::defaultLocale(), &thonburi);
    table->addScriptFallback(&status, 126, fonts::defaultLocale(), &missing);
    FallbackFontIterator* iterator = FallbackFontIterator::create(&status, *table, 126, 0x0E01, nullptr, true, false);
    // A null from next means this candidate could not be opened, not that the walk is over; only
    // hasMore tells the end.
    EXPECT_EQ(iterator->next(), nullptr);
    fonts::FontFace* face = iterator->next();
    ASSERT_NE(face, nullptr);
    // Thonburi was described as regular, yet the bold file opens: the style comes from the flags
    // given to the iterator.
    EXPECT_EQ(std::filesystem::path(cache->streamOf(face)->match().path).filename(), "NotoSansThai-Bold.ttf");
    EXPECT_FALSE(iterator->hasMore());
    // A skipped font leaves no error behind, so a non-zero iterator status is kept for real
    // failures such as running out of memory.
    EXPECT_EQ(iterator->status(), 0);
    // Torn down in the reverse order of creation, as the iterator walks the table and the table
    // was made over the cache.
    iterator->destroy();
    table->destroy();
    cache->destroy();
    EXPECT_EQ(allocator.live(), 0);
}

TEST(DeviceFontProvider, TheMemoryPurgeNeverWaitsForComposition) {
    TestAllocator allocator;
    FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    // Opens a font first, so the purge has a loaded face to work on.
    ASSERT_NE(provider->fontForName(&status, u"Verdana", false, false), nullptr);
    CompositionLock& lock = provider->compositionLock();
    bool held = lock.acquire(false);
    ASSERT_TRUE(held);
    // acquire(true) only tries: it returns false at once while the lock is held, even on the
    // holding thread. The purge below meets the lock in this same state.
    EXPECT_FALSE(lock.acquire(true));
    // Runs on another thread so that a purge that waited would show up as a timeout instead of
    // blocking this thread before it can release the lock.
    auto purge = std::async(std::launch::async, [provider] {
        provider->memoryStatusChanged(pelgc::MemoryStatus::freeMemoryRequest, pelgc::MemoryStatus::freeMemoryRequest);
    });
    // Must not end the test on failure: the lock has to be released below, because the future's
    // destructor waits for the purge, and a waiting purge would never finish.
    EXPECT_EQ(purge.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    lock.release(held);
    // With the lock free the purge runs, and the faces still read their tables.
    provider->memoryStatusChanged(pelgc::MemoryStatus::freeMemoryRequest, pelgc::MemoryStatus::freeMemoryRequest);
    EXPECT_NE(fonts::glyphForCode(&status, *provider->fontForName(&status, u"Verdana", false, false), 'Z'), 0);
    // Succeeds only if the purge gave the lock back.
    EXPECT_TRUE(lock.acquire(true));
    lock.release(true);
    provider->release();
}

// Every allocation of making the provider and opening a font fails once in turn: each failure is
// reported as out of memory and leaves nothing allocated.
TEST(DeviceFontProvider, EachAllocationFailingIsOutOfMemoryWithoutLeaks) {
    // Raises the failure point by one each round, until n exceeds the number of allocations needed
    // and the walk completes.
    for (int64_t n = 0;; ++n) {
        TestAllocator allocator;
        allocator.failFrom(n);
        FontStatus status = 0;
        DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
        // Each step runs only if the one before returned an object, so a failure at any depth goes
        // straight to the clean-up.
        fonts::FontFace* face = provider ? provider->fontForName(&status, u"Heiti SC", true, false) : nullptr;
        FallbackFontIterator* iterator =
            face ? provider->fallbackFonts(&status, 60, 0x0E01, nullptr, false, false) : nullptr;
        bool walked = iterator && iterator->next() && iterator->status() == 0;
        // The iterator keeps its own status, so it is copied out before destroy for the checks
        // below to see.
        if (iterator && iterator->status() != 0) status = iterator->status();
        if (iterator) iterator->destroy();
        if (provider) provider->release();
        // Checked before the break, so the round that succeeds must free everything too.
        EXPECT_EQ(allocator.live(), 0) << "failing from allocation " << n;
        if (walked) break;
        ASSERT_NE(status, 0) << n;
        EXPECT_EQ(fonts::failureKind(status), fonts::FailureKind::Allocation) << std::hex << status;
        EXPECT_EQ(composerErrorId(static_cast<uint32_t>(status)), kComposerOutOfMemoryError);
        // Ends the loop if the walk never completes, which would otherwise run for ever.
        ASSERT_LT(n, 2000);
    }
}

// Only the low byte decides: 0x10E3C07, the status of a font without outlines, ends in 07 and
// gives 2161 as 4 does, while 0x100 has a low byte of 0 and gives no error despite its higher
// bits.
TEST(ComposerStatus, KindByteChoosesTheScriptError) {
    EXPECT_EQ(composerErrorId(0x101), 1000);
    EXPECT_EQ(composerErrorId(4), 2161);
    EXPECT_EQ(composerErrorId(0x10E3C07), 2161);
    EXPECT_EQ(composerErrorId(0x100), 0);
}

}  // namespace
}  // namespace lumio::text
