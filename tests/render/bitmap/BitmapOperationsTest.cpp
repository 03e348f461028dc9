// The channel, colour, noise and dissolve operations against tables computed independently with numpy
// (oracle/make_bitmap_ops_tables.py) from their formulas.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/ChannelOps.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/bitmap/SurfaceSearch.h"
#include "tests/render/bitmap/BitmapTestSupport.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"
#include "tests/render/bitmap/WorkerPoolTest.h"

namespace lumio {
namespace {

using bitmaptest::surfaceWithWords;
using bitmaptest::surfaceWords;

// The tables hold surfaces of 16 x 8 words in row order, so pixel (x, y) is word y * 16 + x. These
// sizes have to change together with the tables.
constexpr int32_t kOpsWidth = 16;
constexpr int32_t kOpsHeight = 8;
// The format codes given to the surfaces. The tables keep separate results for the two, as an
// opaque surface has no alpha of its own to change.
constexpr uint32_t kTransparent = 2;
constexpr uint32_t kOpaque = 1;

// Parses the fixture on first use and keeps it for the whole run. Every other line is a name, a
// colon with a space, and hexadecimal words; empty lines and those starting with # are skipped. If
// the file cannot be opened the map stays empty, and each later lookup reports its own failure.
const std::map<std::string, std::vector<uint32_t>>& opsTables() {
    static const std::map<std::string, std::vector<uint32_t>> tables = [] {
        std::map<std::string, std::vector<uint32_t>> out;
        std::ifstream in(bitmaptest::fixturePath("bitmap_ops.tables"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const size_t colon = line.find(": ");
            std::istringstream words(line.substr(colon + 2));
            // The reference into the map stays valid while the words are appended. A name that
            // came up twice would have its words joined into one list.
            std::vector<uint32_t>& values = out[line.substr(0, colon)];
            std::string word;
            while (words >> word) values.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
        }
        return out;
    }();
    return tables;
}

// An unknown name fails the test but still returns a reference to an empty static vector, so the
// caller never holds a dangling one. It uses EXPECT because ASSERT can only be used in functions
// that return void. Callers that index the result rely on the name being present, or use at(),
// which throws.
const std::vector<uint32_t>& opsTable(const std::string& name) {
    static const std::vector<uint32_t> missing;
    const auto found = opsTables().find(name);
    EXPECT_NE(found, opsTables().end()) << name;
    return found == opsTables().end() ? missing : found->second;
}

std::unique_ptr<MemoryBitmapSurface> opsSurface(const std::string& input, uint32_t format) {
    return surfaceWithWords(kOpsWidth, kOpsHeight, format, opsTable("input/" + input));
}

// Words compared one by one so that a failure names the pixel.
void expectSameWords(const std::vector<uint32_t>& got, const std::vector<uint32_t>& expected, int32_t tolerance = 0) {
    // The loop indexes both vectors, so the sizes have to agree first. An ASSERT in here leaves
    // only this helper; the calling test carries on with its next case.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // The tolerance applies to each of the four bytes and not to the word. 0x0100 and 0x00FF
        // are one apart as numbers, but their bytes differ by 1 and 255, so they do not count as
        // close.
        bool close = true;
        for (int shift = 0; shift < 32; shift += 8)
            close = close && std::abs(static_cast<int32_t>((got[i] >> shift) & 0xFF) -
                                      static_cast<int32_t>((expected[i] >> shift) & 0xFF)) <= tolerance;
        ASSERT_TRUE(close) << "pixel " << i % kOpsWidth << "," << i / kOpsWidth << std::hex << ": got " << got[i]
                           << ", expected " << expected[i];
    }
}

// The order is left, right, top, bottom, with right and bottom exclusive: columns 0 to 15 and rows
// 0 to 7.
const SRECT kWholeOps{0, kOpsWidth, 0, kOpsHeight};

// Takes eight words: multiplier and offset for alpha, then red, green and blue. Negative values
// are stored as two's complement words, and the narrowing to 16 bits brings their sign back, so
// 0xFFFFFFEC becomes -20.
ColorTransform transformFromParams(const std::vector<uint32_t>& p) {
    ColorTransform t;
    auto s16 = [](uint32_t v) { return static_cast<int16_t>(static_cast<int32_t>(v)); };
    t.channels.alpha = {s16(p[0]), s16(p[1])};
    t.channels.red = {s16(p[2]), s16(p[3])};
    t.channels.green = {s16(p[4]), s16(p[5])};
    t.channels.blue = {s16(p[6]), s16(p[7])};
    // Both bits are set whatever the values are, so that multipliers and offsets both take part in
    // every case of the table.
    t.flags = ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit;
    return t;
}

class BitmapOpsBands : public bitmaptest::WorkerPoolTest {};

TEST_F(BitmapOpsBands, ColorTransformMatchesItsFormulaWithZeroOneAndFifteenWorkers) {
    // Both managers share this lock by reference, so it is declared first and destroyed last.
    platform::SpinLock reservations;
    BackgroundThreadManager two(reservations, 2);
    BackgroundThreadManager sixteen(reservations, 16);
    // The number given to a manager is one more than its workers: 2 means one worker and 16
    // fifteen. The null entry runs the whole operation on the calling thread, and all three have
    // to give the same words.
    BackgroundThreadManager* pools[] = {nullptr, &two, &sixteen};
    // The 16 x 8 fixture tiled 4 x 6 times, so that every worker gets rows.
    const int32_t tilesX = 4, tilesY = 6;
    for (const char* name : {"alphaHalf", "offsets", "alphaDown", "alphaUp"}) {
        for (const auto& [kind, format, input] : {std::tuple{"transparent", kTransparent, "transparentA"},
                                                  std::tuple{"opaque", kOpaque, "opaqueA"}}) {
            const std::string prefix = std::string("colorTransform/") + name;
            const std::vector<uint32_t>& in = opsTable("input/" + std::string(input));
            const std::vector<uint32_t>& want = opsTable(prefix + "/" + kind);
            std::vector<uint32_t> tiledIn, tiledWant;
            for (int32_t y = 0; y < kOpsHeight * tilesY; ++y)
                for (int32_t x = 0; x < kOpsWidth * tilesX; ++x) {
                    // The modulo repeats the fixture over a 64 x 48 surface: pixel (17, 9) takes
                    // word 1 * 16 + 1 = 17. Tiling the expected result in the same way is valid
                    // because a colour transform computes each pixel from that pixel alone.
                    tiledIn.push_back(in[(y % kOpsHeight) * kOpsWidth + x % kOpsWidth]);
                    tiledWant.push_back(want[(y % kOpsHeight) * kOpsWidth + x % kOpsWidth]);
                }
            for (BackgroundThreadManager* pool : pools) {
                SCOPED_TRACE(prefix + " " + kind + (pool == nullptr ? " alone" : pool == &two ? " one" : " fifteen"));
                // The transform works in place, so each pool needs a fresh surface with the
                // original words.
                auto surface = surfaceWithWords(kOpsWidth * tilesX, kOpsHeight * tilesY, format, tiledIn);
                colorTransformSurface(*surface, SRECT{0, kOpsWidth * tilesX, 0, kOpsHeight * tilesY},
                                      transformFromParams(opsTable(prefix + "/params")), pool);
                expectSameWords(surfaceWords(*surface), tiledWant);
                // Checked after the call has returned: no lock taken for the work may be left
                // behind, whichever pool did it.
                EXPECT_EQ(surface->lockCount(), 0);
            }
        }
    }
}

TEST(BitmapOperationsTest, ColorTransformLeavesIdentityAndOutsideTheRectangleAlone) {
    auto surface = opsSurface("transparentA", kTransparent);
    const std::vector<uint32_t> before = surfaceWords(*surface);
    colorTransformSurface(*surface, kWholeOps, ColorTransform{}, nullptr);
    EXPECT_EQ(surfaceWords(*surface), before);
    ColorTransform half;
    // Multipliers are in 256ths, so 128 halves the alpha. Only the multiplier bit is set, which
    // leaves the offsets out.
    half.channels.alpha.multiply = 128;
    half.flags = ColorTransform::kMultiplierBit;
    // The rectangle covers row 2 alone, so just words 32 to 47 may change. The table for the whole
    // surface serves as the reference for that row, and the words from before the call for all
    // others.
    colorTransformSurface(*surface, SRECT{0, kOpsWidth, 2, 3}, half, nullptr);
    const std::vector<uint32_t> after = surfaceWords(*surface);
    const std::vector<uint32_t>& halved = opsTable("colorTransform/alphaHalf/transparent");
    for (int32_t i = 0; i < kOpsWidth * kOpsHeight; ++i)
        EXPECT_EQ(after[i], i / kOpsWidth == 2 ? halved[i] : before[i]) << i;
}

TEST(BitmapOperationsTest, ChannelOperationsMatchTheirFormulas) {
    struct Pair {
        const char* kind;
        const char* source;
        uint32_t sourceFormat;
        const char* destination;
        uint32_t destFormat;
    };
    // The format of each side is chosen on its own, since an operation has to convert between
    // premultiplied and opaque pixels when the two differ. The mixed pair reads with alpha and
    // writes to a surface without it; it is used for the channel copies only.
    const Pair transparent{"transparent", "transparentA", kTransparent, "transparentB", kTransparent};
    const Pair opaque{"opaque", "opaqueA", kOpaque, "opaqueB", kOpaque};
    const Pair mixed{"mixed", "transparentA", kTransparent, "opaqueB", kOpaque};
    using Run = std::function<void(BitmapSurface&, BitmapSurface&)>;
    // Each case ties a table name to a closure that takes the destination first and the source
    // second, so one loop at the end can run all the operations in the same way.
    struct Case {
        std::string table;
        Pair pair;
        Run run;
    };
    std::vector<Case> cases;
    // Channels are given as single bits, and 3 and 5 each combine two of them to cover masks that
    // name more than one channel. The closures run after these loops have ended, so they hold
    // copies of the loop's values.
    for (const auto& [from, to] : {std::pair{1u, 4u}, {8u, 1u}, {2u, 8u}, {4u, 3u}, {5u, 2u}})
        for (const Pair& pair : {transparent, opaque, mixed})
            cases.push_back({"copyChannel/" + std::to_string(from) + "-" + std::to_string(to) + "/" + pair.kind, pair,
                             [from = from, to = to](BitmapSurface& d, BitmapSurface& s) {
                                 copySurfaceChannel(d, s, kWholeOps, {0, 0}, from, to);
                             }});
    // A multiplier of 256 takes the source entirely and 0 keeps the destination. The last row goes
    // beyond that range on both sides, with 300, 512 and -20, so the blended channels can leave 0
    // to 255.
    const int32_t multipliers[][4] = {{256, 256, 256, 256}, {0, 0, 0, 0}, {128, 64, 200, 100}, {300, -20, 512, 256}};
    for (const auto& m : multipliers)
        for (const Pair& pair : {transparent, opaque}) {
            std::ostringstream name;
            // The name has to match the key in the table file letter for letter, minus signs
            // included, as in merge/300_-20_512_256/opaque.
            name << "merge/" << m[0] << "_" << m[1] << "_" << m[2] << "_" << m[3] << "/" << pair.kind;
            // The capture by value copies all four multipliers, because the loop variable is a
            // reference to the array itself.
            cases.push_back({name.str(), pair, [m](BitmapSurface& d, BitmapSurface& s) {
                                 mergeSurfaces(d, s, kWholeOps, {0, 0}, m[0], m[1], m[2], m[3]);
                             }});
        }
    for (const Pair& pair : {transparent, opaque}) {
        // The table pointers come in the order red, green, blue, alpha, and null stands for a
        // channel without a table. The first case maps red alone, the next red and alpha together.
        cases.push_back({std::string("paletteMap/red/") + pair.kind, pair, [](BitmapSurface& d, BitmapSurface& s) {
                             paletteMapSurface(d, s, kWholeOps, {0, 0}, opsTable("paletteMap/redTable").data(),
                                               nullptr, nullptr, nullptr);
                         }});
        cases.push_back({std::string("paletteMap/redAlpha/") + pair.kind, pair,
                         [](BitmapSurface& d, BitmapSurface& s) {
                             paletteMapSurface(d, s, kWholeOps, {0, 0}, opsTable("paletteMap/redTable").data(),
                                               nullptr, nullptr, opsTable("paletteMap/alphaTable").data());
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Both surfaces are built anew for every case, as the run overwrites the destination and
        // the next case has to start from the untouched fixture.
        auto source = opsSurface(c.pair.source, c.pair.sourceFormat);
        auto destination = opsSurface(c.pair.destination, c.pair.destFormat);
        c.run(*destination, *source);
        expectSameWords(surfaceWords(*destination), opsTable(c.table));
        EXPECT_EQ(destination->lockCount(), 0);
        EXPECT_EQ(source->lockCount(), 0);
    }
}

TEST(BitmapOperationsTest, ThresholdComparesStoredWordsAndCountsPasses) {
    // The operation number serves both as the enumerator passed to the function and as part of the
    // table name, so reordering the enumeration would compare results against the wrong table.
    for (uint32_t operation = 0; operation < 6; ++operation) {
        for (bool copySource : {false, true}) {
            const std::string prefix = "threshold/" + std::to_string(operation) + "/" + (copySource ? "1" : "0");
            SCOPED_TRACE(prefix);
            auto source = opsSurface("transparentA", kTransparent);
            auto destination = opsSurface("transparentB", kTransparent);
            // The return value is the number of pixels that passed the test. It is checked apart
            // from the picture, since a wrong count could go with correct pixels.
            const uint32_t passed = thresholdSurface(*destination, *source, kWholeOps, {0, 0}, 0x80000000u, 0xFF00FF00u,
                                                     0xFF000000u, static_cast<ThresholdOperation>(operation), copySource);
            EXPECT_EQ(passed, opsTable(prefix + "/count").at(0));
            expectSameWords(surfaceWords(*destination), opsTable(prefix + "/result"));
        }
    }
}

TEST(BitmapOperationsTest, OperationsClipTheSourceRectangleAtTheDestinationPoint) {
    // A merge of all source placed at (-3, 5): only the overlap changes.
    auto source = opsSurface("opaqueA", kOpaque);
    auto destination = opsSurface("opaqueB", kOpaque);
    const std::vector<uint32_t> before = surfaceWords(*destination);
    // Source columns 2 to 11 are placed from -3 on, so column s lands on s - 5. Columns 2 to 4
    // fall off the left edge, and rows 3 to 7 would land on 8 to 12, below the surface. Clipping
    // has to move the source start along with the destination: pixel (6, 7) comes from source (11,
    // 2).
    mergeSurfaces(*destination, *source, SRECT{2, 12, 0, 8}, {-3, 5}, 256, 256, 256, 256);
    const std::vector<uint32_t> after = surfaceWords(*destination);
    const std::vector<uint32_t>& src = opsTable("input/opaqueA");
    for (int32_t y = 0; y < kOpsHeight; ++y)
        for (int32_t x = 0; x < kOpsWidth; ++x) {
            const bool inside = x < 7 && y >= 5;  // source columns 5..11 land on 0..6, rows 0..2 on 5..7
            const uint32_t expected = inside ? src[(y - 5) * kOpsWidth + x + 5] : before[y * kOpsWidth + x];
            EXPECT_EQ(after[y * kOpsWidth + x], expected) << x << "," << y;
        }
}

TEST(BitmapOperationsTest, CompareGivesColourOrAlphaDifferencesOrNothing) {
    struct Case {
        const char* table;
        const char* first;
        const char* second;
        uint32_t format;
    };
    const Case cases[] = {
        {"compare/transparent", "transparentA", "transparentB", kTransparent},
        {"compare/opaque", "opaqueA", "opaqueB", kOpaque},
        {"compare/alphaOnly", "transparentA", "alphaOnly", kTransparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto first = opsSurface(c.first, c.format);
        auto second = opsSurface(c.second, c.format);
        auto difference = compareSurfaces(*first, *second);
        ASSERT_NE(difference, nullptr);
        expectSameWords(surfaceWords(*difference), opsTable(c.table));
    }
    // Two separate surfaces with equal words, so the null result comes from comparing pixels and
    // not from being given the same object twice.
    auto same = opsSurface("transparentA", kTransparent);
    auto copy = opsSurface("transparentA", kTransparent);
    EXPECT_EQ(compareSurfaces(*same, *copy), nullptr);
    // One column narrower than the other surface. Unequal sizes also give null, so a null result
    // alone does not tell a caller that the pictures are equal.
    auto narrower = MemoryBitmapSurface::create(kOpsWidth - 1, kOpsHeight, kTransparent);
    EXPECT_EQ(compareSurfaces(*same, *narrower), nullptr);
}

TEST(BitmapOperationsTest, NoiseFollowsTheMinimalStandardGenerator) {
    struct Case {
        int32_t seed;
        uint32_t low, high, options;
        bool grey;
    };
    // Beside ordinary ranges the cases cover a seed of 0, a negative seed, a range of the single
    // value 50 and a selection of no channels.
    const Case cases[] = {{0, 0, 255, 7, false}, {12345, 10, 200, 15, false}, {-5, 0, 255, 8, true},
                          {99, 50, 50, 3, false}, {7, 0, 255, 0, false}};
    for (const Case& c : cases) {
        for (const auto& [kind, format] : {std::pair{"transparent", kTransparent}, {"opaque", kOpaque}}) {
            std::ostringstream name;
            // The stream prints the bool as 0 or 1, which the table keys rely on: the third case
            // reads noise/-5_0_255_8_1/transparent.
            name << "noise/" << c.seed << "_" << c.low << "_" << c.high << "_" << c.options << "_" << c.grey << "/" << kind;
            SCOPED_TRACE(name.str());
            auto surface = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, format);
            surfaceNoise(*surface, kWholeOps, c.seed, c.low, c.high, c.options, c.grey);
            expectSameWords(surfaceWords(*surface), opsTable(name.str()));
        }
    }
    // Seeds 0 and 1 start the generator alike.
    auto zero = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, kTransparent);
    // A generator that only multiplies its state would stay at 0 for ever, so a seed of 0 has to
    // be replaced. Comparing with seed 1 on a second surface shows by what.
    auto one = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, kTransparent);
    surfaceNoise(*zero, kWholeOps, 0, 0, 255, 15, false);
    surfaceNoise(*one, kWholeOps, 1, 0, 255, 15, false);
    EXPECT_EQ(surfaceWords(*zero), surfaceWords(*one));
}

TEST(BitmapOperationsTest, PerlinNoiseMatchesTheReferenceTurbulenceWithinOne) {
    struct Case {
        const char* name;
        PerlinNoiseParams params;
        // One offset for each octave in both directions. The parameters hold only pointers to
        // these numbers, so the vectors have to live as long as the call that reads them.
        std::vector<double> offsetsX, offsetsY;
        uint32_t format;
    };
    auto params = [](int32_t seed, double bx, double by, int32_t octaves, bool stitch, bool fractal, uint32_t options,
                     bool grey) {
        PerlinNoiseParams p;
        p.seed = seed;
        p.baseX = bx;
        p.baseY = by;
        p.numOctaves = octaves;
        p.stitch = stitch;
        p.fractalNoise = fractal;
        p.channelOptions = options;
        p.grayScale = grey;
        return p;
    };
    // The number of offsets matches the octaves in every row: fractalAlpha has three of each. The
    // last row has base sizes of 0, where a frequency found by plain division would not be finite.
    std::vector<Case> cases = {
        {"turbulence", params(42, 7.0, 5.0, 2, false, false, 7, false), {0, 0}, {0, 0}, kOpaque},
        {"fractalAlpha", params(-17, 6.5, 9.0, 3, false, true, 15, false), {1.5, 0, 4}, {-2, 3, 0}, kTransparent},
        {"stitchedGrey", params(5, 5.0, 3.0, 2, true, true, 7, true), {0, 0}, {0, 0}, kOpaque},
        {"blueOnly", params(1000, 4.0, 4.0, 1, false, false, 4, false), {0}, {0}, kOpaque},
        {"zeroBase", params(3, 0.0, 0.0, 2, false, true, 15, false), {0, 0}, {0, 0}, kTransparent},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointers are set here and not in the list above, because building the vector copies
        // each case and gives its offsets new storage. By now the cases no longer move.
        c.params.offsetsX = c.offsetsX.data();
        c.params.offsetsY = c.offsetsY.data();
        auto surface = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, c.format);
        surfacePerlinNoise(*surface, kWholeOps, c.params);
        // A tolerance of 1 in each byte allows for a floating-point result that lies next to a
        // rounding step and falls to the other side.
        expectSameWords(surfaceWords(*surface), opsTable(std::string("perlin/") + c.name), 1);
    }
}

TEST(BitmapOperationsTest, PerlinGradientsHaveUnitLengthOrStayZero) {
    // The oracle found the first seed whose draws give a gradient of length 0, its table and index.
    const std::vector<uint32_t>& zero = opsTable("perlin/zeroGradient");
    // The three words are the seed, the channel and the index of the gradient, and they are used
    // in that order below.
    ASSERT_EQ(zero.size(), 3u);
    auto tables = std::make_unique<PerlinTables>();
    buildPerlinTables(*tables, static_cast<int32_t>(zero[0]));
    for (int32_t k = 0; k < PerlinTables::kChannels; ++k)
        for (int32_t i = 0; i < PerlinTables::kLength; ++i) {
            const double* g = tables->gradient[k][i];
            // The modulo finds the zero gradient in its repeated entries too, since the tables
            // carry on past kSize with the same values. Every other gradient must have length 1;
            // dividing this one by its length of 0 would have turned it into NaN.
            const bool isTheZeroOne = k == static_cast<int32_t>(zero[1]) && i % PerlinTables::kSize == static_cast<int32_t>(zero[2]);
            if (isTheZeroOne) {
                EXPECT_EQ(g[0], 0.0);
                EXPECT_EQ(g[1], 0.0);
            } else {
                EXPECT_NEAR(g[0] * g[0] + g[1] * g[1], 1.0, 1e-12) << k << " " << i;
            }
        }
    // Noise from that seed stays valid premultiplied words everywhere.
    auto surface = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, kTransparent);
    PerlinNoiseParams p;
    p.seed = static_cast<int32_t>(zero[0]);
    p.baseX = 0.05;
    p.baseY = 0.05;
    p.channelOptions = 15;
    surfacePerlinNoise(*surface, kWholeOps, p);
    for (uint32_t word : surfaceWords(*surface)) {
        const uint32_t alpha = word >> 24;
        // In a premultiplied word no colour byte may exceed the alpha. 0x80402010 passes, while
        // 0x80FF0000 would not, as 255 is more than 128. A NaN turned into a pixel could easily
        // break this.
        EXPECT_TRUE(((word >> 16) & 0xFF) <= alpha && ((word >> 8) & 0xFF) <= alpha && (word & 0xFF) <= alpha);
    }
}

TEST(BitmapOperationsTest, PixelDissolveVisitsTheRegisterSequenceAndContinuesFromItsState) {
    struct Case {
        uint32_t seed;
        uint32_t count;
    };
    // The clip has 12 * 6 = 72 positions, so counts of 127 and 300 go on after every position
    // could have been visited, and a count of 0 covers a call that asks for no steps.
    const Case cases[] = {{0, 0}, {0, 40}, {1234, 60}, {0, 127}, {77, 300}};
    const SRECT sourceRect{2, 14, 1, 7};  // a 12 x 6 clip
    for (const Case& c : cases) {
        const std::string prefix = "dissolve/" + std::to_string(c.seed) + "_" + std::to_string(c.count);
        SCOPED_TRACE(prefix);
        // Between surfaces: the visited positions take the source's pixel.
        auto source = opsSurface("transparentA", kTransparent);
        auto destination = MemoryBitmapSurface::create(kOpsWidth, kOpsHeight, kTransparent);
        // The returned state is what a caller passes as the seed of its next call, so it has to
        // match the table as exactly as the pixels do.
        const uint32_t state = surfacePixelDissolve(*source, sourceRect, destination.get(), {1, 2}, c.seed, c.count, 0);
        EXPECT_EQ(state, opsTable(prefix + "/state").at(0));
        // Starts from zeros, as the new destination does, so positions that were not visited are
        // checked as well.
        std::vector<uint32_t> expected(kOpsWidth * kOpsHeight, 0);
        const std::vector<uint32_t>& in = opsTable("input/transparentA");
        for (uint32_t position : opsTable(prefix + "/order")) {
            // Positions are relative to the clip, with y in the upper half of the word and x in
            // the lower. 0x00030004 is (4, 3): it reads source pixel (6, 4) and writes destination
            // pixel (5, 5). The clip's last position, (11, 5), lands on (12, 7), still inside the
            // surface.
            const int32_t x = static_cast<int32_t>(position & 0xFFFF), y = static_cast<int32_t>(position >> 16);
            if (y + 2 < kOpsHeight && x + 1 < kOpsWidth)
                expected[(y + 2) * kOpsWidth + x + 1] = in[(y + 1) * kOpsWidth + x + 2];
        }
        EXPECT_EQ(surfaceWords(*destination), expected);
    }
    // Within one surface the positions are set to the colour; a second call continues the sequence.
    auto once = MemoryBitmapSurface::create(12, 6, kOpaque);
    auto twice = MemoryBitmapSurface::create(12, 6, kOpaque);
    (void)surfacePixelDissolve(*once, SRECT{0, 12, 0, 6}, once.get(), {0, 0}, 0, 40, 0x123456);
    // The 40 steps are split into 15 and 25, with the first call's state as the second call's
    // seed. The picture equals that of a single call only if the state holds everything needed to
    // continue.
    const uint32_t middle = surfacePixelDissolve(*twice, SRECT{0, 12, 0, 6}, twice.get(), {0, 0}, 0, 15, 0x123456);
    (void)surfacePixelDissolve(*twice, SRECT{0, 12, 0, 6}, twice.get(), {0, 0}, middle, 25, 0x123456);
    EXPECT_EQ(surfaceWords(*twice), surfaceWords(*once));
    // The colour is given without alpha, but the opaque surface reads back as 0xFF123456, so that
    // is the word to count.
    const std::vector<uint32_t> words = surfaceWords(*once);
    EXPECT_EQ(std::count(words.begin(), words.end(), 0xFF123456u), 41);  // (0, 0) and 40 counted
    // A clip one pixel wide changes nothing and keeps the seed.
    auto column = MemoryBitmapSurface::create(1, 6, kOpaque);
    // Seed 9 comes back as it was, so a caller that feeds the result into its next call goes on
    // from the same state.
    EXPECT_EQ(surfacePixelDissolve(*column, SRECT{0, 1, 0, 6}, column.get(), {0, 0}, 9, 3, 0xFF), 9u);
    EXPECT_EQ(surfaceWords(*column), std::vector<uint32_t>(6, 0));
}

}  // namespace
}  // namespace lumio
