// Device fonts and device text: generic names, pixel sizes, the player's recent fonts, name lists
// resolved against fc-match under the project's font configuration, and runs with per-character
// fallback drawn by FreeType against cairo drawing the same faces (compared by ImageMagick), and
// synthetic bold and italic glyphs, upright and turned, against FreeType emboldening, slanting and
// turning the same outline.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/DeviceClipRegion.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextRun.h"

namespace lumio::text {
namespace {

using fonts::FontStatus;

// The output of a command line, its trailing newline dropped.
std::string commandOutput(const std::string& command) {
    // The command goes through the shell, so quoting is up to the caller. Only standard output is
    // read, and the exit status is ignored: a command that cannot start or prints nothing gives an
    // empty string. Lines longer than the buffer arrive in pieces and are joined again.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Climbs four levels from this source: tests/text/engine, tests/text, tests, then the project's
// root. Moving this file to another depth breaks the path.
std::filesystem::path projectFontConfig() {
    return testing::sourcePath(__FILE__).parent_path().parent_path().parent_path().parent_path() / "platform/host/fonts.conf";
}

// The file fc-match picks for a pattern under the project's font configuration.
std::string fcMatchFile(const std::string& pattern) {
    // The environment prefix applies to this one command, so fontconfig in the test process is
    // untouched. The path and the pattern sit in single quotes and must contain none themselves.
    // The format prints the bare path, ready to compare with the provider's.
    return commandOutput("FONTCONFIG_FILE='" + projectFontConfig().string() + "' fc-match -f '%{file}' '" + pattern +
                         "'");
}

// Gives every test a fresh provider and font lookup on a counting allocator. The tests take faces
// as plain pointers and never release them, so a face must not be used after TearDown.
class DeviceTextTest : public ::testing::Test {
protected:
    // The assertion comes before the dereference. If it fails, gtest skips the test body but still
    // runs TearDown, which is why the null check is there.
    void SetUp() override {
        FontStatus status = 0;
        provider_ = DeviceFontProvider::create(allocator_, &status);
        ASSERT_NE(provider_, nullptr);
        fonts_.emplace(*provider_);
    }
    void TearDown() override {
        // The fonts were built on the provider, so they go first, then the provider's reference.
        // After that the allocator must have nothing live, which makes every test of this fixture
        // a leak check as well.
        fonts_.reset();
        if (provider_ != nullptr) provider_->release();
        EXPECT_EQ(allocator_.live(), 0);
    }
    // A face the provider has no platform font for gives an empty path, which then fails the
    // comparison with fc-match instead of crashing.
    std::string fileOf(const fonts::FontFace* face) {
        auto match = provider_->platformFontOf(face);
        return match ? match->path : "";
    }

    fonts::testing::TestAllocator allocator_;
    DeviceFontProvider* provider_ = nullptr;
    // Optional because it needs a provider to refer to, and that exists only once SetUp has
    // created it.
    std::optional<DeviceFonts> fonts_;
};

// The whole name must match: a trailing space is enough to pass "_sans " through unchanged. The
// underscore counts too: the last six-byte name maps without it and comes back as it is with it.
TEST(GenericFontNames, MapByWholeNameIgnoringAsciiCase) {
    struct Case {
        const char* name;
        const char* device;
    } cases[] = {
        {"_sans", "Helvetica"},
        {"_SANS", "Helvetica"},
        {"_sans ", "_sans "},
        {"_Serif", "Times New Roman"},
        {"_typewriter", "Courier New"},
        {"_\x83\x53\x83\x56\x83\x62\x83\x4E", "Hiragino Kaku Gothic ProN"},  // Shift-JIS gothic
        {"_\x93\x99\x95\x9D", "Hiragino Kaku Gothic ProN"},                  // Shift-JIS monospace
        {"_\x96\xBE\x92\xA9", "Heiti J"},                                    // Shift-JIS mincho
        {"_\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "Hiragino Kaku Gothic ProN"},
        {"_\xE7\xAD\x89\xE5\xB9\x85", "Hiragino Kaku Gothic ProN"},
        {"\xE6\x98\x8E\xE6\x9C\x9D", "Heiti J"},
        {"_\xE6\x98\x8E\xE6\x9C\x9D", "_\xE6\x98\x8E\xE6\x9C\x9D"},
        {"Verdana", "Verdana"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapGenericFontName(c.name), c.device) << c.name;
    // The text engine has its own mapping: sans goes to Arial here, while the table above sends it
    // to Helvetica. Serif is the same in both.
    EXPECT_EQ(mapTextEngineFontName("_Sans"), "Arial");
    EXPECT_EQ(mapTextEngineFontName("_serif"), "Times New Roman");
}

// Negative heights are twips and positive ones tenths of twips, so -240 and 2400 both give 240 *
// 0.05 = 12 pixels. Half to even takes 12.5 to 12 and 13.5 to 14, whereas the fixed matrix cuts
// 13.5 to 13. In the sub-pixel cases 240 * 0.1 is 24, and the factor 2 brings it to 12 from
// version 13 on.
TEST(DevicePixelSize, FollowsTheHeightVersionAndMatrix) {
    struct Case {
        const char* what;
        DevicePixelSizeInput input;
        double expected;
    } cases[] = {
        {"twips", {-240, false, 9, 0, 0.05, true}, 12},
        {"tenths of twips", {2400, false, 9, 0, 0.05, true}, 12},
        {"a half rounds to even", {-250, false, 9, 0, 0.05, true}, 12},
        {"a half rounds to even upwards", {-270, false, 9, 0, 0.05, true}, 14},
        {"a zero size is one pixel", {0, false, 9, 0, 0.05, true}, 1},
        {"a zero size of version 7 stays 0", {0, false, 7, 0, 0.05, true}, 0},
        {"the fixed matrix truncates", {-250, false, 7, 0, 0.05, true}, 12},
        {"the fixed matrix for a player before 8", {-270, false, 9, 0, 0.05, false}, 13},
        {"sub-pixel scale of embedded fonts", {-240, true, 13, 2, 0.1, true}, 12},
        {"sub-pixel scale before version 13", {-240, true, 12, 2, 0.1, true}, 24},
        {"a huge scale saturates", {std::numeric_limits<int32_t>::min(), false, 9, 0, 1e9, true},
         std::numeric_limits<int32_t>::max()},
        {"a huge fixed scale saturates", {-2000000000, false, 7, 0, 1e9, true}, std::numeric_limits<int32_t>::max()},
        {"a NaN scale is no size", {-240, false, 9, 0, std::nan(""), true}, 1},
    };
    // Compared exactly, since the expected sizes are whole pixels; a result left with a fraction
    // would fail.
    for (const Case& c : cases) EXPECT_EQ(devicePixelSize(c.input), c.expected) << c.what;
}

// A cached font is keyed by name, style and size together, and both adding and finding make an
// entry the most recent. The order of the calls below therefore decides which entry is dropped.
TEST_F(DeviceTextTest, TheRecentFontsKeepTheFourLastUsed) {
    RecentDeviceFonts recent;
    fonts::FontFace* faces[5];
    const char* names[5] = {"Verdana", "Arial", "Georgia", "Courier", "Helvetica"};
    for (int i = 0; i < 5; ++i) faces[i] = fonts_->fontForFamily(names[i], 0);
    // Fills the four places, leaving Verdana the oldest. Without the lookup that follows, Verdana
    // and not Arial would be dropped by the fifth font.
    for (int i = 0; i < 4; ++i) recent.addCachedFont(faces[i], names[i], 0, 12);
    EXPECT_EQ(recent.findCachedFont("Verdana", 0, 12), faces[0]);  // now the most recent
    // A different size, and on the next line a different style, must miss although the name is
    // cached.
    EXPECT_EQ(recent.findCachedFont("Verdana", 0, 13), nullptr);
    EXPECT_EQ(recent.findCachedFont("Verdana", 2, 12), nullptr);
    recent.addCachedFont(faces[4], names[4], 0, 12);  // drops Arial, the least recent
    EXPECT_EQ(recent.findCachedFont("Arial", 0, 12), nullptr);
    // These lookups reorder the entries but drop none, so the four faces can be checked in any
    // order.
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(recent.findCachedFont(names[i], 0, 12), faces[i]) << names[i];
    // A lookup through the cache answers the cached face without asking the provider again.
    EXPECT_EQ(fonts_->findOrCreateFont(&recent, "Georgia", 12, 0), faces[2]);
}

// Existence depends on the bytes being valid UTF-8, not on an installed family. 0xFF occurs
// nowhere in UTF-8, and the last name stops after two bytes of a three-byte sequence.
TEST_F(DeviceTextTest, EveryUtf8NameExistsAndOtherBytesDoNot) {
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"Verdana", true},
        {"No Such Family", true},  // through the system font
        {"\xE3\x83\x92\xE3\x83\xA9", true},
        {"Bad\xFF", false},
        {"Cut \xE3\x83", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fonts_->fontExists(c.name), c.exists) << c.name;
}

TEST(DeviceFontFamilies, AreTheFirstFamilyOfEachFontFcListSees) {
    std::vector<std::string> listed;
    const std::function<void(std::string_view)> collect = [&](std::string_view name) { listed.emplace_back(name); };
    // The names are copied into strings by the callback, so the list does not depend on how long
    // the views stay valid.
    enumerateDeviceFonts(collect);
    // Other tests of this program may have added folders of their own fonts: those families come on top.
    const std::string expected = commandOutput("FONTCONFIG_FILE='" + projectFontConfig().string() +
                                               "' fc-list -f '%{family[0]}\\n' | LC_ALL=C sort -u");
    std::size_t start = 0;
    while (start < expected.size()) {
        // commandOutput dropped the final newline, so the search for the last family's end finds
        // nothing and is limited to the string's size.
        const std::size_t end = std::min(expected.find('\n', start), expected.size());
        const std::string family = expected.substr(start, end - start);
        // Checks one direction only, that fc-list's families are all present. The binary search
        // relies on the list being sorted, which is checked after the loop.
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), family)) << family;
        start = end + 1;
    }
    // Looks for a neighbour pair where the first is greater than or equal to the second. Finding
    // none means strictly ascending order, so duplicates fail as well as disorder.
    EXPECT_TRUE(std::adjacent_find(listed.begin(), listed.end(), std::greater_equal<>()) == listed.end());
    // If fc-list printed nothing, the loop above would check nothing and pass; this keeps an empty
    // result from going unnoticed.
    EXPECT_GT(listed.size(), 10u);
}

// Each query is checked twice: by the candidate name that gave the font, and by the file behind
// the face. The name is the one before fontconfig substitutes, so Verdana stays "Verdana" while
// its file is that of DejaVu Sans. With "No Such Font,Verdana" the first name already yields the
// system font, so the second is not reached. The two old-content cases share the same name bytes
// and differ just in the Shift-JIS bit.
TEST_F(DeviceTextTest, NameListsResolveAsFcMatchChoosesUnderTheProjectsFonts) {
    struct Case {
        const char* what;
        DeviceFontQuery query;
        const char* name;       // the candidate that gave the font
        const char* fcPattern;  // what fc-match is asked for the same font
    } cases[] = {
        {"a generic name", {"_serif", 0, 12, 10, 0}, "Times New Roman", "Liberation Serif"},
        {"the game's font", {"Verdana", 0, 12, 10, 0}, "Verdana", "DejaVu Sans"},
        {"a bold face", {"Verdana", DeviceFontStyleBits::kBold, 12, 10, 0}, "Verdana", "DejaVu Sans:bold"},
        {"an unknown first name is the system font", {"No Such Font,Verdana", 0, 12, 10, 0}, "No Such Font",
         "Liberation Sans"},
        {"old Shift-JIS content", {"\x82\x6C\x82\x72", DeviceFontStyleBits::kShiftJis, 12, 5, 0},
         "Hiragino Kaku Gothic ProN", "Noto Sans CJK JP"},
        {"old code-page content", {"\x82\x6C\x82\x72", 0, 12, 5, 0}, "Times New Roman", "Liberation Serif"},
        {"Korean fields without a name", {"", 0, 12, 9, 3}, "AppleGothic", "Liberation Sans"},
        {"Japanese mincho in Shift-JIS", {"\x82\x6C\x82\x72\x96\xBE\x92\xA9", 0, 12, 9, 2},
         "Hiragino Kaku Gothic ProN", "Noto Sans CJK JP"},
        {"simplified Chinese", {",", 0, 12, 9, 4}, "Heiti SC", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        // A new cache for each case, so that no answer can come from a font an earlier case
        // resolved.
        RecentDeviceFonts recent;
        const ResolvedDeviceFont resolved = fonts_->resolveFont(c.query, &recent);
        ASSERT_NE(resolved.face, nullptr) << c.what;
        EXPECT_EQ(resolved.name, c.name) << c.what;
        EXPECT_EQ(fileOf(resolved.face), fcMatchFile(c.fcPattern)) << c.what;
    }
    // A name that is not UTF-8 gives no font of its own.
    EXPECT_EQ(fonts_->fontForFamily("\xFF\xFE", 0), nullptr);
}

// One glyph of a reference drawing: its face file, face index, glyph id and whole-pixel origin.
struct ReferenceGlyph {
    std::string file;
    uint32_t faceIndex;
    uint32_t glyph;
    // Pixels from the start of the run: the whole pixel where the current face began plus the
    // advances since, so it can carry a fraction.
    double x;
};

// The run's positions from FreeType's unscaled advances, by the device text rules: a new face
// starts at the whole pixel at or before the pen, and white space ends on a whole pixel.
std::vector<ReferenceGlyph> referenceGlyphs(const std::u32string& text, const std::vector<std::string>& files,
                                            const std::vector<uint32_t>& faceIndices, double size) {
    // Needs one file and one face index per character. pen is where the current stretch of one
    // face starts and width is what has been advanced since, so a glyph lies at pen + width.
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    std::vector<ReferenceGlyph> glyphs;
    double pen = 0, width = 0;
    std::string previous;
    for (std::size_t i = 0; i < text.size(); ++i) {
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library, files[i].c_str(), faceIndices[i], &face), 0);
        const FT_UInt glyph = FT_Get_Char_Index(face, text[i]);
        EXPECT_NE(glyph, 0u) << static_cast<uint32_t>(text[i]);
        EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
        // With FT_LOAD_NO_SCALE the advance is in font units, free of hinting and rounding. An
        // advance of 1024 units in an em of 2048 at size 17 is 8.5 pixels.
        double advance = face->glyph->advance.x * size / face->units_per_EM;
        // On a change of face the sum is cut to a whole pixel: a stretch from 0 that is 28.7 wide
        // makes the next one start at 28. The first character also comes through here, as previous
        // is still empty, and starts at 0.
        if (files[i] != previous) {
            pen = std::trunc(pen + width);
            width = 0;
            previous = files[i];
        }
        // Stored before the advance is added, so a glyph's own width affects just the glyphs after
        // it.
        glyphs.push_back({files[i], faceIndices[i], glyph, pen + width});
        // The space's advance is rounded first, then its end is raised to a whole pixel. With
        // width 8.5 and an advance of 4.3 that is ceil(8.5 + 4) = 13, so the space becomes 4.5
        // wide.
        if (text[i] == U' ') advance = std::ceil(width + std::round(advance)) - width;
        width += advance;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyphs;
}

constexpr int kCanvasWidth = 220;
constexpr int kCanvasHeight = 40;
// The horizontal origin has a fraction on purpose of the comparison: both drawings receive the
// same 3.25 and must place their glyphs alike. The baseline is a whole pixel.
constexpr double kOriginX = 3.25;
constexpr double kBaseline = 28;

// cairo drawing the glyphs unhinted in grey, at the same origin, each face in turn.
cairo_surface_t* cairoDrawing(const std::vector<ReferenceGlyph>& glyphs, double size, uint32_t rgb) {
    // The surface starts transparent, like the pixel buffer it is compared with. The caller owns
    // the returned surface and must destroy it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting would move outlines and advances to the pixel grid, and sub-pixel antialiasing would
    // colour the edges; either would make the result differ from plain grey coverage.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    // cairo does not take over an FT_Face it is given, so the faces are collected here and closed
    // after the drawing is done.
    std::vector<FT_Face> opened;
    for (const ReferenceGlyph& glyph : glyphs) {
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library, glyph.file.c_str(), glyph.faceIndex, &face), 0);
        opened.push_back(face);
        cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(cr, fontFace);
        cairo_set_font_size(cr, size);
        // cairo takes absolute glyph positions, so the reference's own x is used and cairo's
        // advances play no part.
        const cairo_glyph_t shown{glyph.glyph, kOriginX + glyph.x, kBaseline};
        cairo_show_glyphs(cr, &shown, 1);
        // Makes the context let go of the font face before our own reference is dropped.
        cairo_set_font_face(cr, nullptr);
        cairo_font_face_destroy(fontFace);
    }
    // The surface holds its own reference and outlives the context.
    cairo_destroy(cr);
    cairo_font_options_destroy(options);
    cairo_surface_flush(surface);
    // The faces must outlive cairo's use of them: its font cache is reset first.
    cairo_debug_reset_static_data();
    for (FT_Face face : opened) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return surface;
}

// ImageMagick's PSNR of two PNG files (dB; "inf" for equal images reads as a large number).
double imageMagickPsnr(const std::string& a, const std::string& b) {
    // compare writes the metric to standard error, hence the redirection; "null:" discards the
    // difference image it would otherwise write.
    const std::string out = commandOutput("compare -metric PSNR '" + a + "' '" + b + "' null: 2>&1");
    if (out.rfind("inf", 0) == 0) return 1000;
    // Reads the leading number and ignores what follows. An error message has no leading number
    // and reads as 0, so a missing or failing tool fails the test instead of passing it.
    return std::atof(out.c_str());
}

struct PixelCase {
    const char* what;
    std::u16string text;
    double size;
    // The number of stretches of one face the run must split into: a single Chinese character
    // between Latin words makes three.
    std::size_t batches;
};

TEST_F(DeviceTextTest, RunsDrawLikeCairoWithTheSameFacesSizesAndOrigin) {
    const PixelCase cases[] = {
        {"Latin", u"Hamburg quay, AVo", 17, 1},
        {"Latin with one Chinese character", u"Tea \u8336 time", 16, 3},
        {"spaces after fractional advances", u"f i l m  a b", 13, 1},
    };
    auto rasterizer = DeviceGlyphRasterizer::create(*provider_);
    ASSERT_TRUE(rasterizer);
    // The process id keeps test processes running at the same time from overwriting each other's
    // images.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("device_text_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    constexpr uint32_t kColor = 0x204080;
    int index = 0;
    for (const PixelCase& c : cases) {
        fonts::FontFace* verdana = fonts_->fontForFamily("Verdana", 0);
        ASSERT_NE(verdana, nullptr);
        // The locale steers which font fills in for characters Verdana lacks; zh-Hant is why the
        // Chinese character is later expected from the TC face.
        DeviceTextRun run(*fonts_, verdana, c.size, 0, deviceFallbackLocale("zh-Hant"));
        std::vector<double> positions;
        // The positions hold one entry per character and a last one for the end of the run. The
        // returned width is that end cut to a whole number.
        const int32_t width = run.layout(c.text.data(), static_cast<int32_t>(c.text.size()), &positions);
        ASSERT_EQ(run.batches().size(), c.batches) << c.what;
        EXPECT_EQ(width, static_cast<int32_t>(positions.back())) << c.what;

        // Widens each UTF-16 unit by itself, which is right as long as the cases hold no surrogate
        // pairs.
        std::u32string text(c.text.begin(), c.text.end());
        std::vector<std::string> files;
        std::vector<uint32_t> faceIndices;
        // Spreads each batch's face over its glyphs, giving the per-character lists
        // referenceGlyphs needs. The reference thus uses the faces the run chose, and checks the
        // positions independently. The size check after the loop requires one glyph per character.
        for (const DeviceGlyphBatch& batch : run.batches()) {
            const auto match = provider_->platformFontOf(batch.face);
            ASSERT_TRUE(match) << c.what;
            for (uint32_t k = 0; k < batch.glyphCount; ++k) {
                files.push_back(match->path);
                faceIndices.push_back(match->faceIndex);
            }
        }
        ASSERT_EQ(files.size(), text.size());
        const std::vector<ReferenceGlyph> reference = referenceGlyphs(text, files, faceIndices, c.size);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            EXPECT_NEAR(positions[i], reference[i].x, 1e-6) << c.what << " glyph " << i;
            if (text[i] == U' ' && i + 1 < text.size()) {
                // Measured from the first batch's start: whatever follows a space must begin on a
                // whole pixel.
                const double next = positions[i + 1] - run.batches()[0].start;
                EXPECT_EQ(next, std::floor(next)) << c.what << " after the space " << i;
            }
        }
        if (c.batches == 3) {
            // Index 4 is the Chinese character, after "Tea" and a space.
            EXPECT_EQ(files[4], fcMatchFile("Noto Sans CJK TC")) << c.what;
            // The end of the run is the last glyph's reference position plus its advance, taken as
            // the difference of the last two positions.
            EXPECT_EQ(width, static_cast<int32_t>(std::trunc(reference.back().x + (positions.back() - positions[c.text.size() - 1]))));
        }

        std::vector<uint32_t> pixels(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
        DeviceTextSurface surface{pixels.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth, 0, 0, {}};
        // The rasterizer takes the colour with an opaque alpha byte, whereas cairoDrawing takes
        // the bare RGB.
        rasterizer->drawRun(run, surface, kOriginX, kBaseline, 0xFF000000 | kColor);
        // This surface wraps the pixel buffer without copying it, so it must be destroyed before
        // the vector goes; the stride is in bytes, four per pixel.
        cairo_surface_t* ours = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                     CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight,
                                                                     kCanvasWidth * 4);
        cairo_surface_t* theirs = cairoDrawing(reference, c.size, kColor);
        const std::string oursFile = (folder / ("ours" + std::to_string(index) + ".png")).string();
        const std::string theirsFile = (folder / ("cairo" + std::to_string(index) + ".png")).string();
        ASSERT_EQ(cairo_surface_write_to_png(ours, oursFile.c_str()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_write_to_png(theirs, theirsFile.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
        // 30 dB is a root mean square error of about 3.2 % of full scale, or 8 of 255, which
        // leaves room for two rasterizers' differing edges.
        EXPECT_GE(imageMagickPsnr(oursFile, theirsFile), 30) << c.what;
        ++index;
    }
    std::filesystem::remove_all(folder);
}

// A glyph's coverage as FreeType renders it straight from the file, unhinted: slanted by 410/2048
// and then widened by 3 % of the em across and 2 % up when asked, then turned by a rotation code
// (1 turns the glyph's right side up, 2 upside down, 3 its right side down).
struct CoverageImage {
    // left runs from the pen to the first column and top goes up from the baseline to the first
    // row, as FreeType gives them. The coverage rows are packed without padding.
    int32_t left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};
CoverageImage freetypeCoverage(const std::string& file, uint32_t faceIndex, uint32_t glyph, double size, bool slant,
                               bool embolden, int turns = 0) {
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(library, file.c_str(), faceIndex, &face), 0);
    // FreeType sizes are in 64ths of a point, and at 72 dpi a point is a pixel: size 24 is passed
    // as 1536.
    EXPECT_EQ(FT_Set_Char_Size(face, 0, std::lround(size * 64), 72, 72), 0);
    // Without embedded bitmaps the glyph is loaded as an outline, which the steps below need to
    // transform.
    EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    if (slant) {
        // In 16.16 fixed point the shear is 13120, about 0.2: a point 10 pixels above the baseline
        // moves 2 pixels to the right, and the baseline stays put.
        const FT_Matrix shear{0x10000, 410 * 0x10000 / 2048, 0, 0x10000};
        FT_Outline_Transform(&face->glyph->outline, &shear);
    }
    if (embolden) {
        // Converts font units to 64ths of a pixel. The percentage is taken in whole font units
        // first and the result then truncated: an em of 1000 at size 24 gives 30 * 1.536 = 46.08,
        // so 46 across, and 20 * 1.536 = 30.72, so 30 up.
        const double unitPixels = size * 64 / face->units_per_EM;
        FT_Outline_EmboldenXY(&face->glyph->outline, static_cast<FT_Pos>(3 * face->units_per_EM / 100 * unitPixels),
                              static_cast<FT_Pos>(2 * face->units_per_EM / 100 * unitPixels));
    }
    // Quarter turns about the origin, y up: {xx, xy, yx, yy} by rotation code.
    constexpr FT_Fixed kTurns[4][4] = {{0x10000, 0, 0, 0x10000}, {0, -0x10000, 0x10000, 0},
                                       {-0x10000, 0, 0, -0x10000}, {0, 0x10000, -0x10000, 0}};
    // turns indexes the table directly and must be 0 to 3. The turn comes last, so that slant and
    // widening follow the glyph's own axes. Code 1 maps (x, y) to (-y, x), which sends a point on
    // the right to the top.
    const FT_Matrix turn{kTurns[turns][0], kTurns[turns][1], kTurns[turns][2], kTurns[turns][3]};
    FT_Outline_Transform(&face->glyph->outline, &turn);
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    CoverageImage image{face->glyph->bitmap_left, face->glyph->bitmap_top, static_cast<int32_t>(bitmap.width),
                        static_cast<int32_t>(bitmap.rows), {}};
    for (int32_t row = 0; row < image.rows; ++row) {
        // FreeType may pad its rows, so the source steps by the pitch while just width bytes are
        // copied.
        const uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        image.coverage.insert(image.coverage.end(), from, from + image.width);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return image;
}

// How a square of pixels drawn in opaque black on nothing (each pixel's alpha the coverage there)
// meets a glyph image whose origin lies at the whole pixel (penX, penY): the pixels off by more than
// the tolerance, and the pixels inked.
struct CoverageComparison {
    int32_t mismatches = 0, inked = 0;
};
CoverageComparison compareCoverage(const std::vector<uint32_t>& pixels, int32_t side, const CoverageImage& expected,
                                   int32_t penX, int32_t penY, int tolerance) {
    CoverageComparison result;
    // Surface rows grow downwards but top counts upwards, hence the subtraction: a pen at 34 and a
    // top of 17 put the first row at 17.
    const int32_t x0 = penX + expected.left, y0 = penY - expected.top;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const int32_t u = x - x0, v = y - y0;
            // Outside the glyph's image nothing is expected, so stray ink anywhere in the square
            // counts as a mismatch too.
            const int want = u >= 0 && v >= 0 && u < expected.width && v < expected.rows
                                 ? expected.coverage[static_cast<std::size_t>(v * expected.width + u)]
                                 : 0;
            const int got = static_cast<int>(pixels[static_cast<std::size_t>(y * side + x)] >> 24);
            if (std::abs(got - want) > tolerance) ++result.mismatches;
            if (got != 0) ++result.inked;
        }
    }
    return result;
}

TEST_F(DeviceTextTest, AClipRegionCutsDrawingAtItsEdgesAndGivesTheOldClipBack) {
    auto rasterizer = DeviceGlyphRasterizer::create(*provider_);
    ASSERT_TRUE(rasterizer);
    fonts::FontFace* verdana = fonts_->fontForFamily("Verdana", 0);
    ASSERT_NE(verdana, nullptr);
    DeviceTextRun run(*fonts_, verdana, 17, 0, deviceFallbackLocale("en"));
    const std::u16string text = u"Hamburg quay, AVo";
    (void)run.layout(text.data(), static_cast<int32_t>(text.size()));
    // The surface covers the field's pixels from (10, 5).
    constexpr int32_t kLeft = 10, kTop = 5;
    // Draws on a fresh transparent surface each time and returns its pixels, so a clipped drawing
    // can be compared with the unclipped one pixel by pixel.
    const auto draw = [&](const std::function<void(DeviceTextSurface&)>& clipAndDraw) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
        DeviceTextSurface surface{pixels.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth, kLeft, kTop, {}};
        clipAndDraw(surface);
        EXPECT_EQ(surface.clip, DeviceSurfaceClip{});  // every guard gave its clip back
        return pixels;
    };
    // The origin is in the field's pixels: (13, 33) less the surface's corner (10, 5) is (3, 28)
    // on the surface.
    const auto drawRun = [&](DeviceTextSurface& surface) { rasterizer->drawRun(run, surface, 13, 33, 0xFF204080); };
    const std::vector<uint32_t> whole = draw(drawRun);
    struct Case {
        const char* what;
        std::vector<SurfaceRect> rects;  // nested guards, outermost first; an empty list clips to the surface
        SurfaceRect shown;               // what stays drawn, in the surface's pixels
    };
    // Guards take field pixels and the expected rectangle is in surface pixels: {30, 15, 60, 12}
    // less (10, 5) is {20, 10, 60, 12}. Nested, x from 30 to 90 meets 50 to 150 in 50 to 90, which
    // is 40 wide from surface column 40.
    const Case cases[] = {
        {"a rectangle cutting through glyphs", {{30, 15, 60, 12}}, {20, 10, 60, 12}},
        {"a rectangle past the surface's edges", {{-100, -100, 1000, 120}}, {0, 0, kCanvasWidth, 15}},
        {"nested rectangles meet", {{30, 15, 60, 12}, {50, 0, 100, 100}}, {40, 10, 40, 12}},
        {"a rectangle of negative width", {{50, 10, -5, 20}}, {0, 0, 0, 0}},
        {"no rectangle", {}, {0, 0, kCanvasWidth, kCanvasHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> clipped = draw([&](DeviceTextSurface& surface) {
            if (c.rects.empty()) {
                // The region must be a named local, though nothing reads it: it holds the clip
                // until the scope ends, and a temporary would give it back before the drawing.
                const DeviceClipRegion region = DeviceClipRegion::create(surface, nullptr);
                return drawRun(surface);
            }
            // Recursion keeps each guard alive in its own frame while the inner ones are made and
            // the run is drawn. They then end innermost first, each restoring the clip it found.
            std::function<void(std::size_t)> nest = [&](std::size_t depth) {
                if (depth == c.rects.size()) return drawRun(surface);
                const DeviceClipRegion region = DeviceClipRegion::create(surface, &c.rects[depth]);
                nest(depth + 1);
            };
            nest(0);
        });
        bool cutInk = false;
        for (int32_t y = 0; y < kCanvasHeight; ++y) {
            for (int32_t x = 0; x < kCanvasWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kCanvasWidth + x;
                const bool inside = x >= c.shown.left && x < c.shown.left + c.shown.width && y >= c.shown.top &&
                                    y < c.shown.top + c.shown.height;
                // Exact equality: clipping may remove pixels but must not change the ones it
                // leaves, even where the edge cuts through a glyph.
                ASSERT_EQ(clipped[i], inside ? whole[i] : 0u) << x << "," << y;
                cutInk = cutInk || (!inside && whole[i] != 0);
            }
        }
        // A clip smaller than the canvas must really have removed ink, otherwise the case would
        // prove nothing. With the whole canvas shown no pixel is outside, so the flag stays false.
        EXPECT_EQ(cutInk, c.shown.width < kCanvasWidth || c.shown.height < kCanvasHeight);
    }
}

TEST_F(DeviceTextTest, AStyleTheFamilyLacksIsEmboldenedAndSlantedFromThePlainOutline) {
    struct Case {
        const char* what;
        const char* family;
        // Bit 1 asks for italic and bit 2 for bold, so 3 is both.
        int styleCode;
        const char* fcPattern;  // the file the face must come from
        bool bold, italic;      // synthetic steps expected
    } cases[] = {
        {"bold without a bold face", "DejaVu Math TeX Gyre", 2, "DejaVu Math TeX Gyre", true, false},
        {"italic without an italic face", "DejaVu Math TeX Gyre", 1, "DejaVu Math TeX Gyre", false, true},
        {"bold italic without either", "DejaVu Math TeX Gyre", 3, "DejaVu Math TeX Gyre", true, true},
        {"a real bold face", "Verdana", 2, "DejaVu Sans:bold", false, false},
        {"a real oblique face", "Verdana", 1, "DejaVu Sans:oblique", false, false},
    };
    auto rasterizer = DeviceGlyphRasterizer::create(*provider_);
    ASSERT_TRUE(rasterizer);
    constexpr double kSize = 24;
    constexpr int32_t kSide = 48;
    constexpr double kPenX = 8, kPenY = 34;
    for (const Case& c : cases) {
        fonts::FontFace* face = fonts_->fontForFamily(c.family, c.styleCode);
        ASSERT_NE(face, nullptr) << c.what;
        // A real bold or oblique face must not carry the synthetic flags, or the style would be
        // applied on top of itself.
        EXPECT_EQ(face->syntheticBold, c.bold) << c.what;
        EXPECT_EQ(face->syntheticItalic, c.italic) << c.what;
        const auto match = provider_->platformFontOf(face);
        ASSERT_TRUE(match) << c.what;
        EXPECT_EQ(match->path, fcMatchFile(c.fcPattern)) << c.what;

        // The run is told the style asked for, even when the face has it for real. For those faces
        // the expected image below is the file's plain outline, so drawing must add nothing.
        DeviceTextRun run(*fonts_, face, kSize, 0, nullptr, (c.styleCode & 2) != 0, (c.styleCode & 1) != 0);
        (void)run.layout(u"R", 1);
        ASSERT_EQ(run.glyphs().size(), 1u) << c.what;
        // Emboldening widens each advance by 3 % of the em over the family's plain face; slanting
        // keeps it.
        if (c.bold || c.italic) {
            // Two letters give the first one's advance as a difference of positions. This layout
            // replaces the run's glyphs, so the single letter is laid out again before drawing.
            std::vector<double> styled, upright;
            (void)run.layout(u"RR", 2, &styled);
            DeviceTextRun plainRun(*fonts_, fonts_->fontForFamily(c.family, 0), kSize, 0, nullptr, false, false);
            (void)plainRun.layout(u"RR", 2, &upright);
            // At size 24 the bold addition is 0.03 * 24 = 0.72 pixels; for italic alone the
            // advances must agree.
            EXPECT_NEAR((styled[1] - styled[0]) - (upright[1] - upright[0]), c.bold ? 0.03 * kSize : 0.0, 0.01)
                << c.what;
        }
        (void)run.layout(u"R", 1);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide, 0);
        DeviceTextSurface surface{pixels.data(), kSide, kSide, kSide, 0, 0, {}};
        rasterizer->drawRun(run, surface, kPenX, kPenY, 0xFF000000);

        const uint32_t glyph = run.glyphs()[0].id;
        const CoverageImage expected =
            freetypeCoverage(match->path, match->faceIndex, glyph, kSize, c.italic, c.bold);
        const CoverageImage plain = freetypeCoverage(match->path, match->faceIndex, glyph, kSize, false, false);
        if (c.bold || c.italic) {
            // Shows that the style changes the image at all, so that matching the styled reference
            // means something.
            EXPECT_NE(expected.coverage, plain.coverage) << c.what;
        }
        // The pen is on whole pixels, so the two images line up without rounding, and a difference
        // of 1 in 255 per pixel is allowed.
        const CoverageComparison compared = compareCoverage(pixels, kSide, expected, static_cast<int32_t>(kPenX),
                                                            static_cast<int32_t>(kPenY), 1);
        EXPECT_EQ(compared.mismatches, 0) << c.what;
    }
}

// A glyph of a composed line turned a quarter at a time (with its line) is drawn as FreeType renders
// its outline turned the same way about the pen, synthetic styles included.
TEST_F(DeviceTextTest, TurnedGlyphsAreTheTurnedOutlinesCoverage) {
    struct Case {
        const char* what;
        const char* family;
        int styleCode;
        bool bold, italic;  // synthetic steps of the face
    } cases[] = {
        {"a plain face", "Liberation Serif", 0, false, false},
        {"synthetic bold italic", "DejaVu Math TeX Gyre", 3, true, true},
    };
    auto rasterizer = DeviceGlyphRasterizer::create(*provider_);
    ASSERT_TRUE(rasterizer);
    constexpr double kSize = 21;
    constexpr int32_t kSide = 64;
    // The pen rounds to the whole pixel (32, 32).
    constexpr double kPen = 31.7;
    for (const Case& c : cases) {
        fonts::FontFace* face = fonts_->fontForFamily(c.family, c.styleCode);
        ASSERT_NE(face, nullptr) << c.what;
        // Fatal here, since the expected images are built from these flags and would be the wrong
        // ones if the face differed.
        ASSERT_EQ(face->syntheticBold, c.bold) << c.what;
        ASSERT_EQ(face->syntheticItalic, c.italic) << c.what;
        const auto match = provider_->platformFontOf(face);
        ASSERT_TRUE(match) << c.what;
        // The run serves to find the glyph id; the drawing below bypasses it and places the glyph
        // directly.
        DeviceTextRun run(*fonts_, face, kSize, 0, nullptr, c.bold, c.italic);
        (void)run.layout(u"R", 1);
        ASSERT_EQ(run.glyphs().size(), 1u) << c.what;
        const uint16_t glyph = run.glyphs()[0].id;
        for (uint8_t turns = 0; turns < 4; ++turns) {
            std::vector<uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide, 0);
            DeviceTextSurface surface{pixels.data(), kSide, kSide, kSide, 0, 0, {}};
            const PlacedDeviceGlyph placed{glyph, kPen, kPen, turns};
            // No style is passed along, so the slant and widening have to come from the face's own
            // synthetic flags.
            rasterizer->drawGlyphs(face, kSize, &placed, 1, surface, 0xFF000000);
            const CoverageImage expected =
                freetypeCoverage(match->path, match->faceIndex, glyph, kSize, c.italic, c.bold, turns);
            // An empty reference would match an empty drawing, so it ends the test at once.
            ASSERT_FALSE(expected.coverage.empty()) << c.what;
            // FreeType's accumulation of a cell's area is not quite the same for an outline turned a
            // quarter: a few pixels of the turned outline differ by up to 3 of 255.
            const CoverageComparison compared = compareCoverage(pixels, kSide, expected, 32, 32, 3);
            EXPECT_GT(compared.inked, 20) << c.what << ", turns " << int(turns);
            EXPECT_EQ(compared.mismatches, 0) << c.what << ", turns " << int(turns);
        }
    }
}

}  // namespace
}  // namespace lumio::text
