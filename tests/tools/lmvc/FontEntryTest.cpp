// Font entries from DejaVu fonts: glyph points equal FreeType's outline within a twip, and codes,
// advances, bounds and kerning are FreeType's, scaled to the em square of the font form.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <sstream>

#include "tests/tools/lmvc/ComposeFailure.h"
#include "tests/tools/lmvc/LmvcCommand.h"
#include "tools/lmvc/dump/MovieDumper.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc::testing {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Pt {
  double x, y;
};

// FreeType's outline of a glyph as the points of its move, line and conic steps, scaled, y down.
struct Collector {
  double scale;
  std::vector<Pt> points;
  // FreeType's y axis points up and the dump's points down, so y changes sign here.
  void add(const FT_Vector* v) { points.push_back({v->x * scale, -v->y * scale}); }
};

// Loading without scaling keeps the outline in font units, so `scale` alone takes it to the em
// square. The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
// a failed load shows up as a test failure and the function still returns.
std::vector<Pt> freetypePoints(FT_Face face, char code, double scale) {
  EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
  Collector collector{scale, {}};
  // Zeroed shift and delta make FreeType pass the points on unchanged. The callbacks are C
  // function pointers, so the lambdas capture nothing and reach the collector through the user
  // pointer.
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* c) { static_cast<Collector*>(c)->add(to); return 0; };
  funcs.line_to = [](const FT_Vector* to, void* c) { static_cast<Collector*>(c)->add(to); return 0; };
  funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* c) {
    static_cast<Collector*>(c)->add(control);
    static_cast<Collector*>(c)->add(to);
    return 0;
  };
  // TrueType outlines have only lines and conics. The nonzero return stops the decomposition, so a
  // cubic step fails the check below instead of being dropped.
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
  EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, &collector), 0);
  return collector.points;
}

// The points of a dumped glyph's records: M is absolute, L and Q are deltas from the pen.
std::vector<Pt> dumpedPoints(const std::string& records) {
  std::vector<Pt> points;
  std::istringstream in(records);
  std::string word;
  double x = 0, y = 0;
  while (in >> word) {
    const char kind = word[0];
    // Skips the words that move no pen, such as fill1=1 and end.
    if (kind != 'M' && kind != 'L' && kind != 'Q') continue;
    std::vector<double> values;
    std::istringstream numbers(word.substr(1));
    std::string number;
    while (std::getline(numbers, number, ',')) values.push_back(std::stod(number));
    if (kind == 'M') {
      x = values[0];
      y = values[1];
      points.push_back({x, y});
    } else if (kind == 'L') {
      x += values[0];
      y += values[1];
      points.push_back({x, y});
    } else {
      // The control point is relative to the pen and the end point to the control point. From
      // M20,20 the record Q80,-80,80,80 gives the control point (100,-60) and the end point
      // (180,20).
      points.push_back({x + values[0], y + values[1]});
      x += values[0] + values[2];
      y += values[1] + values[3];
      points.push_back({x, y});
    }
  }
  return points;
}

// Gives the rest of the line after the first `start`, with its leading space, or an empty string
// if `start` is absent. For "codes:" in "codes: 65 86\n" it returns " 65 86". Without a closing
// newline the count is larger than the text and substr stops at the end.
std::string lineAfter(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at + start.size(), text.find('\n', at) - at - start.size());
}

// Each test opens its own FreeType library and face, which give the expected values, while dump()
// gives lmvc's values for the same font file. If SetUp fails, the test body is skipped but
// TearDown still runs.
class FontEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    ASSERT_EQ(FT_New_Face(library_, kFont, 0, &face_), 0);
  }
  void TearDown() override {
    // The face goes first: FT_Done_FreeType also destroys the faces its library still holds, so
    // the reverse order would use a dead handle.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // Takes a manifest through the whole chain in memory: compose, serialize, dump. The movie is not
  // compressed on the way.
  std::string dump(const std::string& manifest) {
    writeText(folder_ / "movie.json", manifest);
    std::ostringstream out;
    dumpMovie(serialize(composeManifestMovie({folder_ / "movie.json", {}, false}).movie), out);
    return out.str();
  }
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  ScratchFolder folder_{"fonts"};
};

TEST_F(FontEntry, GlyphPointsAreFreeTypesWithinATwip) {
  // Glyph i of the dump is compared with chars[i], so the string must be in the order of the
  // font's glyphs; it is kept in ascending code order.
  const std::string chars = "&AVgo";
  for (const int form : {2, 3}) {
    // Form 3 has an em square 20 times finer than form 2. For a font with 2048 units per em the
    // scale is 10 in form 3 and 0.5 in form 2.
    const double scale = (form == 3 ? 20480.0 : 1024.0) / face_->units_per_EM;
    const std::string text = dump(std::string(R"({"frames": [[{"font": {"id": 1, "form": )") + std::to_string(form) +
                                  R"(, "chars": ")" + chars + R"(", "file": ")" + kFont + R"("}}]]})");
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const std::size_t glyph = text.find("glyph " + std::to_string(i) + ":");
      ASSERT_NE(glyph, std::string::npos) << text;
      // The text is cut at the glyph's heading first, so that the first "records:" found is this
      // glyph's and not glyph 0's.
      const std::string records = lineAfter(text.substr(glyph), "records:");
      const std::vector<Pt> expected = freetypePoints(face_, chars[i], scale);
      const std::vector<Pt> actual = dumpedPoints(records);
      // Equal counts are required before the points are compared by index. FreeType ends each
      // contour with a step back to its start, so the dump needs that closing edge too.
      ASSERT_EQ(actual.size(), expected.size()) << chars[i];
      for (std::size_t k = 0; k < expected.size(); ++k) {
        // Dumped points are sums of whole-number deltas. If rounding errors added up along the
        // outline, later points would drift beyond this limit.
        EXPECT_LE(std::abs(actual[k].x - expected[k].x), 1.0) << chars[i] << " point " << k;
        EXPECT_LE(std::abs(actual[k].y - expected[k].y), 1.0) << chars[i] << " point " << k;
      }
    }
  }
}

TEST_F(FontEntry, CodesAdvancesBoundsAndKerningAreFreeTypes) {
  const std::string chars = "AVo";
  // The entry names no form, so this scale also checks that the default has the em square of form
  // 3.
  const double scale = 20480.0 / face_->units_per_EM;
  const std::string text = dump(std::string(R"({"frames": [[{"font": {"id": 1, "chars": ")") + chars + R"(", "file": ")" +
                                kFont + R"("}}]]})");
  EXPECT_NE(text.find("name=\"DejaVu Sans\" glyphs=3"), std::string::npos) << text;
  EXPECT_EQ(lineAfter(text, "codes:"), " 65 86 111");
  std::string advances;
  std::string bounds;
  for (const char c : chars) {
    ASSERT_EQ(FT_Load_Char(face_, static_cast<FT_ULong>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    advances += " " + std::to_string(std::lround(face_->glyph->metrics.horiAdvance * scale));
    FT_BBox box;
    // The control box encloses the off-curve points too, so it can be larger than the drawn curve.
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    // The order is xMin, xMax, yMin, yMax with y down, so the font's top becomes the smaller y. A
    // box from -10 to 1000 at scale 10 gives -10000,100.
    bounds += " [" + std::to_string(std::lround(box.xMin * scale)) + "," + std::to_string(std::lround(box.xMax * scale)) + "," +
              std::to_string(std::lround(-box.yMax * scale)) + "," + std::to_string(std::lround(-box.yMin * scale)) + "]";
  }
  EXPECT_EQ(lineAfter(text, "advances:"), advances);
  EXPECT_EQ(lineAfter(text, "bounds:"), bounds);
  std::string kerning;
  int pairs = 0;
  for (const char left : chars) {
    for (const char right : chars) {
      // Zeroed first, so a lookup that fails counts as a pair without kerning.
      FT_Vector kern{};
      FT_Get_Kerning(face_, FT_Get_Char_Index(face_, static_cast<FT_ULong>(left)), FT_Get_Char_Index(face_, static_cast<FT_ULong>(right)),
                     FT_KERNING_UNSCALED, &kern);
      const long adjustment = std::lround(kern.x * scale);
      // A pair whose adjustment rounds to 0 is expected to be absent from the dump and from its
      // count.
      if (adjustment == 0) continue;
      ++pairs;
      kerning += " " + std::to_string(int{left}) + "," + std::to_string(int{right}) + ":" + std::to_string(adjustment);
    }
  }
  // Without at least one pair, the kerning comparison below would only check an empty list.
  EXPECT_GT(pairs, 0);
  EXPECT_EQ(lineAfter(text, "kerning="), std::to_string(pairs) + kerning);
  // FreeType's descender is negative below the baseline, hence the changed sign. Leading is what
  // the line height leaves over: height 2400, ascender 1900 and descender -480 leave 20 font
  // units.
  EXPECT_EQ(lineAfter(text, "ascent="), std::to_string(std::lround(face_->ascender * scale)) + " descent=" +
                                            std::to_string(std::lround(-face_->descender * scale)) + " leading=" +
                                            std::to_string(std::lround((face_->height - face_->ascender + face_->descender) * scale)));
}

TEST_F(FontEntry, EmbeddedFormKeepsTheWholeFile) {
  const std::string text = dump(std::string(R"({"frames": [[{"font": {"id": 7, "form": 4, "bold": true, "file": ")") + kFont + R"("}}]]})");
  EXPECT_NE(text.find("91 DefineFont4"), std::string::npos);
  // The expected size is read from the installed font, so the test does not depend on which
  // release of it is present.
  EXPECT_NE(text.find("id=7 flags=0x5 name=\"DejaVu Sans\" data=" + std::to_string(std::filesystem::file_size(kFont)) + " bytes"),
            std::string::npos)
      << text;
}

TEST_F(FontEntry, BadFontsAreRefused) {
  // The first two cases name this file relative to the manifest's folder. The default form and
  // form 4 refuse it with different messages, so both paths are covered.
  writeText(folder_ / "fake.ttf", "not a font at all");
  struct Case {
    std::string entry;
    const char* message;
  };
  const Case cases[] = {
      {R"({"font": {"id": 1, "file": "fake.ttf"}})", "fake.ttf: not a font FreeType can read"},
      {R"({"font": {"id": 1, "form": 4, "file": "fake.ttf"}})", "is not an OpenType file"},
      {std::string(R"({"font": {"id": 1, "chars": "\u4e00", "file": ")") + kFont + "\"}}", "the font has no glyph for U+19968"},
      {std::string(R"({"font": {"id": 1, "form": 4, "chars": "a", "file": ")") + kFont + "\"}}", "frames[0][0].font.chars: the embedded form"},
  };
  for (const Case& c : cases) {
    const std::string message = composeFailure(folder_, R"({"frames": [[)" + c.entry + "]]}");
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace lmvc::testing

namespace lmvc::testing {
namespace {

// A packed zone value as the engine reads it: (m / 1024) x 2^(e - 16), sign in bit 15.
double zoneValue(const std::vector<std::uint8_t>& body, std::size_t at) {
  // Low byte first: bits 0 to 9 are m, bits 10 to 14 are e. There is no implied leading one as in
  // an IEEE half float, so 0.5 can be 0x4200: m = 512, e = 16, and 512 / 1024 x 2^0.
  const unsigned packed = body[at] | body[at + 1] << 8;
  const double value = std::ldexp((packed & 0x3FF) / 1024.0, static_cast<int>((packed >> 10) & 0x1F) - 16);
  return (packed & 0x8000) ? -value : value;
}

// Returns the first tag with this code, or null. The pointer refers into `movie`, which must
// outlive it.
const Tag* tagOf(const Movie& movie, TagCode code) {
  for (const Tag& tag : movie.tags) {
    if (tag.code == static_cast<std::uint16_t>(code)) return &tag;
  }
  return nullptr;
}

TEST_F(FontEntry, AlignmentZonesAreTheGlyphBoundsAndSettingsTheirRecord) {
  writeText(folder_ / "movie.json",
            std::string(R"({"frames": [[{"font": {"id": 1, "chars": "Ao", "zones": true, "csmHint": 2, "file": ")") + kFont +
                R"("}}, {"editText": {"id": 2, "bounds": [0, 100, 0, 20], "settings": {"gridFit": "subpixel",)"
                R"( "thickness": -50, "sharpness": 120}}}]]})");
  // Kept in a local variable because `zones` and `settings` point into its tags. The bodies are
  // checked byte by byte here, without the dumper.
  const Movie movie = composeManifestMovie({folder_ / "movie.json", {}, false}).movie;
  const Tag* zones = tagOf(movie, TagCode::DefineFontAlignZones);
  ASSERT_NE(zones, nullptr);
  const std::vector<std::uint8_t>& body = zones->body;
  // A two-byte id and the hint byte, then ten bytes a glyph: a count, four two-byte values and a
  // closing byte. The glyphs therefore start at 3 and 13.
  ASSERT_EQ(body.size(), 3u + 2 * 10);
  EXPECT_EQ(body[0] | body[1] << 8, 1);
  EXPECT_EQ(body[2], 2 << 6);
  const char chars[] = "Ao";
  for (std::size_t g = 0; g < 2; ++g) {
    // Positions (x, y), then sizes, in ems of the glyph's bounds (y up), within the packing's
    // precision and the em square's twentieths.
    ASSERT_EQ(FT_Load_Char(face_, static_cast<FT_ULong>(chars[g]), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    const double em = face_->units_per_EM;
    const std::size_t at = 3 + 10 * g;
    EXPECT_EQ(body[at], 2);
    EXPECT_NEAR(zoneValue(body, at + 1), box.xMin / em, 2e-3) << chars[g];
    EXPECT_NEAR(zoneValue(body, at + 3), box.yMin / em, 2e-3) << chars[g];
    EXPECT_NEAR(zoneValue(body, at + 5), (box.xMax - box.xMin) / em, 2e-3) << chars[g];
    EXPECT_NEAR(zoneValue(body, at + 7), (box.yMax - box.yMin) / em, 2e-3) << chars[g];
    EXPECT_EQ(body[at + 9], 3);
  }
  const Tag* settings = tagOf(movie, TagCode::CSMTextSettings);
  ASSERT_NE(settings, nullptr);
  // The two numbers are little-endian 32-bit floats: -50 is 0xC2480000 and 120 is 0x42F00000.
  const std::vector<std::uint8_t> expected = {2, 0, 1 << 6 | 2 << 3, 0, 0, 0x48, 0xC2, 0, 0, 0xF0, 0x42, 0};
  EXPECT_EQ(settings->body, expected);
}

}  // namespace
}  // namespace lmvc::testing
