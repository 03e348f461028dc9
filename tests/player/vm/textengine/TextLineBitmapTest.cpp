// A text line of device glyphs drawn into a bitmap charges the bitmap's pixels to its heap: once per
// bitmap drawn, given back when a new composition drops the bitmap and when the line is collected.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/vm/PlayerToplevel.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineObject.h"
#include "render/software/BitmapFill.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Multiname.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {
namespace {

class TextLineBitmapTest : public PlayerVmFixture {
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

    // Draws the line's pixels as the render walk asks for them, twips to pixels moved by x pixels;
    // the bytes of the bitmap shown.
    static std::size_t drawn(vexcore::TextLineObject& line, int32_t x) {
        TextContentRequest request;
        request.matrix.form = MATRIX::kFloatForm;
        request.matrix.setValues(x, 40, 0.05, 0, 0, 0.05);
        DrawingData out;
        EXPECT_TRUE(line.buildTextEdges(request, out));
        for (RColor* fill = out.fillHead(); fill != nullptr; fill = fill->chainNext) {
            if (fill->kind != FillKind::Bitmap) continue;
            const BitmapStore& store = *fill->data<BitmapFill>().bitmap;
            return static_cast<std::size_t>(store.width) * static_cast<std::size_t>(store.height) * 4;
        }
        ADD_FAILURE() << "no bitmap drawn";
        return 0;
    }
};

TEST_F(TextLineBitmapTest, PixelsAreChargedWhileTheLineHoldsTheirBitmap) {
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
                  pelgc::GCWeakRef* refs[] = {heap.getWeakRef(line)};
                  pelgc::GCRoot refsRoot(&heap, refs, sizeof(refs));

                  const std::size_t first = drawn(*line, 0);
                  ASSERT_GT(first, 0u);
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + first);
                  EXPECT_EQ(drawn(*line, 0), first);
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + first) << "the bitmap kept";
                  // Moved by a pixel: a new bitmap takes the old one's place and charge.
                  const std::size_t moved = drawn(*line, 1);
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + moved);

                  ASSERT_EQ(composed(core, block, "recreateTextLine", line), line);
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before) << "a composition drops it";
                  EXPECT_EQ(drawn(*line, 0), first);
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before + first);

                  // A collection without the stack scan takes the block and its line (which refer to each
                  // other): only the stack holds them.
                  heap.collect(false);
                  EXPECT_TRUE(refs[0]->isNull());
                  EXPECT_EQ(heap.externalMemory(pelgc::GC::kExternalOtherStorage), before) << "the collected line gives it back";
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
