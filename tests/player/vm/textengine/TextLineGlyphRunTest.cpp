// A text line draws its glyphs through one glyph-run fill, each glyph's image composited straight
// into the target, not into a bitmap of the line: device glyphs charge nothing to the heap, however
// often the line is drawn, moved or composed again, and hit tests still take the glyphs' outlines.
// Embedded glyphs take their images by the line's rendering switch: clear, the glyph scaler's, each
// equal to FreeType's unhinted image of the glyph at its quarter-pixel pen to a few levels; set, the
// anti-aliased renderer's (grid fitted), which draw other pixels, on the GPU (read back from a
// headless OpenGL ES target) as on the CPU.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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
#include "tests/render/gpu/renderer/support/RendererDevice.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "render/software/RColor.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {
namespace {

// A new object of the text engine's class, made by its script constructor with the arguments.
vexcore::ScriptObject* made(PlayerVmCore& core, const char* type, std::initializer_list<vexcore::Atom> arguments) {
    PlayerToplevel& top = *core.engineToplevel();
    vexcore::ClassClosure* closure =
        top.getClassByNameIn(top.domainEnv(), core.newStringLatin1((std::string("lumio.text.engine.") + type).c_str()));
    std::vector<vexcore::Atom> argv{closure->toAtom()};
    argv.insert(argv.end(), arguments);
    return vexcore::atomObject(closure->construct(static_cast<int32_t>(arguments.size()), argv.data()));
}

// block.name(line..., 400): createTextLine(previous, width) or recreateTextLine(line, previous, width).
vexcore::TextLineObject* composed(PlayerVmCore& core, vexcore::ScriptObject* block, const char* name,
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

class TextLineGlyphRunTest : public PlayerVmFixture {
protected:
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
                  // Ten glyphs with ink: the space has none. Drawn again where it was, the line paints
                  // the run it queued before; moved, or composed again, it queues a new one.
                  std::vector<const classic::GlyphRunFill*> runs;
                  DrawingData drawings[4];  // each keeps its run while later ones are queued
                  for (int32_t i = 0; i < 3; ++i) {
                      const int32_t x = i == 2 ? 1 : 0;
                      const Drawn shown = drawn(*line, x, false, nullptr, &runs, &drawings[i]);
                      EXPECT_EQ(shown.glyphRuns, 1) << x;
                      EXPECT_EQ(shown.bitmaps, 0) << x;
                      EXPECT_EQ(shown.solids, 0) << x;
                      EXPECT_EQ(shown.glyphs, 10u) << x;
                  }
                  ASSERT_EQ(runs.size(), 3u);
                  EXPECT_EQ(runs[1], runs[0]);
                  EXPECT_NE(runs[2], runs[1]);
                  ASSERT_EQ(composed(core, block, "recreateTextLine", line), line);
                  EXPECT_EQ(drawn(*line, 1, false, nullptr, &runs, &drawings[3]).glyphs, 10u) << "composed again";
                  EXPECT_NE(runs.back(), runs[2]) << "composed again";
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

constexpr const char* kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
constexpr const char* kWavyText = "Wavy fjords";

// A line of kWavyText at 20 pixels whose glyphs, one a character, become the embedded font's glyphs
// of the characters at the same pens; the font is let go (with the glyphs) before the line is
// collected.
class EmbeddedWavyLine {
public:
    EmbeddedWavyLine(PlayerVmCore& core, std::shared_ptr<EmbeddedFontOutlines> outlines) {
        const auto text = [&](const char* s) { return vexcore::stringAtom(core.newStringLatin1(s)); };
        vexcore::ScriptObject* description = made(core, "FontDescription", {text("Liberation Serif")});
        vexcore::ScriptObject* format = made(core, "ElementFormat", {description->toAtom(), core.doubleToAtom(20)});
        vexcore::ScriptObject* element = made(core, "TextElement", {text(kWavyText), format->toAtom()});
        vexcore::ScriptObject* block = made(core, "TextBlock", {element->toAtom()});
        line = composed(core, block, "createTextLine", nullptr);
        if (line == nullptr || line->glyphs.size() != std::strlen(kWavyText)) return;
        line->embeddedFonts = {vexcore::ParagraphEmbeddedFont{outlines, {"Free CFF"}}};
        for (std::size_t i = 0; i < line->glyphs.size(); ++i) {
            line->glyphs[i].face = &outlines->face();
            line->glyphs[i].glyph = outlines->glyphIndex(static_cast<uint8_t>(kWavyText[i]));
        }
    }
    ~EmbeddedWavyLine() {
        if (line == nullptr) return;
        line->glyphs.clear();
        line->embeddedFonts.clear();
    }
    EmbeddedWavyLine(const EmbeddedWavyLine&) = delete;
    EmbeddedWavyLine& operator=(const EmbeddedWavyLine&) = delete;

    vexcore::TextLineObject* line = nullptr;
};

TEST_F(TextLineGlyphRunTest, EmbeddedGlyphImagesFollowTheRenderingSwitch) {
    const std::vector<uint8_t> bytes = fonts::testing::readFile(kFreeSans);
    if (bytes.empty()) GTEST_SKIP() << "no FreeSans";
    fonts::testing::TestAllocator allocator;
    std::shared_ptr<EmbeddedFontOutlines> outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_NE(outlines, nullptr);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    constexpr const char* kText = kWavyText;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const EmbeddedWavyLine wavy(core, outlines);
                  vexcore::TextLineObject* line = wavy.line;
                  ASSERT_NE(line, nullptr);
                  ASSERT_EQ(line->glyphs.size(), std::strlen(kText));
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

// With the switch set (content of the earliest versions), the GPU path draws the anti-aliased
// renderer's images of the glyphs through the glyph atlas: read back, the line shows as the CPU
// rasteriser composites the same images; with the switch clear the GPU shows other images.
TEST_F(TextLineGlyphRunTest, SetSwitchGlyphImagesOnTheGpuShowAsOnTheCpu) {
    const std::vector<uint8_t> bytes = fonts::testing::readFile(kFreeSans);
    if (bytes.empty()) GTEST_SKIP() << "no FreeSans";
    constexpr int32_t kWidth = 240, kHeight = 60;
    test::RendererDevice device(kWidth, kHeight);
    LUMIO_REQUIRE_RENDERER(device);
    fonts::testing::TestAllocator allocator;
    std::shared_ptr<EmbeddedFontOutlines> outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_NE(outlines, nullptr);
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const EmbeddedWavyLine wavy(core, outlines);
                  vexcore::TextLineObject* line = wavy.line;
                  ASSERT_NE(line, nullptr);
                  // Twips to pixels, the pen 7 pixels across and 40 down.
                  MATRIX matrix;
                  matrix.form = MATRIX::kFloatForm;
                  matrix.setValues(7, 40, 0.05, 0, 0, 0.05);
                  const auto onGpu = [&] {
                      const SRECT whole{0, kWidth, 0, kHeight};
                      EXPECT_TRUE(device.renderer->beginTargetClear(*device.target, &whole, 1, 0xFFFFFFFFu));
                      EXPECT_TRUE(line->drawsTextOnGpu(matrix));
                      EXPECT_EQ(line->drawTextOnGpu(GpuTextRequest{*device.renderer, matrix, ColorTransform{}, 1}),
                                std::optional<bool>(true));
                      device.renderer->endTarget();
                      return device.readBack();
                  };
                  line->renderingSwitch = true;
                  test::WhiteCanvas canvas(kWidth, kHeight, 1);
                  DrawingData data;
                  const Drawn shown = drawn(*line, 7, false, &canvas.rasterizer, nullptr, &data);
                  ASSERT_EQ(shown.glyphs, 10u);
                  canvas.rasterizer.addShapeEdges(data.edges().head(), data.fillHead(), nullptr, nullptr);
                  canvas.rasterizer.paintAll();
                  const std::vector<uint32_t> cpu = test::surfaceArgb(*canvas.surface);
                  const std::vector<uint32_t> gpu = onGpu();
                  ASSERT_EQ(gpu.size(), cpu.size());
                  int32_t worst = 0, inked = 0;
                  for (std::size_t i = 0; i < cpu.size(); ++i) {
                      worst = std::max(worst, test::channelDiff(cpu[i] | 0xFF000000u, gpu[i] | 0xFF000000u));
                      inked += (cpu[i] | 0xFF000000u) != 0xFFFFFFFFu;
                  }
                  EXPECT_GT(inked, 200) << "the line shows its glyphs";
                  EXPECT_LE(worst, 1) << "the GPU's blend of the same coverage";
                  // The clear switch's images are the glyph scaler's: other pixels on the GPU too.
                  line->renderingSwitch = false;
                  const std::vector<uint32_t> scaled = onGpu();
                  int32_t differing = 0;
                  for (std::size_t i = 0; i < gpu.size(); ++i) differing += (gpu[i] | 0xFF000000u) != (scaled[i] | 0xFF000000u);
                  EXPECT_GT(differing, 20) << "the two images of the glyphs";
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
