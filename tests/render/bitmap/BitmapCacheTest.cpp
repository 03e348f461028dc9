// The bitmap cache (ages, clock wrap, quiet relinks, purges that destroy other items) and half-size
// levels: 2 x 2 averages against numpy (also as the software fills' view of a store), and levels decoded straight from lossless and JPEG records
// against numpy and djpeg.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "render/bitmap/CurrentMemorySampler.h"
#include "render/bitmap/ReducedLevels.h"
#include "render/bitmap/StoreCacheItems.h"
#include "render/bitmap/StoreFillView.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RasterTables.h"
#include "tests/platform/gc/HeapTestSupport.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

using bitmaptest::FakeHost;

// An item of a fixed size whose purge and build are counted.
class FixedItem : public BitmapCacheItem {
public:
    // Kind 3 goes to the base class, which is why the tests below read this item's bytes and count
    // from bytes(3) and count(3) and expect the sampler name ".mem.bitmap.data". Passing false for
    // purgeable makes an item the cache has to keep.
    FixedItem(BitmapCache& cache, uint32_t size, bool purgeable = true)
        : BitmapCacheItem(cache, 3), size_(size), purgeable_(purgeable) {}
    uint32_t byteSize() const override { return size_; }
    bool canPurge() const override { return purgeable_; }
    // Taking itself out of the cache is what brings the byte counters down. The object lives on in
    // the test that declared it, so the count can still be read after the purge.
    void purge() override {
        ++purges;
        remove();
    }
    void build() override {}
    int purges = 0;

private:
    uint32_t size_;
    bool purgeable_;
};

// The total is a running balance: bytes reported as allocated less bytes reported as released.
// After items of 10 and 20 bytes come in and the first is purged, it reads 30 - 10 = 20.
class CountingSampler : public BitmapMemorySampler {
public:
    void allocated(std::string_view name, uint32_t bytes, const BitmapCacheItem&) override {
        ++allocations;
        // The name comes in as a view, so it is copied into a string that stays valid after the
        // call has returned.
        lastName = std::string(name);
        total += bytes;
    }
    void released(std::string_view, uint32_t bytes, const BitmapCacheItem&) override {
        ++releases;
        total -= bytes;
    }
    int allocations = 0, releases = 0;
    int64_t total = 0;
    std::string lastName;
};

// Pins both sides of the age limit. The item goes in at clock 100, so at 400 its age is exactly
// 300 and it stays, and one tick later, at an age of 301, it is purged.
TEST(BitmapCache, ItemsAgeOutAfterThreeHundredFrames) {
    BitmapCache cache(2);
    // The clock is set before the insertion, since the item's age counts from the clock at which
    // it joined the cache.
    cache.setClock(100);
    FixedItem item(cache, 64);
    item.insert();
    while (cache.clock() < 400) cache.tick();
    EXPECT_EQ(item.purges, 0) << "clock 400: 300 frames old";
    cache.tick();
    EXPECT_EQ(item.purges, 1) << "clock 401";
    EXPECT_EQ(cache.bytes(0), 0u);
}

TEST(BitmapCache, TheTickThatWrapsTheClockPurgesEverythingPurgeable) {
    BitmapCache cache(2);
    // Two ticks short of zero: the first tick leads to 0xFFFFFFFF and purges nothing, the second
    // wraps to 0. The young item is then only two frames old, so the 300 frame limit cannot be
    // what purges it.
    cache.setClock(0xFFFFFFFEu);
    FixedItem young(cache, 16);
    // Not purgeable, so it has to survive the wrap as well. Its 32 bytes are what bytes(0) still
    // reports at the end, the other item's 16 having gone.
    FixedItem pinned(cache, 32, false);
    young.insert();
    pinned.insert();
    cache.tick();
    EXPECT_EQ(young.purges, 0);
    cache.tick();
    EXPECT_EQ(cache.clock(), 0u);
    EXPECT_EQ(young.purges, 1);
    EXPECT_EQ(pinned.purges, 0);
    EXPECT_EQ(cache.bytes(0), 32u);
}

class BitmapCacheSamplerTest : public pelgc::testing::HeapTest {};

// The cache reports to the memory sampler of the heap the calling thread is inside: not from outside
// a heap entry, and not for quiet relinks.
TEST_F(BitmapCacheSamplerTest, ReinsertingMovesQuietlyAndCountersStay) {
    BitmapCache cache(2);
    CountingSampler sampler;
    // Attached before the first insertion, so that the count of 0 below comes from the thread
    // being outside the heap and not from the lack of a sampler.
    attachMemorySampler(&heap(), &sampler);
    FixedItem outside(cache, 5);
    outside.insert();
    EXPECT_EQ(sampler.allocations, 0) << "outside a heap entry";
    // Takes the 5 bytes out again, so that the totals checked inside the heap are those of the
    // other two items alone: 10 + 20 = 30.
    outside.remove();
    FixedItem a(cache, 10), b(cache, 20);
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        a.insert();
        b.insert();
        EXPECT_EQ(sampler.allocations, 2);
        EXPECT_EQ(sampler.lastName, ".mem.bitmap.data");
        // The second insertion of an item already in the cache only moves it to the head. Before
        // it the order was b, a from the head; after it a, b, with bytes and count unchanged and
        // nothing reported.
        a.insert();
        EXPECT_EQ(sampler.allocations, 2);
        EXPECT_EQ(sampler.releases, 0);
        EXPECT_EQ(cache.head(), &a);
        EXPECT_EQ(cache.tail(), &b);
        EXPECT_EQ(cache.bytes(0), 30u);
        EXPECT_EQ(cache.bytes(3), 30u);
        EXPECT_EQ(cache.count(3), 2u);
        // A touch also moves to the head. It leaves a at the tail, and so decides which item the
        // purge below takes first.
        b.touch();
        EXPECT_EQ(cache.head(), &b);
        EXPECT_EQ(cache.bytes(0), 30u);
        // purgeBytes frees from the least recently used end until enough is freed.
        EXPECT_EQ(cache.purgeBytes(5), 10u);
        // Whole items are freed, so asking for 5 bytes yields 10: the tail item alone covers the
        // request and the walk stops before it reaches b.
        EXPECT_EQ(a.purges, 1);
        EXPECT_EQ(b.purges, 0);
        EXPECT_EQ(sampler.total, 20);
        // With the sampler detached, the removal of b goes unreported even though the thread is
        // still inside the heap. The single release counted is the one from the purge of a.
        attachMemorySampler(&heap(), nullptr);
        b.remove();
        EXPECT_EQ(sampler.releases, 1) << "detached";
    }));
}

// An item of an owner whose purge drops every item of that owner, itself included (as a cache
// target drops its cache and filter surfaces together).
class SiblingItem;
// The item type is only declared at this point. That is enough for a vector of unique_ptr as long
// as its elements are destroyed in code that follows the full definition.
struct SiblingOwner {
    std::vector<std::unique_ptr<SiblingItem>> items;
};

class SiblingItem : public BitmapCacheItem {
public:
    SiblingItem(BitmapCache& cache, std::string name, uint32_t size, SiblingOwner& owner, std::vector<std::string>& log)
        : BitmapCacheItem(cache, 12), name_(std::move(name)), size_(size), owner_(owner), log_(log) {}
    uint32_t byteSize() const override { return size_; }
    bool canPurge() const override { return true; }
    void purge() override {
        // Everything needed from the item is read before clear(), because that call destroys this
        // very item along with its siblings. After it no member may be used, and the cache's walk
        // may not touch the item it has just purged.
        SiblingOwner& owner = owner_;
        log_.push_back(name_);
        owner.items.clear();
    }
    void build() override {}

private:
    std::string name_;
    uint32_t size_;
    SiblingOwner& owner_;
    std::vector<std::string>& log_;
};

// An item destroyed by a sibling's purge leaves the cache without a purge of its own. It is
// therefore missing from the log and from the freed total, yet its bytes do leave the counters. In
// the first case a1 frees 10 and b 40, which gives 50, while the 20 of a2 go uncounted and
// bytes(0) still ends at 0.
TEST(BitmapCache, APurgeThatDestroysOtherItemsOfItsOwnerLeavesTheWalkSound) {
    // Items oldest first: names starting with "a" share one owner, "b" has its own. a1 holds 10
    // bytes, a2 20 and b 40. needed 0 purges everything purgeable, else that many bytes.
    struct Case {
        std::vector<std::string> oldestFirst;
        uint32_t needed;
        std::vector<std::string> purged;
        uint32_t freed, left;
    };
    // The two last cases limit the walk. Needing 11, the 10 bytes of a1 are not enough, and as a2
    // died with it the walk goes on to b and ends at 50. Needing 5, a1 is enough and b stays with
    // its 40 bytes.
    const Case cases[] = {
        {{"a1", "a2", "b"}, 0, {"a1", "b"}, 50, 0},  // the walk's next item is destroyed
        {{"a1", "b", "a2"}, 0, {"a1", "b"}, 50, 0},  // a later item is destroyed
        {{"b", "a1", "a2"}, 0, {"b", "a1"}, 50, 0},  // the last item is destroyed
        {{"a2", "a1", "b"}, 0, {"a2", "b"}, 60, 0},
        {{"a1", "a2", "b"}, 11, {"a1", "b"}, 50, 0},
        {{"a1", "a2", "b"}, 5, {"a1"}, 10, 40},
    };
    const std::map<std::string, uint32_t> sizes = {{"a1", 10}, {"a2", 20}, {"b", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.oldestFirst) + " needing " + std::to_string(c.needed));
        // Declared before the owners and so destroyed after them: items still linked at the end of
        // a case, such as b in the last one, need a live cache to leave.
        BitmapCache cache(2);
        SiblingOwner ownerA, ownerB;
        std::vector<std::string> log;
        for (const std::string& name : c.oldestFirst) {
            SiblingOwner& owner = name[0] == 'a' ? ownerA : ownerB;
            owner.items.push_back(std::make_unique<SiblingItem>(cache, name, sizes.at(name), owner, log));
            // Each insertion goes to the head, so the first name of the case ends up at the tail,
            // where the purge walk begins.
            owner.items.back()->insert();
        }
        // No tick has passed since the items went in, so they have no age at all. The largest
        // 32-bit argument makes the walk take them even so.
        const uint32_t freed = c.needed == 0 ? cache.purgeOlderThan(0xFFFFFFFFu) : cache.purgeBytes(c.needed);
        EXPECT_EQ(freed, c.freed);
        EXPECT_EQ(log, c.purged);
        EXPECT_EQ(cache.bytes(0), c.left);
        EXPECT_EQ(cache.bytes(12), c.left);
        // Only b can be left over in these cases, so bytes remaining mean exactly one item
        // remaining.
        EXPECT_EQ(cache.count(12), c.left == 0 ? 0u : 1u);
        EXPECT_EQ(cache.head() == nullptr, c.left == 0);
    }
}

// Several kinds can share a name, as 1 and 2 do, so a name cannot be turned back into a kind.
// Kinds 3 and 12 are the ones the test items above use.
TEST(BitmapCache, KindNames) {
    const std::pair<int32_t, std::string_view> names[] = {
        {1, ".mem.bitmap.image"}, {2, ".mem.bitmap.image"}, {3, ".mem.bitmap.data"}, {6, ".mem.bitmap.filter"},
        {11, ".mem.bitmap.display"}, {12, ".mem.bitmap.cache"}, {15, ".mem.script"}, {17, ".mem.bitmap.source"},
        {13, ""}, {18, ""}, {99, ""}};
    for (const auto& [kind, name] : names) EXPECT_EQ(bitmapCacheKindName(kind), name) << kind;
}

// Both sides have to be even, as every level pixel needs a full 2 x 2 block. A 2 x 2 store still
// has a 1 x 1 level, while 1 x 2 has none because its width is odd.
TEST(ReducedLevels, OnlyEvenStoresOfTwoOrMoreHaveLevels) {
    FakeHost host;
    struct Case {
        int32_t width, height;
        int32_t levelWidth;  // 0: none
    };
    for (const Case& c : {Case{7, 8, 0}, Case{8, 7, 0}, Case{8, 8, 4}, Case{2, 2, 1}, Case{1, 2, 0}}) {
        SBitmapCore store;
        ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, c.width, c.height, nullptr, false, false));
        SBitmapCore* level = store.reducedLevelFor(host);
        EXPECT_EQ(level != nullptr, c.levelWidth != 0) << c.width << "x" << c.height;
        if (level != nullptr) {
            EXPECT_EQ(level->width(), c.levelWidth);
        }
    }
    // The size here is 8 x 8, which gave a level in the loop above, so the null result comes from
    // the attached surface. The surface is declared first and thus outlives the store that points
    // to it.
    auto surface = MemoryBitmapSurface::create(8, 8, 2);
    SBitmapCore backed;
    backed.attachSurface(surface.get(), 8, 8);
    EXPECT_EQ(backed.reducedLevelFor(host), nullptr);
}

struct LevelPictures {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> picture, half, quarter;
};

// The fixture holds width and height as little-endian 32-bit words, then the words of the full
// picture, of the half level and of the quarter level, without gaps or padding.
LevelPictures readLevels() {
    const std::vector<uint8_t> bytes = bitmaptest::readFile(bitmaptest::fixturePath("levels.bin"));
    LevelPictures p;
    p.width = static_cast<int32_t>(bitmaptest::readLe32(bytes.data()));
    p.height = static_cast<int32_t>(bitmaptest::readLe32(bytes.data() + 4));
    size_t at = 8;
    // The offset is shared by the calls and moves on 4 bytes for each word, so the three calls
    // have to follow the order of the pictures in the fixture.
    const auto take = [&](std::vector<uint32_t>& out, size_t n) {
        for (size_t i = 0; i < n; ++i, at += 4) out.push_back(bitmaptest::readLe32(bytes.data() + at));
    };
    take(p.picture, static_cast<size_t>(p.width) * p.height);
    take(p.half, static_cast<size_t>(p.width / 2) * (p.height / 2));
    take(p.quarter, static_cast<size_t>(p.width / 4) * (p.height / 4));
    return p;
}

TEST(ReducedLevels, BoxAveragesMatchNumpy) {
    const LevelPictures p = readLevels();
    FakeHost host;
    SBitmapCore store;
    ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, p.width, p.height, nullptr, false, false));
    store.lockBits(true);
    for (int32_t y = 0; y < p.height; ++y) {
        // Copied row by row because the store's stride may be larger than width times 4, whereas
        // the fixture's rows are packed tightly. The pointer from lockedBits() is used only
        // between lockBits and unlockBits.
        std::memcpy(store.lockedBits() + static_cast<ptrdiff_t>(y) * store.rowBytes(), &p.picture[y * p.width],
                    static_cast<size_t>(p.width) * 4);
    }
    store.unlockBits();
    SBitmapCore* half = store.reducedLevelFor(host);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(bitmaptest::storeWords(*half), p.half);
    EXPECT_EQ(half->rowBytes() % 32, 0) << "built levels align rows to 32 bytes";
    SBitmapCore* quarter = half->reducedLevelFor(host);
    ASSERT_NE(quarter, nullptr);
    // Built from the half level; and again two steps at once after the half level was purged.
    EXPECT_EQ(bitmaptest::storeWords(*quarter), p.quarter);
    // With both buffers dropped, reading the quarter level has to build it again from the full
    // store, and the check below shows that the half level stays empty meanwhile. The result must
    // not change with the path: one truncated 4 x 4 average could differ from two truncated
    // halvings, as block sums of 3, 3, 3 and 7 give 0, 0, 0, 1 and then 0, but 16 / 16 in one go.
    quarter->releaseBits(false);
    half->releaseBits(false);
    EXPECT_EQ(bitmaptest::storeWords(*quarter), p.quarter);
    EXPECT_EQ(half->buffer(), nullptr);
    // The levels' items joined the cache when built.
    EXPECT_GT(host.cache.count(2), 0u);
}

// Each source format averages its 2 x 2 pixels as Argb32 words: Argb32 as stored, Rgb555 through the
// raster tables' 5-bit expansion (opaque), Indexed8 through its colour table, and as 0 without one.
TEST(ReducedLevels, EverySourceFormatAveragesItsExpandedPixels) {
    const auto& e = rasterTables().expand5;
    // Averages each byte on its own and truncates. The left Argb32 block below has alphas 0xff,
    // 0x80, 0x40 and 0x7f, which sum to 574 and give 143, or 0x8f; its three colour bytes each sum
    // to 319 and give 0x4f, so the expected word is 0x8f4f4f4f.
    const auto average = [](const std::vector<uint32_t>& words) {
        uint32_t out = 0;
        for (int32_t shift = 0; shift < 32; shift += 8) {
            uint32_t sum = 0;
            for (uint32_t w : words) sum += (w >> shift) & 0xff;
            out |= (sum >> 2) << shift;
        }
        return out;
    };
    // Five bits each for red, green and blue from the top down, with bit 15 ignored and alpha
    // forced to 0xff. The value 0x7c1f, for example, has red 31, green 0 and blue 31.
    const auto rgb555 = [&](uint16_t v) {
        return 0xff000000u | uint32_t{e[(v >> 10) & 31]} << 16 | uint32_t{e[(v >> 5) & 31]} << 8 | e[v & 31];
    };
    BitmapColorTable table;
    table.count = 3;
    table.entries[0] = 0x80402010u;
    table.entries[1] = 0xff00ff00u;
    table.entries[2] = 0x10203040u;
    struct Case {
        const char* label;
        SBitmapFormat format;
        std::vector<uint8_t> rows;  // two rows of four pixels
        const BitmapColorTable* table;
        std::vector<uint32_t> expected;
    };
    // The eight pixels are two rows of four, so the left 2 x 2 block is made of elements 0, 1, 4,
    // 5 and the right one of 2, 3, 6, 7. The other formats follow the same layout.
    const uint16_t p[8] = {0x7fff, 0x0000, 0x1234, 0x4321, 0x03e0, 0x7c1f, 0x2108, 0x5294};
    std::vector<uint8_t> packed;
    for (uint16_t v : p) {
        packed.push_back(static_cast<uint8_t>(v));
        packed.push_back(static_cast<uint8_t>(v >> 8));
    }
    const uint32_t w[8] = {0xff102030u, 0x80808080u, 0x00000000u, 0xffffffffu,
                           0x40302010u, 0x7f7f7f7fu, 0x01020304u, 0xfefdfcfbu};
    std::vector<uint8_t> words;
    for (uint32_t v : w) {
        for (int32_t b = 0; b < 4; ++b) words.push_back(static_cast<uint8_t>(v >> (8 * b)));
    }
    // The rows are 0 1 2 2 and 1 1 0 2, so the left block looks up entries 0, 1, 1, 1 and the
    // right one 2, 2, 0, 2. All stay below the table's count of 3.
    const std::vector<uint8_t> indices = {0, 1, 2, 2, 1, 1, 0, 2};
    const Case cases[] = {
        {"Argb32", SBitmapFormat::Argb32, words, nullptr,
         {average({w[0], w[1], w[4], w[5]}), average({w[2], w[3], w[6], w[7]})}},
        {"Rgb555", SBitmapFormat::Rgb555, packed, nullptr,
         {average({rgb555(p[0]), rgb555(p[1]), rgb555(p[4]), rgb555(p[5])}),
          average({rgb555(p[2]), rgb555(p[3]), rgb555(p[6]), rgb555(p[7])})}},
        {"Indexed8", SBitmapFormat::Indexed8, indices, &table,
         {average({table.entries[0], table.entries[1], table.entries[1], table.entries[1]}),
          average({table.entries[2], table.entries[2], table.entries[0], table.entries[2]})}},
        {"Indexed8 without a table", SBitmapFormat::Indexed8, indices, nullptr, {0, 0}},
    };
    for (const Case& c : cases) {
        // Each case has exactly two rows, so half the byte count is the stride: 16 for Argb32, 8
        // for Rgb555 and 4 for Indexed8.
        const auto rowBytes = static_cast<int32_t>(c.rows.size() / 2);
        // Filled with 0xee so that the case without a colour table, which expects zeros, passes
        // only if the zeros were really written.
        std::vector<uint8_t> out(8, 0xee);
        downsampleRows(c.rows.data(), rowBytes, formatCode(c.format), out.data(), 8, 2, 1, c.table);
        for (size_t x = 0; x < 2; ++x) {
            // The top byte is widened before its shift. As a plain uint8_t it would be promoted to
            // a signed int, and a value of 0x80 or more would run into the sign bit.
            const uint32_t got = out[4 * x] | out[4 * x + 1] << 8 | out[4 * x + 2] << 16 | uint32_t{out[4 * x + 3]} << 24;
            EXPECT_EQ(got, c.expected[x]) << c.label << " pixel " << x;
        }
    }
}

// The software fills sample a store through a view: the store's own pixels, held locked while the
// view lives, and the store's reduced levels as the half-size chain (the same numpy averages).
TEST(ReducedLevels, FillViewsShowTheStoreAndItsLevels) {
    const LevelPictures p = readLevels();
    FakeHost host;
    SBitmapCore store;
    ASSERT_TRUE(store.initialize(SBitmapFormat::Argb32, p.width, p.height, nullptr, false, false));
    store.lockBits(true);
    for (int32_t y = 0; y < p.height; ++y) {
        std::memcpy(store.lockedBits() + static_cast<ptrdiff_t>(y) * store.rowBytes(), &p.picture[y * p.width],
                    static_cast<size_t>(p.width) * 4);
    }
    store.unlockBits();
    // Views hold pixels in the fills' own layout, so each is turned back into an Argb word before
    // it is compared with the fixture.
    const auto viewWords = [](const BitmapStore& view) {
        std::vector<uint32_t> words;
        for (int32_t y = 0; y < view.height; ++y) {
            for (int32_t x = 0; x < view.width; ++x) words.push_back(argbFromRPixel(view.pixel(x, y)));
        }
        return words;
    };
    std::shared_ptr<const BitmapStore> view = fillViewOfStore(store, host, 2);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(store.lockCount(), 0) << "locked while the view lives";
    EXPECT_EQ(viewWords(*view), p.picture);
    ASSERT_NE(view->halfSize, nullptr);
    EXPECT_EQ(viewWords(*view->halfSize), p.half);
    ASSERT_NE(view->halfSize->halfSize, nullptr);
    EXPECT_EQ(viewWords(*view->halfSize->halfSize), p.quarter);
    EXPECT_EQ(view->halfSize->halfSize->halfSize, nullptr) << "two levels asked for";
    // This is the only reference to the view, so the reset ends its life and must give back the
    // lock on the store and the one on its level, both checked next.
    view.reset();
    EXPECT_EQ(store.lockCount(), 0);
    EXPECT_EQ(store.reducedLevelFor(host)->lockCount(), 0);
    // Formats the fills cannot sample have no view.
    SBitmapCore packed;
    ASSERT_TRUE(packed.initialize(SBitmapFormat::Indexed4, 8, 8, nullptr, false, false));
    EXPECT_EQ(fillViewOfStore(packed, host, 1), nullptr);
}

// Pixels are written alpha first, the reverse of the fixture's little-endian words: 0x80402010
// becomes the bytes 80 40 20 10. Width and height take two bytes each. With cutShort only the
// first third of the compressed stream is kept, while the header still states the full size.
std::vector<uint8_t> losslessArgbRecord(const LevelPictures& p, bool cutShort) {
    std::vector<uint8_t> body;
    body.push_back(5);
    bitmaptest::appendLe(body, static_cast<uint32_t>(p.width), 2);
    bitmaptest::appendLe(body, static_cast<uint32_t>(p.height), 2);
    std::vector<uint8_t> rows;
    for (const uint32_t w : p.picture) {
        rows.push_back(static_cast<uint8_t>(w >> 24));
        rows.push_back(static_cast<uint8_t>(w >> 16));
        rows.push_back(static_cast<uint8_t>(w >> 8));
        rows.push_back(static_cast<uint8_t>(w));
    }
    std::vector<uint8_t> z = bitmaptest::deflate(rows);
    if (cutShort) z.resize(z.size() / 3);
    body.insert(body.end(), z.begin(), z.end());
    return bitmaptest::tagRecord(36, body);
}

TEST(ReducedLevels, ALevelDecodesStraightFromALosslessRecord) {
    const LevelPictures p = readLevels();
    FakeHost host;
    auto top = bitmaptest::storeForRecord(losslessArgbRecord(p, false));
    // Passing true here makes the size known without filling the buffer: the width is checked
    // next, and the buffer is still null at the end. The test that follows passes false and reads
    // the pixels.
    decodeOnDemand(*top, host, nullptr, true);
    ASSERT_EQ(top->width(), p.width);
    SBitmapCore* half = top->reducedLevelFor(host);
    ASSERT_NE(half, nullptr);
    SBitmapCore* quarter = half->reducedLevelFor(host);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(bitmaptest::storeWords(*quarter), p.quarter);
    EXPECT_EQ(top->buffer(), nullptr) << "the top store was never decoded";
    EXPECT_EQ(half->buffer(), nullptr);
    // The flag has to reach the level although neither larger store ever held pixels from which it
    // could be found.
    EXPECT_TRUE(quarter->flags.transparent);
}

TEST(ReducedLevels, ALosslessStreamThatEndsEarlyGivesTransparentRows) {
    const LevelPictures p = readLevels();
    FakeHost host;
    auto top = bitmaptest::storeForRecord(losslessArgbRecord(p, true));
    decodeOnDemand(*top, host, nullptr, false);
    const std::vector<uint32_t> words = bitmaptest::storeWords(*top);
    // Stops the test on a wrong size, since front() and back() need a vector that is not empty.
    // The last pixel lies beyond the cut and must be 0, while the first comes before it and must
    // be intact.
    ASSERT_EQ(words.size(), p.picture.size());
    EXPECT_EQ(words.back(), 0u);
    EXPECT_EQ(words.front(), p.picture.front());
}

TEST(ReducedLevels, JpegLevelsDecodeScaledLikeDjpeg) {
    const std::vector<uint8_t> jpeg = bitmaptest::readFile(bitmaptest::fixturePath("jpeg_420.jpg"));
    FakeHost host;
    std::vector<uint8_t> record = bitmaptest::tagRecord(21, jpeg);
    auto top = bitmaptest::storeForRecord(record);
    decodeOnDemand(*top, host, nullptr, true);
    ASSERT_EQ(top->width(), 64);
    SBitmapCore* level = top.get();
    // Each round goes one level down from a width of 64, so the three fixtures are 32, 16 and 8
    // wide.
    for (const char* expected : {"jpeg_420_scale2", "jpeg_420_scale4", "jpeg_420_scale8"}) {
        level = level->reducedLevelFor(host);
        ASSERT_NE(level, nullptr) << expected;
        const bitmaptest::ArgbPicture picture = bitmaptest::readArgbFixture(expected);
        EXPECT_EQ(bitmaptest::storeWords(*level), picture.pixels) << expected;
        // With every larger level empty, the next level decodes straight from the record again.
        level->releaseBits(false);
    }
    EXPECT_EQ(top->buffer(), nullptr);
}

TEST(ReducedLevels, HalvingWritesNothingForPackedIndexFormats) {
    const uint8_t source[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The marker words differ from anything the all-ones source could yield, so a single written
    // byte would show.
    uint32_t out[2] = {0x12345678u, 0x12345678u};
    downsampleHalf(source, 4, formatCode(SBitmapFormat::Indexed4), reinterpret_cast<uint8_t*>(out), 8,
                   PixelBand{0, 2, 0, 1}, nullptr);
    EXPECT_EQ(out[0], 0x12345678u);
    EXPECT_EQ(out[1], 0x12345678u);
}

}  // namespace
}  // namespace lumio
