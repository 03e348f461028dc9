#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/layout/LayoutApply.h"
#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

struct Lookup {
    uint32_t type;
    uint32_t flags;
    std::vector<uint8_t> subtable;
};

// A GSUB or GPOS table: script DFLT whose default language system has one feature, "test", with
// every lookup.
std::vector<uint8_t> layoutTable(const std::vector<Lookup>& lookups) {
    auto n = static_cast<uint32_t>(lookups.size());
    Bytes table;
    const uint32_t featureList = 30;
    const uint32_t lookupList = featureList + 8 + 4 + 2 * n;
    table.u32(0x00010000).u16(10).u16(featureList).u16(lookupList);
    table.u16(1).tag("DFLT").u16(8);           // script list at 10
    table.u16(4).u16(0);                       // script at 18: default language system at +4
    table.u16(0).u16(0xFFFF).u16(1).u16(0);    // language system at 22: feature 0
    table.u16(1).tag("test").u16(8);           // feature list at 30
    table.u16(0).u16(n);                       // feature at 38
    for (uint32_t i = 0; i < n; ++i) table.u16(i);
    table.u16(n);                              // lookup list
    uint32_t offset = 2 + 2 * n;
    for (const Lookup& l : lookups) {
        table.u16(offset);
        offset += 8 + static_cast<uint32_t>(l.subtable.size());
    }
    for (const Lookup& l : lookups) table.u16(l.type).u16(l.flags).u16(1).u16(8).append(l.subtable);
    return table.data();
}

struct Applied {
    std::vector<uint32_t> glyphs;
    std::vector<int32_t> advances;
    uint32_t end;
    FontStatus status;
};

Applied apply(bool gsub, const std::vector<Lookup>& lookups, const std::vector<uint32_t>& glyphs,
              bool keepLookups = false) {
    TestAllocator allocator;
    std::optional<PreparedLookupCache> cache;
    if (keepLookups) cache.emplace(allocator);
    std::vector<uint8_t> bytes = layoutTable(lookups);
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
    LayoutFeatureSet* set = createFeatureSet(&allocator, &status, table, fontTag("latn"), fontTag("dflt"), false);
    const uint32_t features[] = {fontTag("test")};
    LayoutLookupList* list = createLookupList(&allocator, &status, *table, set, features, 1);
    ShapingBuffer* run = ShapingBuffer::create(allocator);
    for (uint32_t g : glyphs) run->appendGlyph(g, ShapingBuffer::kNotMarkFlag, 0);
    auto count = static_cast<uint32_t>(glyphs.size());
    Applied result;
    result.end = applyLookups(&allocator, &status, run, fontTag(gsub ? "GSUB" : "GPOS"), table, nullptr, nullptr, list,
                              {0, count, 0, count}, nullptr, nullptr, nullptr, cache ? &*cache : nullptr);
    cache.reset();
    for (uint32_t i = 0; i < run->glyphCount(); ++i) {
        result.glyphs.push_back(run->glyphAt(i));
        result.advances.push_back(run->xAdvanceOf(i));
    }
    result.status = status;
    run->destroy();
    releaseLookupList(list);
    releaseFeatureSet(set);
    table->release();
    EXPECT_EQ(allocator.live(), 0);
    return result;
}

std::vector<uint8_t> coverage(const std::vector<uint32_t>& glyphs) {
    Bytes c;
    c.u16(1).u16(static_cast<uint32_t>(glyphs.size()));
    for (uint32_t g : glyphs) c.u16(g);
    return c.data();
}

// Pair adjustment by classes: first glyph 1 (class 0), second glyphs 2 (class 1) and 3 (class 0),
// one class of each side, so class 1 lies outside the count.
std::vector<uint8_t> classPairs() {
    Bytes sub;
    sub.u16(2).u16(24).u16(4).u16(0).u16(30).u16(38).u16(1).u16(1);
    sub.s16(-40);                                   // record (0, 0): x advance -40
    sub.zeros(24 - sub.size()).append(coverage({1}));
    sub.u16(1).u16(1).u16(1).u16(0);                // class def 1 at 30: glyph 1 class 0
    sub.u16(1).u16(2).u16(2).u16(1).u16(0);         // class def 2 at 38: glyph 2 class 1, glyph 3 class 0
    return sub.data();
}

TEST(LayoutLookups, PairClassesOutsideTheirCountApplyNothing) {
    Applied outside = apply(false, {{2, 0, classPairs()}}, {1, 2});
    EXPECT_EQ(outside.advances, (std::vector<int32_t>{0, 0}));
    Applied inside = apply(false, {{2, 0, classPairs()}}, {1, 3});
    EXPECT_EQ(inside.advances, (std::vector<int32_t>{-40, 0}));
    EXPECT_EQ(outside.status, 0);
}

// Single substitution by delta 10 of glyph 1.
std::vector<uint8_t> addTen() { return Bytes().u16(1).u16(6).u16(10).append(coverage({1})).data(); }

// A context rule over glyph 1 alone whose records name sequence indexes 0 and 1 (one beyond).
std::vector<uint8_t> contextBeyond() {
    Bytes sub;
    sub.u16(3).u16(1).u16(2).u16(16).u16(0).u16(1).u16(1).u16(1);
    return sub.append(coverage({1})).data();
}

TEST(LayoutLookups, ARecordBeyondTheMatchEndsTheRecordsAfterTheEarlierOnes) {
    Applied result = apply(true, {{5, 0, contextBeyond()}, {1, 0, addTen()}}, {1, 5});
    // The first record applied lookup 1; the second named a position past the match. Lookup 1
    // then runs on its own over the run and finds nothing more to change.
    EXPECT_EQ(result.glyphs, (std::vector<uint32_t>{11, 5}));
    EXPECT_EQ(result.status, 97915911);
}

TEST(LayoutLookups, MultipleSubstitutionMovesTheEnd) {
    // Glyph 1 becomes 7 8 9; then lookup 1 (delta 10) runs over the grown run.
    Bytes sequence;
    sequence.u16(1).u16(8).u16(1).u16(14).append(coverage({1})).u16(3).u16(7).u16(8).u16(1);
    Applied result = apply(true, {{2, 0, sequence.data()}, {1, 0, addTen()}}, {1, 4});
    EXPECT_EQ(result.glyphs, (std::vector<uint32_t>{7, 8, 11, 4}));
    EXPECT_EQ(result.end, 4u);
    EXPECT_EQ(result.status, 0);
}

// Lookup 0 adds ten to glyphs 1 and 11; lookup 1, a coverage rule, applies lookup 0 again where
// its input starts with glyph 11 (after glyph 2 for the chained form).
std::vector<uint8_t> addTenToOneAndEleven() { return Bytes().u16(1).u16(6).u16(10).append(coverage({1, 11})).data(); }
std::vector<uint8_t> chainedAfterTwo() {
    Bytes sub;
    sub.u16(3).u16(1).u16(18).u16(1).u16(24).u16(0).u16(1).u16(0).u16(0);
    return sub.append(coverage({2})).append(coverage({11})).data();
}
std::vector<uint8_t> contextBeforeFive() {
    Bytes sub;
    sub.u16(3).u16(2).u16(1).u16(14).u16(20).u16(0).u16(0);
    return sub.append(coverage({11})).append(coverage({5})).data();
}
// A context rule over one glyph whose coverage lists its glyphs out of order; its search still
// finds glyph 11, in the middle.
std::vector<uint8_t> contextUnsorted() {
    Bytes sub;
    sub.u16(3).u16(1).u16(1).u16(12).u16(0).u16(0);
    return sub.append(coverage({20, 11, 30})).data();
}

TEST(LayoutLookups, MatchesStartOnlyAtGlyphsTheCoveragesName) {
    struct Case {
        const char* name;
        uint32_t secondType;
        std::vector<uint8_t> second;
        std::vector<uint32_t> glyphs, expected;
    };
    const Case cases[] = {
        {"chained rule after its backtrack", 6, chainedAfterTwo(), {2, 1}, {2, 21}},
        {"chained rule without its backtrack", 6, chainedAfterTwo(), {3, 1}, {3, 11}},
        {"context rule before its second input", 5, contextBeforeFive(), {1, 5}, {21, 5}},
        {"context rule without its second input", 5, contextBeforeFive(), {1, 6}, {11, 6}},
        {"glyph ids 512 apart", 5, contextBeforeFive(), {513, 523, 1}, {513, 523, 11}},
        {"coverage out of order", 5, contextUnsorted(), {1}, {21}},
    };
    for (const Case& c : cases) {
        Applied result = apply(true, {{1, 0, addTenToOneAndEleven()}, {c.secondType, 0, c.second}}, c.glyphs);
        EXPECT_EQ(result.glyphs, c.expected) << c.name;
        EXPECT_EQ(result.status, 0) << c.name;
    }
    // A substitution whose coverage lists its glyphs out of order applies where its search finds
    // the glyph, as a coverage rule does.
    Applied unsorted = apply(true, {{1, 0, Bytes().u16(1).u16(6).u16(10).append(coverage({20, 11, 30})).data()}}, {11});
    EXPECT_EQ(unsorted.glyphs, (std::vector<uint32_t>{21}));
    // A coverage that cannot be read is reported at every glyph, named or not.
    Bytes badCoverage;
    badCoverage.u16(1).u16(6).u16(10).u16(3).u16(1).u16(1);
    Applied damaged = apply(true, {{1, 0, badCoverage.data()}}, {7});
    EXPECT_EQ(damaged.status, layout_codes::kCoverageFormat);
    EXPECT_EQ(damaged.glyphs, (std::vector<uint32_t>{7}));
    // So is a chained rule whose lookahead runs past the table's end, at a glyph its first input
    // coverage (glyph 7) does not name.
    Bytes pastTheEnd;
    pastTheEnd.u16(3).u16(0).u16(1).u16(10).u16(0xFFFF).append(coverage({7}));
    Applied truncated = apply(true, {{6, 0, pastTheEnd.data()}}, {3});
    EXPECT_NE(truncated.status, 0);
    EXPECT_EQ(truncated.glyphs, (std::vector<uint32_t>{3}));
}

// A format-2 coverage of (first, last) ranges.
std::vector<uint8_t> rangeCoverage(const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    Bytes c;
    c.u16(2).u16(static_cast<uint32_t>(ranges.size()));
    uint32_t index = 0;
    for (auto [first, last] : ranges) {
        c.u16(first).u16(last).u16(index);
        index += last - first + 1;
    }
    return c.data();
}

// Coverages whose few glyphs lie far apart, with long gaps between them: every glyph they name is
// found, at the ends of each range and of the whole span, and none in the gaps.
TEST(LayoutLookups, WideCoveragesNameTheirGlyphsAcrossTheirGaps) {
    struct Case {
        const char* name;
        std::vector<uint8_t> coverage;
        std::vector<uint32_t> glyphs, expected;
    };
    const Case cases[] = {
        {"ranges",
         rangeCoverage({{2, 3}, {629, 669}, {58974, 58974}, {63163, 63163}}),
         {1, 2, 3, 4, 628, 629, 669, 670, 1463, 58973, 58974, 58975, 63162, 63163, 63164},
         {1, 12, 13, 4, 628, 639, 679, 670, 1463, 58973, 58984, 58975, 63162, 63173, 63164}},
        {"glyphs", coverage({5, 1029, 40000, 65525}),
         {4, 5, 6, 1028, 1029, 1030, 39999, 40000, 65524, 65525},
         {4, 15, 6, 1028, 1039, 1030, 39999, 40010, 65524, 65535}},
        {"narrow ranges", rangeCoverage({{100, 100}, {110, 111}, {163, 163}}),
         {99, 100, 101, 109, 110, 111, 112, 162, 163, 164}, {99, 110, 101, 109, 120, 121, 112, 162, 173, 164}},
        {"a span of 65", rangeCoverage({{100, 101}, {164, 164}}), {99, 100, 101, 102, 163, 164, 165},
         {99, 110, 111, 102, 163, 174, 165}},
        {"one glyph", coverage({300}), {299, 300, 301}, {299, 310, 301}},
    };
    for (const Case& c : cases) {
        for (bool keep : {false, true}) {
            Applied result = apply(true, {{1, 0, Bytes().u16(1).u16(6).u16(10).append(c.coverage).data()}}, c.glyphs, keep);
            EXPECT_EQ(result.glyphs, c.expected) << c.name << " " << keep;
            EXPECT_EQ(result.status, 0) << c.name;
        }
    }
}

// A context rule at glyph 1 whose 40 records apply lookups 1 to 40 (the last adds ten, the others
// nothing): kept lookups stay usable while the nested ones grow the cache, at every position.
TEST(LayoutLookups, KeptLookupsGiveTheSameGlyphsWhileNestedOnesGrowTheCache) {
    constexpr uint32_t kNested = 40;
    Bytes rule;
    rule.u16(3).u16(1).u16(kNested).u16(8 + 4 * kNested);
    for (uint32_t i = 1; i <= kNested; ++i) rule.u16(0).u16(i);
    rule.append(coverage({1}));
    std::vector<Lookup> lookups = {{5, 0, rule.data()}};
    for (uint32_t i = 1; i <= kNested; ++i) {
        lookups.push_back({1, 0, Bytes().u16(1).u16(6).u16(i == kNested ? 10 : 0).append(coverage({1})).data()});
    }
    for (bool keep : {false, true}) {
        Applied result = apply(true, lookups, {1, 5, 1, 1}, keep);
        EXPECT_EQ(result.glyphs, (std::vector<uint32_t>{11, 5, 11, 11})) << keep;
        EXPECT_EQ(result.status, 0) << keep;
    }
}

TEST(LayoutLookups, UnsupportedAndBadRequestsRecordTheirCodes) {
    // A reverse chaining substitution is refused.
    Applied reverse = apply(true, {{8, 0, Bytes().u16(1).u16(0).data()}}, {1});
    EXPECT_EQ(reverse.status, 135992324);
    EXPECT_EQ(reverse.glyphs, (std::vector<uint32_t>{1}));
    // An empty sequence applies nothing.
    Bytes empty;
    empty.u16(1).u16(8).u16(1).u16(14).append(coverage({1})).u16(0);
    EXPECT_EQ(apply(true, {{2, 0, empty.data()}}, {1}).status, 58332167);
    TestAllocator allocator;
    FontStatus status = 0;
    LayoutLookupList list{0, nullptr, nullptr, &allocator};
    ShapingBuffer* run = ShapingBuffer::create(allocator);
    uint8_t bytes[16] = {};
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes, sizeof(bytes));
    EXPECT_EQ(applyLookups(&allocator, &status, run, fontTag("kern"), table, nullptr, nullptr, &list, {0, 3, 0, 3},
                           nullptr, nullptr, nullptr),
              3u);
    EXPECT_EQ(status, 138810371);
    status = 0;
    EXPECT_FALSE(hasLookups(nullptr, &status, &list));
    EXPECT_EQ(status, 35853315);
    table->release();
    run->destroy();
}

TEST(ShapingBuffer, MergesKeepUnlistedPositionsInOrder) {
    TestAllocator allocator;
    ShapingBuffer* run = ShapingBuffer::create(allocator);
    for (uint32_t g = 1; g <= 6; ++g) run->appendGlyph(g, 0, 0);
    run->setPosition(1, 1, 2, 300, 0);
    const uint32_t listed[] = {1, 3, 5};
    run->mergeComponents(listed, 3, 99);
    std::vector<uint32_t> glyphs;
    for (uint32_t i = 0; i < run->glyphCount(); ++i) glyphs.push_back(run->glyphAt(i));
    EXPECT_EQ(glyphs, (std::vector<uint32_t>{1, 99, 3, 5}));
    EXPECT_EQ(run->xAdvanceOf(1), 300);
    const uint32_t sequence[] = {7, 8};
    run->replaceWithSequence(1, sequence, 2);
    EXPECT_EQ(run->glyphCount(), 5u);
    // The new position copies the replaced glyph's positioning into a record of its own.
    run->addAdjustment(2, 0, 0, 5, 0);
    EXPECT_EQ(run->xAdvanceOf(1), 300);
    EXPECT_EQ(run->xAdvanceOf(2), 305);
    run->mergeRange(0, 3, 42);
    EXPECT_EQ(run->glyphCount(), 3u);
    EXPECT_EQ(run->glyphAt(0), 42u);
    EXPECT_EQ(run->glyphAt(1), 3u);
    allocator.failFrom(0);
    for (uint32_t i = 0; i < 100 && run->status() == 0; ++i) run->replaceWithSequence(0, sequence, 2);
    EXPECT_NE(run->status(), 0);
    run->destroy();
    EXPECT_EQ(allocator.live(), 0);
}

}  // namespace
}  // namespace lumio::fonts

namespace lumio::fonts {
namespace {

TEST(LayoutLookups, LigatureCaretsFromGdef) {
    TestAllocator allocator;
    auto opened = testing::openFace(allocator, testing::readFile(testing::fixturePath("micro/gsub_ligature_carets.ttf")));
    ASSERT_NE(opened->face, nullptr);
    FontStatus status = 0;
    constexpr uint32_t kFI = 28, kFFI = 29, kPlain = 5;
    int32_t carets[4] = {};
    struct Case {
        uint32_t glyph;
        uint32_t capacity;
        int32_t count;
        std::vector<int32_t> carets;
    } cases[] = {
        {kFI, 4, 1, {300}}, {kFFI, 4, 2, {250, 500}}, {kFFI, 1, 2, {}}, {kPlain, 4, 0, {}},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(carets), std::end(carets), 0);
        EXPECT_EQ(ligatureCarets(&status, *opened->face, c.glyph, carets, c.capacity), c.count) << c.glyph;
        for (size_t i = 0; i < c.carets.size(); ++i) EXPECT_EQ(carets[i], c.carets[i]) << c.glyph;
        // A count above the capacity is answered without filling.
        if (c.carets.empty()) {
            EXPECT_EQ(carets[0], 0) << c.glyph;
        }
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace lumio::fonts
