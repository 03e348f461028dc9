// A text line of device glyphs draws them through one glyph-run fill, each glyph's image composited
// straight into the target, not into a bitmap of the line: nothing is charged to the heap, however
// often it is drawn, moved or composed again, and hit tests still take the glyphs' outlines.

#include <gtest/gtest.h>

#include <cstddef>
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
#include "text/classic/GlyphRunFillSource.h"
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
    static Drawn drawn(vexcore::TextLineObject& line, int32_t x, bool hitTest = false) {
        TextContentRequest request;
        request.matrix.form = MATRIX::kFloatForm;
        request.matrix.setValues(x, 40, 0.05, 0, 0, 0.05);
        request.hitTestOnly = hitTest;
        DrawingData out;
        EXPECT_TRUE(line.buildTextEdges(request, out));
        Drawn found;
        for (RColor* fill = out.fillHead(); fill != nullptr; fill = fill->chainNext) {
            if (fill->kind == FillKind::GlyphRun) {
                ++found.glyphRuns;
                found.glyphs += static_cast<classic::GlyphRunFillSource&>(fill->data<GlyphRunSource>()).fill().glyphCount();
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

}  // namespace
}  // namespace lumio::testing
