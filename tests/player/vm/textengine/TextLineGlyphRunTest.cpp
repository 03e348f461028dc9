// A text line draws its glyphs through one glyph-run fill, each glyph's image composited straight
// into the target, not into a bitmap of the line: device glyphs charge nothing to the heap, however
// often the line is drawn, moved or composed again, and hit tests still take the glyphs' outlines.
// Embedded glyphs take their images by the line's rendering switch: clear, the glyph scaler's, each
// equal to FreeType's unhinted image of the glyph at its quarter-pixel pen to a few levels; set, the
// anti-aliased renderer's (grid fitted), which draw other pixels.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"
#include "player/vm/PlayerToplevel.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineObject.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "text/classic/GlyphRunFillSource.h"
#include "text/classic/TextRenderSettings.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "render/software/RColor.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {
namespace {

class TextLineGlyphRunTest : public PlayerVmFixture {
protected:
    // A new object of the text engine's class, made by its script constructor with the arguments.
    static vexcore::ScriptObject* made(PlayerVmCore& core, const char* type, std::initializer_list<vexcore::Atom> arguments) {
        PlayerToplevel& top = *core.engineToplevel();
        vexcore::ClassClosure* closure =
            top.getClassByNameIn(top.domainEnv(), core.newStringLatin1((std::string("lumio.text.engine.") + type).c_str()));
        std::vector<vexcore::Atom> argv{closure->toAtom()};
        argv.insert(argv.end(), arguments);
        return vexcore::atomObject(closure->construct(static_cast<int32_t>(arguments.size()), argv.data()));
    }

    // block.name(line..., 400): createTextLine(previous, width) or recreateTextLine(line, previous, width).
    static vexcore::TextLineObject* composed(PlayerVmCore& core, vexcore::ScriptObject* block, const char* name,
                                    vexcore::TextLineObject* line) {
        vexcore::Toplevel& toplevel = *core.engineToplevel();
        const vexcore::Multiname method = toplevel.publicName(core.internStringLatin1(name));
        std::vector<vexcore::Atom> argv{block->toAtom()};
        if (line != nullptr) argv.push_back(line->toAtom());
        argv.push_back(vexcore::kNullObjectAtom);
        argv.push_back(core.doubleToAtom(400));
        const vexcore::Atom result = toplevel.callproperty(block->toAtom(), &method, static_cast<int32_t>(argv.size() - 1),
                                                           argv.data(), block->vtable());
        return dynamic_cast<vexcore::TextLineObject*>(vexcore::atomObject(result));
    }

    // The line drawn as the render walk asks for it (twips to pixels moved by x pixels), or for a hit
    // test: its fills by kind and the glyphs its glyph-run fill queued.
    struct Drawn {
        int32_t glyphRuns = 0, bitmaps = 0, solids = 0;
        std::size_t glyphs = 0;
    };
    static Drawn drawn(vexcore::TextLineObject& line, int32_t x, bool hitTest = false,
                       Rasterizer* rasterizer = nullptr, std::vector<const classic::GlyphRunFill*>* runs = nullptr,
                       DrawingData* kept = nullptr) {
        TextContentRequest request;
        request.rasterizer = rasterizer;
        request.matrix.form = MATRIX::kFloatForm;
        request.matrix.setValues(x, 40, 0.05, 0, 0, 0.05);
        request.hitTestOnly = hitTest;
        DrawingData own;
        DrawingData& out = kept != nullptr ? *kept : own;
        EXPECT_TRUE(line.buildTextEdges(request, out));
        Drawn found;
        for (RColor* fill = out.fillHead(); fill != nullptr; fill = fill->chainNext) {
            if (fill->kind == FillKind::GlyphRun) {
                ++found.glyphRuns;
                const classic::GlyphRunFill& run =
                    static_cast<classic::GlyphRunFillSource&>(fill->data<GlyphRunSource>()).fill();
                found.glyphs += run.glyphCount();
                if (runs != nullptr) runs->push_back(&run);
            } else if (fill->kind == FillKind::Bitmap) {
                ++found.bitmaps;
            } else {
                ++found.solids;
            }
        }
        return found;
    }
};

TEST_F(TextLineGlyphRunTest, DeviceGlyphsDrawThroughOneGlyphRunFill) {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    if (fonts == nullptr || fonts->drawing() == nullptr) GTEST_SKIP() << "no device text rasteriser";
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  pelgc::GC& heap = *core.gc();
                  const std::size_t before = heap.externalMemory(pelgc::GC::kExternalOtherStorage);
                  const auto text = [&](const char* s) { return vexcore::stringAtom(core.newStringLatin1(s)); };
                  vexcore::ScriptObject* face = made(core, "FontDescription", {text("Liberation Serif")});
                  vexcore::ScriptObject* format = made(core, "ElementFormat", {face->toAtom(), core.doubleToAtom(24)});
                  vexcore::ScriptObject* element = made(core, "TextElement", {text("Wavy fjords"), format->toAtom()});
                  vexcore::ScriptObject* block = made(core, "TextBlock", {element->toAtom()});
                  vexcore::TextLineObject* line = composed(core, block, "createTextLine", nullptr);
                  ASSERT_NE(line, nullptr);
                  // Ten glyphs with ink: the space has none.
                  for (int32_t x : {0, 0, 1}) {
                      const Drawn shown = drawn(*line, x);
                      EXPECT_EQ(shown.glyphRuns, 1) << x;
                      EXPECT_EQ(shown.bitmaps, 0) << x;
                      EXPECT_EQ(shown.solids, 0) << x;
                      EXPECT_EQ(shown.glyphs, 10u) << x;
                  }
                  ASSERT_EQ(composed(core, block, "recreateTextLine", line), line);
                  EXPECT_EQ(drawn(*line, 0).glyphs, 10u) << "composed again";
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before);
                  // A hit test takes the outlines of the face's installed file.
                  const Drawn hit = drawn(*line, 0, true);
                  EXPECT_EQ(hit.glyphRuns, 0);
                  EXPECT_GT(hit.solids, 0);
              }),
              "");
}


// FreeType's unhinted grey image of a glyph at a pixel size, its pen's fraction moved in (26.6).
struct FreeTypeImage {
    int32_t left = 0, top = 0, width = 0, rows = 0;  // top: the first row, y down from the pen
    std::vector<uint8_t> coverage;                    // rows top to bottom
};
FreeTypeImage freeTypeImage(FT_Face face, uint32_t glyph, double size, double fractionX, double fractionY) {
    FreeTypeImage image;
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) return image;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return image;
    // y up in FreeType: a pen fraction down moves the outline down.
    FT_Outline_Translate(&face->glyph->outline, std::lround(fractionX * 64), -std::lround(fractionY * 64));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    image.left = face->glyph->bitmap_left;
    image.top = -face->glyph->bitmap_top;
    image.width = static_cast<int32_t>(bitmap.width);
    image.rows = static_cast<int32_t>(bitmap.rows);
    for (int32_t row = 0; row < image.rows; ++row) {
        const uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        image.coverage.insert(image.coverage.end(), from, from + image.width);
    }
    return image;
}

TEST_F(TextLineGlyphRunTest, EmbeddedGlyphImagesFollowTheRenderingSwitch) {
    constexpr const char* kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
    const std::vector<uint8_t> bytes = fonts::testing::readFile(kFreeSans);
    if (bytes.empty()) GTEST_SKIP() << "no FreeSans";
    fonts::testing::TestAllocator allocator;
    std::shared_ptr<EmbeddedFontOutlines> outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_NE(outlines, nullptr);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    constexpr const char* kText = "Wavy fjords";
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const auto text = [&](const char* s) { return vexcore::stringAtom(core.newStringLatin1(s)); };
                  vexcore::ScriptObject* description = made(core, "FontDescription", {text("Liberation Serif")});
                  vexcore::ScriptObject* format =
                      made(core, "ElementFormat", {description->toAtom(), core.doubleToAtom(20)});
                  vexcore::ScriptObject* element = made(core, "TextElement", {text(kText), format->toAtom()});
                  vexcore::ScriptObject* block = made(core, "TextBlock", {element->toAtom()});
                  vexcore::TextLineObject* line = composed(core, block, "createTextLine", nullptr);
                  ASSERT_NE(line, nullptr);
                  // The line's glyphs, one a character, become FreeSans's glyphs of the characters as
                  // an embedded font, at the same pens.
                  ASSERT_EQ(line->glyphs.size(), std::strlen(kText));
                  // The font goes before the line is collected.
                  struct LetGo {
                      vexcore::TextLineObject& line;
                      ~LetGo() {
                          line.glyphs.clear();
                          line.embeddedFonts.clear();
                      }
                  } letGo{*line};
                  line->embeddedFonts = {vexcore::ParagraphEmbeddedFont{outlines, {"Free CFF"}}};
                  for (std::size_t i = 0; i < line->glyphs.size(); ++i) {
                      line->glyphs[i].face = &outlines->face();
                      line->glyphs[i].glyph = outlines->glyphIndex(static_cast<uint8_t>(kText[i]));
                  }
                  std::vector<uint32_t> pixels[2];
                  for (const bool rendererImages : {false, true}) {
                      SCOPED_TRACE(rendererImages ? "set" : "clear");
                      line->renderingSwitch = rendererImages;
                      test::WhiteCanvas canvas(240, 60, 1);
                      std::vector<const classic::GlyphRunFill*> runs;
                      DrawingData data;
                      const Drawn shown = drawn(*line, 7, false, &canvas.rasterizer, &runs, &data);
                      EXPECT_EQ(shown.glyphRuns, 1);
                      EXPECT_EQ(shown.solids, 0);
                      ASSERT_EQ(shown.glyphs, 10u) << "every glyph but the space";
                      canvas.rasterizer.addShapeEdges(data.edges().head(), data.fillHead(), nullptr, nullptr);
                      canvas.rasterizer.paintAll();
                      pixels[rendererImages] = test::surfaceArgb(*canvas.surface);
                      const classic::GlyphRunFill& run = *runs[0];
                      std::size_t queued = 0;
                      for (std::size_t i = 0; i < line->glyphs.size(); ++i) {
                          const vexcore::TextLineObject::DrawnGlyph& glyph = line->glyphs[i];
                          if (kText[i] == ' ') continue;
                          const classic::PlacedGlyph& placed = run.glyph(queued++);
                          ASSERT_TRUE(placed.bitmap);
                          if (rendererImages) {
                              EXPECT_EQ(placed.gridFit, classic::kGridFitSubpixel) << kText[i];
                              continue;
                          }
                          EXPECT_EQ(placed.gridFit, 0) << kText[i];
                          // The pen in pixels (the matrix moves 7 pixels across and 40 down), to its quarter.
                          const double x = 7 + static_cast<double>(glyph.x) / 2048;
                          const double y = 40 - static_cast<double>(glyph.y) / 2048;
                          const double quarterX = std::floor(x * 4 + 0.5) / 4, quarterY = std::floor(y * 4 + 0.5) / 4;
                          const FreeTypeImage expected =
                              freeTypeImage(face, glyph.glyph, static_cast<double>(glyph.size) / 2048,
                                            quarterX - std::floor(quarterX), quarterY - std::floor(quarterY));
                          ASSERT_EQ(placed.bitmap->width, expected.width) << kText[i];
                          ASSERT_EQ(placed.bitmap->height, expected.rows) << kText[i];
                          EXPECT_EQ(placed.left, static_cast<int32_t>(std::floor(quarterX)) + expected.left) << kText[i];
                          EXPECT_EQ(placed.top, static_cast<int32_t>(std::floor(quarterY)) + expected.top) << kText[i];
                          // The scalers flatten curves apart: pixels on a curved edge differ by a tenth at
                          // most, the image on the whole by a level or two.
                          int32_t worst = 0, total = 0;
                          for (int32_t row = 0; row < expected.rows; ++row) {
                              for (int32_t column = 0; column < expected.width; ++column) {
                                  // Glyph bitmaps keep their bottom row first.
                                  const int32_t ours = placed.bitmap->at(column, expected.rows - 1 - row);
                                  const int32_t theirs =
                                      expected.coverage[static_cast<std::size_t>(row * expected.width + column)];
                                  worst = std::max(worst, std::abs(ours - theirs));
                                  total += std::abs(ours - theirs);
                              }
                          }
                          EXPECT_LE(worst, 26) << kText[i];
                          EXPECT_LE(total, 2 * expected.width * expected.rows) << kText[i];
                      }
                  }
                  int32_t differing = 0;
                  for (std::size_t i = 0; i < pixels[0].size(); ++i) differing += pixels[0][i] != pixels[1][i];
                  EXPECT_GT(differing, 20) << "the two images of the glyphs";
              }),
              "");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace lumio::testing
