// Draws against the recording back end: each draw-time check in its order with its error, the
// clear masks, present gating, the per-frame draw limit and the render-target cache.
#include "render/stage3d/Context3DCore.h"
#include "tests/render/stage3d/RecordingContext3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::RecordingContext3D;
using stage3dtest::RecordingErrorTarget;
using stage3dtest::RecordingProgram;
using stage3dtest::RecordingTexture;
using stage3dtest::ScriptHandles;
using stage3dtest::uploadAllLevels;
using stage3dtest::uploadAllVertices;
using stage3dtest::uploadIndices;

// Together the two programs read va0, va1 and fs0, which is why build binds streams 0 and 1 and
// sampler 0. Reading less or binding more would itself be refused, so a test that swaps the
// program often has to change the bindings too.
constexpr const char* kDrawVertexProgram = "mov op, va0\nmov v0, va1";
constexpr const char* kDrawFragmentProgram = "tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\nmov oc, ft0";
constexpr uint32_t kDrawFloat3 = 48;
constexpr uint32_t kDrawFloat2 = 32;

// A context with everything one draw needs: a configured and cleared back buffer, a program reading
// two streams and one texture, a quad's indices and vertices.
class Context3DDrawTest : public ::testing::Test {
public:
    // Replaces the context and then every raw pointer of the fixture, so the table tests can call
    // it once per row and start from the same state. It returns void because the ASSERT macros
    // leave a function with a plain return.
    void build(int32_t profile = context3d::kProfileStandard) {
        context = std::make_unique<RecordingContext3D>(handles, profile);
        ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, false, {}));
        program = context->newProgram(kDrawVertexProgram, kDrawFragmentProgram);
        indices = context->newIndexBuffer(6);
        uploadIndices(*indices, {0, 1, 2, 2, 1, 3});
        // Four vertices of five values each: stream 0 takes three values at offset 0 and stream 1
        // two at offset 3, so 3 + 2 fills the vertex exactly. The highest index uploaded above is
        // 3, the last vertex.
        vertices = context->newVertexBuffer(4, 5);
        uploadAllVertices(*vertices);
        texture = context->newTexture(8, 8);
        uploadAllLevels(*texture);
        ASSERT_TRUE(context->setProgram(program));
        ASSERT_TRUE(context->setVertexBufferAt(0, vertices, 0, kDrawFloat3, nullptr));
        ASSERT_TRUE(context->setVertexBufferAt(1, vertices, 3, kDrawFloat2, nullptr));
        ASSERT_TRUE(context->setTextureAt(0, texture, nullptr));
        clearColor();
    }
    void clearColor(uint32_t mask = context3d::kClearColor) { context->clear(0, mask, false, 0, 0, 0, 1, 1); }
    // The defaults use the whole index buffer: 2 triangles of 3 indices from index 0 are its 6
    // indices.
    bool draw(int32_t numTriangles = 2, int32_t firstIndex = 0) {
        return context->drawTriangles(indices, numTriangles, firstIndex, false, 0, false);
    }
    // The error the script object would raise after a refused draw: validation repeated with a toplevel.
    RecordingErrorTarget::Raised explainRefusal() {
        // The draw itself reports no more than a bool. The state still holds the arguments of the
        // refused draw, so validating it again names the same cause, provided that nothing was set
        // or drawn in between.
        RecordingErrorTarget toplevel;
        EXPECT_FALSE(context->validateDraw(*context->editableState(), &toplevel));
        // With nothing raised, the id 0 makes the caller's comparison fail, where front() on an
        // empty vector would be undefined.
        if (toplevel.raised.empty()) return {Stage3DErrorTarget::ErrorClass::Error, 0, ""};
        // Validation stops at the first failing check, so one error is expected even when the
        // state breaks several rules.
        EXPECT_EQ(toplevel.raised.size(), 1u);
        return toplevel.raised.front();
    }
    RecordingProgram* programOf(const std::string& fragment, const std::string& vertex = kDrawVertexProgram,
                                uint32_t version = 1) {
        return context->newProgram(vertex, fragment, version);
    }

    // Declared before the context, which is constructed with it, so it is destroyed after the
    // context.
    ScriptHandles handles;
    std::unique_ptr<RecordingContext3D> context;
    RecordingProgram* program = nullptr;
    stage3dtest::RecordingIndexBuffer* indices = nullptr;
    stage3dtest::RecordingVertexBuffer* vertices = nullptr;
    RecordingTexture* texture = nullptr;
};

TEST_F(Context3DDrawTest, AFullyPreparedDrawReachesTheBackEnd) {
    build();
    EXPECT_TRUE(draw());
    // The list also holds the clear that build issued, so the draw is at index 1.
    ASSERT_EQ(context->executed.size(), 2u);  // the clear, then the draw
    EXPECT_EQ(context->executed[1].kind, CommandKind::Draw);
    EXPECT_TRUE(context->executed[1].validated);
    EXPECT_EQ(context->executed[1].target, context->backBufferTarget());
    // While the command executed the state was submitted; afterwards it is editable again.
    EXPECT_EQ(context->editableState(), &context->state());
    // The state is handed over for the length of the command. A pointer left here would mean that
    // the script's next setter has no state to write to.
    EXPECT_EQ(context->submittedState(), nullptr);
    // -1 triangles: every whole triangle of the buffer.
    EXPECT_TRUE(draw(-1));
    // The count in the state is the resolved one: 6 indices / 3 = 2, no longer -1.
    EXPECT_EQ(context->state().numTriangles, 2);
}

// One row: change is applied to a context that has just drawn successfully, and id is the error
// the next draw must be refused with. The class and the profile come last because most rows leave
// them at their defaults.
struct DrawCheckCase {
    const char* name;
    std::function<void(Context3DDrawTest&)> change;
    int32_t id;
    const char* message;  // checked when not empty
    Stage3DErrorTarget::ErrorClass errorClass = Stage3DErrorTarget::ErrorClass::Error;
    int32_t profile = context3d::kProfileStandard;
};

// The checks in their order: each case breaks one thing of the prepared draw.
TEST_F(Context3DDrawTest, EachCheckInItsOrder) {
    using ErrorClass = Stage3DErrorTarget::ErrorClass;
    // Several rows break later rules as well, and the expected id then shows which check comes
    // first. A target set in slot 1 alone, for example, was never cleared either, yet 3728 is
    // reported and not 3777.
    const std::vector<DrawCheckCase> cases = {
        {"back buffer not configured", [](auto& t) { (void)t.context->configureBackBuffer(31, 31, 0, false, {}); }, 3698,
         "The back buffer is not configured."},
        {"render to a compressed texture",
         [](auto& t) { ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8, 6), false, 0, 0, 0)); },
         3746, ""},
        {"second target below the standard profiles, old content",
         [](auto& t) {
             // Two targets of equal size and format, so the profile is the one thing wrong with
             // the pair. The context keeps its initial content version here, which selects 3724.
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 1));
         },
         3724, "", ErrorClass::Error, context3d::kProfileBaselineExtended},
        {"second target below the standard profiles, new content",
         [](auto& t) {
             // Content version 30 turns the refusal of a second target into 3779. It is set before
             // the targets, and the refusal still comes from the draw, not from
             // setRenderToTexture, which succeeds for both slots.
             t.context->setContentVersion(30);
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 1));
         },
         3779, "", ErrorClass::Error, context3d::kProfileBaseline},
        {"second target without slot 0",
         [](auto& t) { ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 1)); }, 3728, ""},
        {"targets of different sizes",
         [](auto& t) {
             // The heights agree and the widths do not, 8 against 16, which is enough for the
             // refusal.
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(16, 8), false, 0, 0, 1));
         },
         3729, ""},
        {"targets of different pixel sizes",
         [](auto& t) {
             // Both are 8 by 8 and differ in the third argument alone, so the id shared with the
             // row above comes from the format.
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8, 9), false, 0, 0, 1));
         },
         3729, ""},
        {"one texture in two slots",
         [](auto& t) {
             // Slot 0 gets a texture of its own and the sizes all match, so neither 3728 nor 3729
             // can come first. The duplicate is between slots 1 and 2, while the next row covers
             // the pair that includes slot 0.
             auto* target = t.context->newTexture(8, 8);
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(target, false, 0, 0, 1));
             ASSERT_TRUE(t.context->setRenderToTexture(target, false, 0, 0, 2));
         },
         3730, ""},
        {"slot 0's texture again in slot 1",
         [](auto& t) {
             auto* target = t.context->newTexture(8, 8);
             ASSERT_TRUE(t.context->setRenderToTexture(target, false, 0, 0, 0));
             ASSERT_TRUE(t.context->setRenderToTexture(target, false, 0, 0, 1));
         },
         3730, ""},
        {"depth and stencil not cleared",
         [](auto& t) {
             // The fourth argument adds depth and stencil to the back buffer. clearColor then
             // covers the colour alone, so two of the three buffers remain uncleared.
             ASSERT_TRUE(t.context->configureBackBuffer(64, 64, 0, true, {}));
             t.clearColor();
         },
         3692, "All buffers need to be cleared every frame before drawing."},
        {"render target never cleared nor uploaded",
         [](auto& t) { ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0)); }, 3777,
         "Buffers need to be cleared before first draw."},
        {"render target not cleared this frame",
         [](auto& t) {
             // The mask switches off bit 44 and leaves the other flags on. The target is set up
             // just as in the row before, but the refusal changes from 3777 to 3692.
             t.context->applyBehaviourFlags(~(uint64_t{1} << 44));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
         },
         3692, ""},
        {"no program", [](auto& t) { t.context->setProgram(nullptr); }, 3600, "No valid program set."},
        {"index buffer never uploaded",
         [](auto& t) { t.indices = t.context->newIndexBuffer(6); }, 3601, "No valid index buffer set."},
        {"index buffer partly uploaded",
         [](auto& t) {
             // Six of seven indices are uploaded. The draw would read just those six, and it is
             // refused all the same: the buffer must be complete, not merely the range in use.
             t.indices = t.context->newIndexBuffer(7);
             ASSERT_TRUE(t.indices->uploadIndices16(std::vector<uint16_t>(6).data(), 0, 6));
         },
         3601, ""},
        {"2^24 triangles", [](auto& t) { t.context->drawTriangles(t.indices, 0x1000000, 0, false, 0, false); }, 3602,
         "Sanity check on parameters failed, 16777216 triangles and 0 index offset."},
        {"negative first index", [](auto& t) { t.context->drawTriangles(t.indices, 1, -3, false, 0, false); }, 3602,
         "Sanity check on parameters failed, 1 triangles and -3 index offset."},
        {"past the last index", [](auto& t) { t.context->drawTriangles(t.indices, -1, 3, false, 0, false); }, 3603,
         "Not enough indices in this buffer. 2 triangles at offset 3, but there are only 6 indices in buffer.",
         ErrorClass::RangeError},
        {"render to a streaming texture",
         [](auto& t) {
             // The fourth argument makes the texture a streaming one. Setting it as a target
             // succeeds, and the clear that follows goes to this target, so the draw gets past the
             // clear checks and reaches 3712.
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8, 1, 2), false, 0, 0, 0));
             t.clearColor();
         },
         3712, "Rendering to streaming textures is not allowed."},
        {"an output written without a target",
         [](auto& t) {
             // The program writes oc and fo1 while the back buffer is the sole target, so the
             // second output has nowhere to go.
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\nmov oc, ft0\nmov fo1, ft0",
                                               kDrawVertexProgram, 2));
         },
         3774, "All the assigned render targets should match the outputs in the fragment program."},
        {"a texture sampled and rendered into",
         [](auto& t) {
             // build left this texture on sampler 0, so it now serves as source and destination of
             // the same draw.
             ASSERT_TRUE(t.context->setRenderToTexture(t.texture, false, 0, 0, 0));
             t.clearColor();
         },
         3604, "Sampler 0 binds a texture that is also bound for render to texture."},
        {"a depth output without depth",
         [](auto& t) {
             // build configured the back buffer without depth, so od.x has no buffer to write to.
             t.context->setProgram(
                 t.programOf("tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\nmov oc, ft0\nmov od.x, ft0.x", kDrawVertexProgram, 2));
         },
         3776, ""},
        {"a texture of another context",
         [](auto& t) {
             // Both are static because the draw and explainRefusal look at the foreign texture
             // after this function has returned. The handles come first, so they are also
             // destroyed after the context that uses them.
             static ScriptHandles otherHandles;
             static RecordingContext3D other(otherHandles);
             ASSERT_TRUE(t.context->setTextureAt(0, other.newTexture(8, 8), nullptr));
         },
         3605, "Sampler 0 binds an invalid texture."},
        {"a texture the programs do not sample", [](auto& t) { ASSERT_TRUE(t.context->setTextureAt(3, t.texture, nullptr)); },
         3697, "A texture is bound on sampler 3 but not used by the fragment program."},
        {"a declared sampler without a texture", [](auto& t) { ASSERT_TRUE(t.context->setTextureAt(0, nullptr, nullptr)); },
         3663, "Sampler 0 binds an undefined texture."},
        {"a cube texture on a 2D sampler",
         [](auto& t) { ASSERT_TRUE(t.context->setTextureAt(0, t.context->newCubeTexture(8), nullptr)); }, 3754, ""},
        {"a cube texture sampled with repeat",
         [](auto& t) {
             // The program says clamp, but ignoresampler leaves the choice to setSamplerStateAt.
             // The refusal therefore comes from the values set on the next line and not from the
             // program's text.
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <cube,linear,mipnone,clamp,ignoresampler>\nmov oc, ft0"));
             ASSERT_TRUE(t.context->setSamplerStateAt(0, 1, 1, 0, nullptr));
             ASSERT_TRUE(t.context->setTextureAt(0, t.context->newCubeTexture(8), nullptr));
         },
         3753, "Rectangle or cube textures require textures sampling to be set to clamp."},
        {"a rectangle texture with mip maps",
         [](auto& t) {
             // The programs in this row and the next differ from the prepared one in miplinear
             // alone, which asks for levels that rectangle and video textures do not offer. Each
             // kind has its own id, 3755 and 3778.
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,miplinear,clamp>\nmov oc, ft0"));
             ASSERT_TRUE(t.context->setTextureAt(0, t.context->newRectangleTexture(8, 8), nullptr));
         },
         3755, ""},
        {"a video texture with mip maps",
         [](auto& t) {
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,miplinear,clamp>\nmov oc, ft0"));
             ASSERT_TRUE(t.context->setTextureAt(0, t.context->newVideoTexture(), nullptr));
         },
         3778, ""},
        {"a compressed texture read as rgba",
         [](auto& t) {
             // The levels are uploaded so that no missing-level error can hide the mismatch: the
             // sampler declares no compressed format, while the texture has one.
             auto* compressed = t.context->newTexture(8, 8, 6);
             uploadAllLevels(*compressed);
             ASSERT_TRUE(t.context->setTextureAt(0, compressed, nullptr));
         },
         3763, ""},
        {"a read-mode mismatch without its own error",
         [](auto& t) {
             // With bit 40 off, the setup of the row above falls through to the general format
             // error, 3606 instead of 3763.
             t.context->applyBehaviourFlags(~(uint64_t{1} << 40));
             auto* compressed = t.context->newTexture(8, 8, 6);
             uploadAllLevels(*compressed);
             ASSERT_TRUE(t.context->setTextureAt(0, compressed, nullptr));
         },
         3606, "Sampler 0 format does not match texture format."},
        {"a streaming texture without its base level",
         [](auto& t) {
             auto* streaming = t.context->newTexture(8, 8, 1, 2);
             // An 8 by 8 texture has the levels 8, 4, 2 and 1, numbered 0 to 3. This uploads 1 to
             // 3, so the base level is the one missing.
             for (uint32_t level = 1; level < 4; ++level) {
                 streaming->uploadLevel = level;
                 ASSERT_TRUE(streaming->uploadFromMemory({}, false));
             }
             ASSERT_TRUE(t.context->setTextureAt(0, streaming, nullptr));
         },
         3713, ""},
        {"mip mapping with levels missing",
         [](auto& t) {
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,miplinear,clamp>\nmov oc, ft0"));
             auto* partial = t.context->newTexture(8, 8);
             // Level 0 would do for a sampler without mip maps. The miplinear program set above
             // needs all four.
             ASSERT_TRUE(partial->uploadFromMemory({}, false));  // level 0 only
             ASSERT_TRUE(t.context->setTextureAt(0, partial, nullptr));
         },
         3700, ""},
        {"one texture on samplers with different filters",
         [](auto& t) {
             // Sampler 0 filters linearly and sampler 1 takes the nearest texel, and both then
             // hold the same texture. The message names the later sampler first, so the mismatch
             // is found when sampler 1 is compared with the earlier one.
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\n"
                                               "tex ft1, v0, fs1 <2d,nearest,mipnone,clamp>\nadd ft0, ft0, ft1\nmov oc, ft0"));
             ASSERT_TRUE(t.context->setTextureAt(1, t.texture, nullptr));
         },
         3695, "A texture can only be bound to multiple samplers if the samplers also have the exact same properties. "
               "Mismatch at samplers 1 and 0."},
        {"instances on the first stream",
         [](auto& t) {
             // The third argument makes this a buffer of per-instance data. It is otherwise
             // complete and wide enough, so the sole objection is that it sits on stream 0.
             auto* instances = t.context->newVertexBuffer(4, 5, 1);
             uploadAllVertices(*instances);
             ASSERT_TRUE(t.context->setVertexBufferAt(0, instances, 0, kDrawFloat3, nullptr));
         },
         3792, "Vertex buffer stream 0 for instances is improperly set at first index."},
        {"a stream the program does not read",
         [](auto& t) { ASSERT_TRUE(t.context->setVertexBufferAt(2, t.vertices, 0, kDrawFloat2, nullptr)); }, 3607,
         "Stream 2 is set but not used by the current vertex program."},
        {"a stream never uploaded",
         [](auto& t) { ASSERT_TRUE(t.context->setVertexBufferAt(1, t.context->newVertexBuffer(4, 5), 0, kDrawFloat2, nullptr)); },
         3608, "Stream 1 is invalid."},
        {"an index past the last vertex",
         [](auto& t) { uploadIndices(*t.indices, {0, 1, 2, 2, 1, 4}); }, 3609, "Stream 0 does not have enough vertices.",
         ErrorClass::RangeError},
        {"too few instances",
         [](auto& t) {
             // One element cannot serve three instances. The row draws by itself because the
             // instance count is an argument of drawTriangles that the helper draw does not pass
             // on.
             auto* instances = t.context->newVertexBuffer(1, 4, 2);
             uploadAllVertices(*instances);
             ASSERT_TRUE(t.context->setVertexBufferAt(1, instances, 0, kDrawFloat2, nullptr));
             t.context->drawTriangles(t.indices, 2, 0, false, 3, true);
         },
         3785, "Vertex buffer stream 1 does not contain enough elements for number of instances."},
        {"a stream past the vertex",
         [](auto& t) {
             // Three values from offset 2 end at 2 + 3 = 5, one past the four values of a vertex.
             // Offset 1 just fits, as the passing variants show.
             auto* narrow = t.context->newVertexBuffer(4, 4);
             uploadAllVertices(*narrow);
             ASSERT_TRUE(t.context->setVertexBufferAt(0, narrow, 2, kDrawFloat3, nullptr));
         },
         3610, "Stream 0 vertex offset is out of bounds", ErrorClass::RangeError},
        {"a read stream not set", [](auto& t) { ASSERT_TRUE(t.context->setVertexBufferAt(1, nullptr, 0, 0, nullptr)); },
         3611, "Stream 1 is read by the current vertex program but not set."},
        {"a scissor beside the target", [](auto& t) { t.context->setScissorRectangle(64, 0, 10, 10); }, 3706,
         "Scissor rectangle is set but does not intersect the framebuffer."},
    };
    for (const DrawCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.profile);
        // Passing first proves that the refusal below comes from the row's change. It also gives
        // the context a passed draw to remember, so the row fails as well if a setter does not
        // invalidate that memory.
        ASSERT_TRUE(draw()) << "the prepared draw must pass";
        const std::size_t before = context->executed.size();
        c.change(*this);
        // Changes that do not draw themselves are followed by the prepared draw.
        bool drew = false;
        // Rows that test draw arguments issue the draw themselves: -1 triangles from index 3
        // become 2, which need 3 + 6 = 9 of 6 indices. A second draw would overwrite these
        // arguments before explainRefusal reads them. Looking at the kind skips clears that a
        // change issued.
        for (std::size_t index = before; index < context->executed.size(); ++index)
            drew = drew || context->executed[index].kind == CommandKind::Draw;
        if (!drew) {
            EXPECT_FALSE(draw());
        }
        ASSERT_EQ(context->executed.back().kind, CommandKind::Draw);
        // A refused draw still reaches the back end as a command, marked as not validated, so its
        // absence from the list would be an error too.
        EXPECT_FALSE(context->executed.back().validated);
        const RecordingErrorTarget::Raised raised = explainRefusal();
        EXPECT_EQ(raised.id, c.id);
        EXPECT_EQ(raised.errorClass, c.errorClass);
        if (*c.message != '\0') {
            EXPECT_EQ(raised.message, c.message);
        }
    }
}

// A draw like the last one that passed skips the state checks but not its resources: a change to a
// bound resource alone, with no setter called, refuses the next draw with the error the full check
// raises. Rows bind resources beyond the first sampler and stream, where the remembered draw keeps
// its own list of what to check again.
TEST_F(Context3DDrawTest, ARepeatedDrawSeesChangesToItsBoundResources) {
    // prepare runs before the draws that must pass and may call setters. change runs after them
    // and must touch the resource alone, because a setter would bring back the full check and the
    // row would prove nothing.
    struct ResourceChangeCase {
        const char* name;
        std::function<void(Context3DDrawTest&)> change;
        int32_t id;
        std::function<void(Context3DDrawTest&)> prepare = [](auto&) {};
        int32_t profile = context3d::kProfileStandard;
    };
    // A second texture on sampler 5 and a second buffer on stream 1, each the only binding of its kind
    // there.
    static RecordingTexture* later = nullptr;
    // Static, like the texture above, so that the rows' functions can reach them without captures.
    // Each prepare stores a new object of the current context, and rows that do not prepare them
    // must not use them.
    static stage3dtest::RecordingVertexBuffer* second = nullptr;
    // Sampler 5 leaves a gap after sampler 0, so a recheck that stops at the first unused sampler
    // would miss it. It mip maps, hence all levels are uploaded for the draws that must pass
    // first.
    const auto bindLaterTexture = [](Context3DDrawTest& t) {
        t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\n"
                                          "tex ft1, v0, fs5 <2d,linear,miplinear,clamp>\nadd oc, ft0, ft1"));
        later = t.context->newTexture(8, 8);
        uploadAllLevels(*later);
        ASSERT_TRUE(t.context->setTextureAt(5, later, nullptr));
    };
    // Two values per vertex from offset 0 fill this buffer's vertices exactly. Stream 0 stays on
    // the fixture's buffer, so resetting this one can spoil stream 1 only.
    const auto bindSecondBuffer = [](Context3DDrawTest& t) {
        second = t.context->newVertexBuffer(4, 2);
        uploadAllVertices(*second);
        ASSERT_TRUE(t.context->setVertexBufferAt(1, second, 0, kDrawFloat2, nullptr));
    };
    const std::vector<ResourceChangeCase> cases = {
        {"the texture's levels reset", [](auto& t) { t.texture->resetLevels(); }, 3700},
        {"the texture orphaned", [](auto& t) { t.texture->orphan(); }, 3605},
        {"the vertex buffer reset", [](auto& t) { t.vertices->tracker.reset(4); }, 3608},
        {"the index buffer reset", [](auto& t) { t.indices->tracker.reset(6); }, 3601},
        {"an index past the last vertex", [](auto& t) { uploadIndices(*t.indices, {0, 1, 2, 2, 1, 4}); }, 3609},
        {"the program uploaded again without sampling",
         [](auto& t) {
             // The same program object gets new code, and setProgram is not called. The texture on
             // sampler 0 is then bound but no longer sampled, which is error 3697, so the context
             // has to notice that the program's contents changed.
             const auto vertex = stage3dtest::assembleOrFail("vertex", kDrawVertexProgram, 1, true);
             const auto fragment = stage3dtest::assembleOrFail("fragment", "mov oc, v0", 1, true);
             VoreErrorSink sink;
             ASSERT_TRUE(
                 t.program->upload(vertex.data(), vertex.size(), fragment.data(), fragment.size(), nullptr, sink));
         },
         3697},
        {"a later sampler's texture loses its levels", [](auto&) { later->resetLevels(); }, 3700, bindLaterTexture},
        {"a later sampler's texture orphaned", [](auto&) { later->orphan(); }, 3605, bindLaterTexture},
        {"the second stream's own buffer reset", [](auto&) { second->tracker.reset(4); }, 3608, bindSecondBuffer},
        {"an index past the second stream's vertices", [](auto& t) { uploadIndices(*t.indices, {0, 1, 2, 2, 1, 4}); },
         3609,
         [bindSecondBuffer](auto& t) {
             // Five vertices make index 4 valid on stream 0. The second buffer has four, numbered
             // 0 to 3, so the refusal can come from stream 1 alone.
             auto* longer = t.context->newVertexBuffer(5, 5);
             uploadAllVertices(*longer);
             ASSERT_TRUE(t.context->setVertexBufferAt(0, longer, 0, kDrawFloat3, nullptr));
             bindSecondBuffer(t);
         }},
        {"a texture only the vertex program samples loses its levels", [](auto& t) { t.texture->resetLevels(); }, 3700,
         [](auto& t) {
             // The fragment program samples nothing and the vertex program reads fs0, so the
             // texture is rechecked only if the vertex program's samplers are remembered too.
             t.context->setProgram(t.programOf("mov oc, v0",
                                               "tld vt0, va1, fs0 <2d,nearest,mipnone,clamp>\nadd op, va0, vt0\nmov v0, va1",
                                               4));
         },
         context3d::kProfileEnhanced},
    };
    for (const ResourceChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.profile);
        c.prepare(*this);
        // The first draw goes through the full check and is remembered. The second is the same and
        // takes the short way, which is the state the change has to be noticed from.
        ASSERT_TRUE(draw()) << explainRefusal().message;
        ASSERT_TRUE(draw()) << "an unchanged draw passes again";
        c.change(*this);
        EXPECT_FALSE(draw());
        // explainRefusal runs the full check, so this compares the short way's refusal with the
        // reason the full check finds.
        EXPECT_EQ(explainRefusal().id, c.id);
    }
}

TEST_F(Context3DDrawTest, PassingVariantsOfTheEdgeCases) {
    struct PassCase {
        const char* name;
        std::function<void(Context3DDrawTest&)> change;
        int32_t profile = context3d::kProfileStandard;
    };
    // The near side of the limits tested above. The scissor row reaches from x -5 to 1 and starts
    // at y 63, so it shares a single pixel with the 64 by 64 buffer, whereas a scissor starting at
    // x 64 is refused.
    const std::vector<PassCase> cases = {
        {"highest index on the last vertex", [](auto& t) { uploadIndices(*t.indices, {0, 1, 2, 2, 1, 3}); }},
        {"a stream that just fits",
         [](auto& t) {
             auto* narrow = t.context->newVertexBuffer(4, 4);
             uploadAllVertices(*narrow);
             ASSERT_TRUE(t.context->setVertexBufferAt(0, narrow, 1, kDrawFloat3, nullptr));
         }},
        {"a render target under baseline needs no clear",
         [](auto& t) {
             // With bit 44 off, an uncleared target is refused with 3692 under the standard
             // profile, but baseline lets it pass. The program without sampling goes with the
             // unbound texture, since one without the other would be an error.
             t.context->applyBehaviourFlags(~(uint64_t{1} << 44));
             t.context->setProgram(t.programOf("mov oc, v0"));
             ASSERT_TRUE(t.context->setTextureAt(0, nullptr, nullptr));
             ASSERT_TRUE(t.context->setRenderToTexture(t.context->newTexture(8, 8), false, 0, 0, 0));
         },
         context3d::kProfileBaseline},
        {"a render target with uploaded contents needs no clear",
         [](auto& t) {
             auto* target = t.context->newTexture(8, 8);
             uploadAllLevels(*target);
             ASSERT_TRUE(t.context->setRenderToTexture(target, false, 0, 0, 0));
         }},
        {"a scissor overlapping the target's corner", [](auto& t) { t.context->setScissorRectangle(-5, 63, 6, 10); }},
        {"an anisotropic filter without mip maps",
         [](auto& t) {
             // This row has to stay last: the check after the loop reads the sampler state that
             // its draw left in the context.
             t.context->setProgram(t.programOf("tex ft0, v0, fs0 <2d,linear,mipnone,clamp,ignoresampler>\nmov oc, ft0"));
             ASSERT_TRUE(t.context->setSamplerStateAt(0, 0, 4, 0, nullptr));
         }},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.profile);
        c.change(*this);
        // Dropping the clear and whatever the change issued leaves the draw as the single command
        // to count.
        context->executed.clear();
        EXPECT_TRUE(draw());
        ASSERT_EQ(context->executed.size(), 1u);
        EXPECT_TRUE(context->executed[0].validated);
    }
    // The anisotropic filter fell back to linear in the state.
    EXPECT_EQ(context->state().samplers[0].filter(), context3d::kFilterLinear);
}

TEST_F(Context3DDrawTest, VideoTexturesLatchBeforeEachDraw) {
    build();
    auto* video = context->newVideoTexture();
    ASSERT_TRUE(context->setTextureAt(0, video, nullptr));
    ASSERT_TRUE(draw());
    ASSERT_TRUE(draw());
    // The second draw is identical and skips the state checks, yet it latches again. Otherwise the
    // video would stand still while nothing else changes.
    EXPECT_EQ(video->latched, 2);
    VideoFrameConversion conversion;
    conversion.coefficients[7] = 0.5f;
    conversion.value = 9;
    video->setFrameConversion(&conversion, 2, 1.5f);
    EXPECT_EQ(video->frameConversion().coefficients[7], 0.5f);
    EXPECT_EQ(video->conversionMode(), 2u);
    // A null conversion puts the defaults back: value reads 0 and no longer the 9 set before.
    video->setFrameConversion(nullptr, 5, 0.0f);
    EXPECT_EQ(video->frameConversion().value, 0u);
    EXPECT_TRUE(video->setFrameSize(320, 240));
    EXPECT_EQ(video->frameWidth(), 320u);
}

TEST_F(Context3DDrawTest, AScriptErrorInTheBackEndRestoresTheState) {
    build();
    // The back end throws in the middle of a command, while the state is submitted. It must become
    // editable again on the way out, or the draw at the end of this test could not run.
    context->throwFromExecute = true;
    EXPECT_THROW(draw(), std::runtime_error);
    EXPECT_EQ(context->editableState(), &context->state());
    EXPECT_EQ(context->submittedState(), nullptr);
    context->throwFromExecute = false;
    EXPECT_TRUE(draw());
}

TEST_F(Context3DDrawTest, CommandsWithoutEffect) {
    build();
    struct NoEffectCase {
        const char* name;
        std::function<void(Context3DState&)> change;
        bool noEffect;
    };
    // The rows work on a bare state without a context, since the decision depends on nothing but
    // the state's fields.
    const NoEffectCase cases[] = {
        {"a draw", [](Context3DState&) {}, false},
        {"a clear of nothing", [](Context3DState& s) { s.commandKind = CommandKind::Clear; s.clearMask = 0; }, true},
        {"a clear of depth", [](Context3DState& s) { s.commandKind = CommandKind::Clear; s.clearMask = 2; }, false},
        {"both faces culled", [](Context3DState& s) { s.cullFace = context3d::kFaceFrontAndBack; }, true},
        {"nothing written", [](Context3DState& s) { s.writeMask = 0; }, true},
        {"no triangles", [](Context3DState& s) { s.numTriangles = 0; }, true},
        {"nothing written but stencil on both faces",
         [](Context3DState& s) {
             // The stencil settings keep the draw alive although no colour is written. They count
             // because the target has depth and stencil.
             s.writeMask = 0;
             s.currentTarget.depthAndStencil = true;
             s.frontStencil = s.backStencil = {0, 0, 0, 7};
         },
         false},
        {"stencil only on the culled face",
         [](Context3DState& s) {
             // Here the front face alone has stencil work and is culled, so nothing is left to do.
             s.writeMask = 0;
             s.currentTarget.depthAndStencil = true;
             s.frontStencil = {0, 0, 0, 7};
             s.cullFace = context3d::kFaceFront;
         },
         true},
    };
    for (const NoEffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Context3DState state;
        // No triangles would by itself mean no effect, so each row starts from two and its own
        // change decides.
        state.numTriangles = 2;
        c.change(state);
        EXPECT_EQ(Context3DCore::commandHasNoEffect(state), c.noEffect);
    }
    // faces is the expected code for the stencil sides in use. Settings on the front alone give 3
    // with nothing culled, 2 with the back culled and 0 with the front culled. Equal settings on
    // both sides give 1, and without depth and stencil in the target the same settings give 0.
    struct StencilCase {
        StencilSettings front, back;
        uint32_t cullFace;
        bool depthAndStencil;
        uint32_t faces;
    };
    const StencilCase stencils[] = {
        {{}, {}, 0, true, 0},
        {{1, 0, 0, 0}, {1, 0, 0, 0}, 0, true, 1},
        {{1, 0, 0, 0}, {1, 0, 0, 0}, 0, false, 0},
        {{1, 0, 0, 0}, {}, 0, true, 3},
        {{1, 0, 0, 0}, {}, context3d::kFaceFront, true, 0},
        {{}, {0, 2, 0, 0}, context3d::kFaceFront, true, 1},
        {{1, 0, 0, 0}, {}, context3d::kFaceBack, true, 2},
        {{}, {0, 2, 0, 0}, context3d::kFaceBack, true, 0},
    };
    for (const StencilCase& c : stencils) {
        Context3DState state;
        state.frontStencil = c.front;
        state.backStencil = c.back;
        state.cullFace = c.cullFace;
        state.currentTarget.depthAndStencil = c.depthAndStencil;
        EXPECT_EQ(Context3DCore::stencilFacesInUse(state), c.faces);
    }
}

TEST_F(Context3DDrawTest, ClearMasksAndPresent) {
    build();
    RecordingErrorTarget toplevel;
    bool firstAfterGap = false;
    // The prepared frame was cleared: it is shown, the first after a gap.
    EXPECT_TRUE(context->present(false, &toplevel, firstAfterGap));
    EXPECT_TRUE(firstAfterGap);
    EXPECT_EQ(context->presentCount(), 1u);
    // A shown frame empties the mask, so the next one must be cleared anew before it can draw or
    // be shown.
    EXPECT_EQ(context->backBufferClearedMask(), 0u);
    // Without a colour clear nothing is shown; error checking raises 3692.
    clearColor(context3d::kClearDepth);
    // Counted here so that the checks below can tell a refused present, which keeps the count,
    // from a shown one, which resets it.
    ASSERT_TRUE(context->countDrawCall());
    EXPECT_FALSE(context->present(false, &toplevel, firstAfterGap));
    EXPECT_TRUE(toplevel.raised.empty());
    EXPECT_EQ(context->presented, 1);
    EXPECT_EQ(context->drawCallCount(), 1u);  // kept
    EXPECT_EQ(context->backBufferClearedMask(), context3d::kClearDepth);
    // The same frame again, this time with error checking: the result is still false, but the
    // reason is raised. The refusal above kept the mask, so the state is unchanged.
    EXPECT_FALSE(context->present(true, &toplevel, firstAfterGap));
    ASSERT_EQ(toplevel.raised.size(), 1u);
    EXPECT_EQ(toplevel.raised[0].id, 3692);
    // Without a toplevel present does nothing at all.
    clearColor();
    // The frame now has its colour clear, so the missing toplevel is the only reason for not
    // showing it. The clear survives, and the next present shows this very frame.
    EXPECT_FALSE(context->present(false, nullptr, firstAfterGap));
    EXPECT_EQ(context->presented, 1);
    // The next shown frame follows frames not shown.
    EXPECT_TRUE(context->present(false, &toplevel, firstAfterGap));
    EXPECT_TRUE(firstAfterGap);
    clearColor();
    EXPECT_TRUE(context->present(false, &toplevel, firstAfterGap));
    // This present directly follows a shown one, so there is no gap.
    EXPECT_FALSE(firstAfterGap);
    EXPECT_EQ(context->drawCallCount(), 0u);
    // Clears while rendering to a texture go to the render-target mask.
    ASSERT_TRUE(context->setRenderToTexture(context->newTexture(8, 8), true, 0, 0, 0));
    clearColor(context3d::kClearAll);
    EXPECT_EQ(context->renderTargetClearedMask(), context3d::kClearAll);
    // The present above emptied this mask, and the clear went to the texture's mask alone.
    EXPECT_EQ(context->backBufferClearedMask(), 0u);
}

TEST_F(Context3DDrawTest, ReadBackChecksTargetsAndClears) {
    build();
    // Unlike present, reading back works without a toplevel as long as the buffer is configured
    // and cleared.
    EXPECT_TRUE(context->prepareReadback(nullptr));
    ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, true, {}));
    RecordingErrorTarget toplevel;
    // The new configuration has depth and stencil that were never cleared, so the clear made in
    // build no longer suffices.
    EXPECT_FALSE(context->prepareReadback(&toplevel));
    ASSERT_EQ(toplevel.raised.size(), 1u);
    EXPECT_EQ(toplevel.raised[0].id, 3692);
    (void)context->configureBackBuffer(16, 16, 0, false, {});
    // The size 16 by 16 was refused, and that leaves the context without a configured back buffer
    // rather than with the previous one. The toplevel collects errors, hence the second entry.
    EXPECT_FALSE(context->prepareReadback(&toplevel));
    ASSERT_EQ(toplevel.raised.size(), 2u);
    EXPECT_EQ(toplevel.raised[1].id, 3698);
}

TEST_F(Context3DDrawTest, DrawLimitPerFrame) {
    build();
    for (uint32_t count = 0; count < context3d::kMaxDrawCalls; ++count) ASSERT_TRUE(context->countDrawCall());
    // The call over the limit is refused and not counted, so the count stays at the maximum until
    // it is reset.
    EXPECT_FALSE(context->countDrawCall());
    EXPECT_EQ(context->drawCallCount(), context3d::kMaxDrawCalls);
    context->resetDrawCallCount();
    EXPECT_TRUE(context->countDrawCall());
}

TEST_F(Context3DDrawTest, RenderTargetCache) {
    build();
    // The targets are new and the fixture's texture is not needed, so the program samples nothing
    // and sampler 0 is emptied with it.
    context->setProgram(programOf("mov oc, v0"));
    ASSERT_TRUE(context->setTextureAt(0, nullptr, nullptr));
    // Seventeen configurations: sixteen entries, the last reused.
    std::vector<RecordingTexture*> targets;
    for (uint32_t size = 1; size <= 17; ++size) {
        // The widths run from 4 to 68 in steps of 4, so no two configurations are alike and none
        // can be found in the cache.
        targets.push_back(context->newTexture(size * 4, 4));
        ASSERT_TRUE(context->setRenderToTexture(targets.back(), false, 0, 0, 0));
        clearColor();
        // The clear is the first command on the new target and switches to it. The draw after it
        // stays there and must not report another change.
        EXPECT_TRUE(context->executed.back().targetChanged);
        ASSERT_TRUE(draw());
        EXPECT_FALSE(context->executed.back().targetChanged);
    }
    EXPECT_EQ(context->renderTargetCount(), 16u);
    EXPECT_EQ(context->renderTargetsMade, 17);  // the back buffer's and sixteen cached
    // The seventeenth configuration finds the cache full and takes over the last entry, index 15,
    // which held the sixteenth. No new target is made for it.
    EXPECT_EQ(context->currentRenderTargetEntry(), 15);
    EXPECT_EQ(context->executed.back().target, context->cachedRenderTarget(15));
    // Textures left behind were detached and must rebuild their mip levels.
    EXPECT_TRUE(targets[0]->mipmapsDirty);
    // Attachments count as pending uses. The first texture was released when the next target was
    // taken, and the last is still attached to the current one.
    EXPECT_EQ(targets[0]->pendingUses(), 0u);
    EXPECT_EQ(targets[16]->pendingUses(), 1u);
    // A present sweeps, at the next acquisition, the entries unused since the previous sweep.
    RecordingErrorTarget toplevel;
    bool firstAfterGap = false;
    // Clears go to whatever target is set, so the back buffer must be selected first. Otherwise
    // its mask stays empty and the present is refused.
    const auto presentFrame = [&] {
        ASSERT_TRUE(context->setRenderToTexture(nullptr, false, 0, 0, 0));
        clearColor();
        ASSERT_TRUE(context->present(false, &toplevel, firstAfterGap));
    };
    presentFrame();
    ASSERT_TRUE(context->setRenderToTexture(targets[3], false, 0, 0, 0));
    clearColor();
    ASSERT_TRUE(draw());
    // The entries were all used since they were made, so this sweep finds none to drop. It resets
    // their flags, and the draw to the fourth texture marks that entry alone.
    EXPECT_EQ(context->renderTargetCount(), 16u);  // the first sweep only clears the flags
    presentFrame();
    ASSERT_TRUE(context->setRenderToTexture(targets[3], false, 0, 0, 0));
    clearColor();
    ASSERT_TRUE(draw());
    // The second sweep drops the fifteen entries not used since the first. The survivor moves up
    // to index 0, so an index from before a sweep must not be kept.
    EXPECT_EQ(context->renderTargetCount(), 1u);
    EXPECT_EQ(context->executed.back().target, context->cachedRenderTarget(0));
}

TEST_F(Context3DDrawTest, DeferredDeletionWhileAttached) {
    build();
    context->setProgram(programOf("mov oc, v0"));
    ASSERT_TRUE(context->setTextureAt(0, nullptr, nullptr));
    auto* target = context->newTexture(8, 8);
    ASSERT_TRUE(context->setRenderToTexture(target, false, 0, 0, 0));
    clearColor();
    ASSERT_TRUE(draw());
    // The draw attached the texture to a cached render target, and this use is what delays its
    // deletion below.
    ASSERT_EQ(target->pendingUses(), 1u);
    // The script drops the texture: it waits, attached, on the deferred list.
    ASSERT_TRUE(context->setRenderToTexture(nullptr, false, 0, 0, 0));
    // Choosing the back buffer changed only the state. No command has run since, so the texture is
    // still attached and cannot be deleted at once.
    handles.dispose(target);
    ASSERT_EQ(context->deferredResources().size(), 1u);
    // Taken after the script let go of the texture, so its memory is still included.
    const uint64_t booked = context->bookedMemory(ResourceKind::Texture);
    // Drawing to the back buffer detaches it; the present deletes it.
    clearColor();
    ASSERT_TRUE(draw());
    // The draw switched to the back buffer and so released the texture, but the list is emptied at
    // a present and not during a draw.
    EXPECT_EQ(context->deferredResources().size(), 1u);
    RecordingErrorTarget toplevel;
    bool firstAfterGap = false;
    ASSERT_TRUE(context->present(false, &toplevel, firstAfterGap));
    EXPECT_TRUE(context->deferredResources().empty());
    // The booking falls by exactly the one 8 by 8 texture. The fixture's own texture has the same
    // size and stays booked, so a double release would show here.
    EXPECT_EQ(context->bookedMemory(ResourceKind::Texture), booked - Context3DCore::textureBytes(8, 8, 1, false));
}

}  // namespace
}  // namespace lumio
