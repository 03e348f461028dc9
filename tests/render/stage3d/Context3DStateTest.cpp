// The context core's state: back-buffer configuration and maxima, stamps and behaviour switches,
// setters and their refusals (RangeError 2006 with a toplevel, false without), sampler merging on
// setProgram, constant banks, render-to-texture slots and the fixed-function stores.
#include "render/stage3d/Context3DCore.h"
#include "tests/render/stage3d/RecordingContext3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::RecordingContext3D;
using stage3dtest::RecordingErrorTarget;
using stage3dtest::ScriptHandles;

// Drives the setters of a RecordingContext3D and compares what the core then holds in state() with
// expected values, in tables where a rule has several limits. Tests share no context: each starts
// with its own, together with the ScriptHandles that keep the script-side references of the
// resources it makes. The handles are declared before the context, so the context is destroyed
// first and those references are released afterwards. Reference counts are checked along the way,
// because a slot that binds a resource has to add one reference and give it back when it is
// emptied.
class Context3DStateTest : public ::testing::Test {
protected:
    // The new context is built before the assignment destroys the old one, so both exist for a
    // moment and use the same handles. Resources made by the old context stay in the handles until
    // the test ends.
    void makeContext(int32_t profile) { context = std::make_unique<RecordingContext3D>(handles, profile); }

    ScriptHandles handles;
    // This initializer reads handles, so it depends on handles being declared above it.
    std::unique_ptr<RecordingContext3D> context = std::make_unique<RecordingContext3D>(handles);
};

TEST_F(Context3DStateTest, BackBufferConfiguration) {
    struct ConfigureCase {
        const char* name;
        int32_t width, height, antiAlias;
        bool accepted;
    };
    // The device maximum is the recorder's default of 4096, which makes 4097 the first height
    // refused. A width of -64 reads as 4294967232 when unsigned, far above that maximum.
    const ConfigureCase cases[] = {
        {"width below 32", 31, 100, 0, false},
        {"smallest size", 32, 32, 0, true},
        {"anti-aliasing 9", 64, 64, 9, false},
        {"anti-aliasing 8", 64, 64, 8, true},
        {"negative width compares as unsigned", -64, 64, 0, false},
        {"height above the device maximum", 64, 4097, 0, false},
        {"device maximum", 4096, 4096, 0, true},
    };
    for (const ConfigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a valid 100x100 buffer, so a size of zero after a refusal shows
        // that the earlier configuration was dropped, not that there never was one.
        ASSERT_TRUE(context->configureBackBuffer(100, 100, 0, false, {}));
        EXPECT_EQ(context->configureBackBuffer(c.width, c.height, c.antiAlias, false, {}), c.accepted);
        // A refusal leaves the back buffer unconfigured.
        EXPECT_EQ(context->backBufferWidth(), c.accepted ? c.width : 0);
        EXPECT_EQ(context->backBufferHeight(), c.accepted ? c.height : 0);
    }
}

TEST_F(Context3DStateTest, ReconfigurationKeepsScaleAndResetsTheClear) {
    ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, false, {2.0f, 1.5f, 3.0f}));
    EXPECT_EQ(context->state().currentTarget.contentsScale, 2.0f);
    EXPECT_EQ(context->state().currentTarget.zoomScale, 1.5f);
    context->clear(0, context3d::kClearColor, false, 0, 0, 0, 1, 1);
    EXPECT_EQ(context->backBufferClearedMask(), context3d::kClearColor);
    // The same size and options with another scale change nothing.
    ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, false, {4.0f, 4.0f, 16.0f}));
    // The call succeeded, yet the scale is still 2 and not 4, and the earlier clear still counts.
    EXPECT_EQ(context->state().backBuffer.contentsScale, 2.0f);
    EXPECT_EQ(context->backBufferClearedMask(), context3d::kClearColor);
    // Another size needs a new clear, unless the switch says otherwise.
    ASSERT_TRUE(context->configureBackBuffer(128, 64, 0, false, {}));
    // The width went from 64 to 128, so the earlier clear no longer counts and the mask is back to
    // zero.
    EXPECT_EQ(context->backBufferClearedMask(), 0u);
    context->clear(0, context3d::kClearColor, false, 0, 0, 0, 1, 1);
    // Zero turns the switches off, resetClearOnConfigure among them, so going from 128 to 256
    // keeps the mask of the clear just made.
    context->applyBehaviourFlags(0);
    ASSERT_TRUE(context->configureBackBuffer(256, 64, 0, false, {}));
    EXPECT_EQ(context->backBufferClearedMask(), context3d::kClearColor);
}

TEST_F(Context3DStateTest, BackBufferMaxima) {
    struct MaximumCase {
        const char* name;
        int32_t device;
        int32_t requested;  // 0: none set
        int32_t expected;
    };
    // The stored value is the request held between 32 and the smaller of the device size and
    // 16384. With a device of 20000, a request of 18000 becomes 16384; with a device of 4096, a
    // request of 9000 becomes 4096.
    const MaximumCase cases[] = {
        {"unset: the device's size", 4096, 0, 4096},
        {"unset: never above 16384", 20000, 0, 16384},
        {"below 32 stores 32", 4096, 10, 32},
        {"above the device stores the device's size", 4096, 9000, 4096},
        {"above 16384 on a large device", 20000, 18000, 16384},
        {"within range", 4096, 1000, 1000},
    };
    for (const MaximumCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each row keeps a maximum set by one row from reaching a row that
        // expects none.
        context = std::make_unique<RecordingContext3D>(handles);
        // The device size goes in before the setters run, because the maxima are limited against
        // it.
        context->deviceMaxBackBuffer = c.device;
        if (c.requested != 0) {
            context->setMaxBackBufferWidth(c.requested);
            context->setMaxBackBufferHeight(c.requested);
        }
        EXPECT_EQ(context->maxBackBufferWidth(), c.expected);
        EXPECT_EQ(context->maxBackBufferHeight(), c.expected);
        // The maximum itself is still in range and one more is not: with 1000 stored, 1000 passes
        // and 1001 fails. The lower limit of 32 holds whatever maximum is set.
        EXPECT_TRUE(context->widthInRange(c.expected));
        EXPECT_FALSE(context->widthInRange(c.expected + 1));
        EXPECT_FALSE(context->heightInRange(31));
    }
}

TEST_F(Context3DStateTest, StampsAndBehaviourSwitches) {
    EXPECT_EQ(Context3DCore::stampAfter(1), 2u);
    // Stamps run from 1 to 0xFFFFFFFE and then start again at 1, so neither 0 nor 0xFFFFFFFF
    // follows from a stamp in that range.
    EXPECT_EQ(Context3DCore::stampAfter(0xFFFFFFFDu), 0xFFFFFFFEu);
    EXPECT_EQ(Context3DCore::stampAfter(0xFFFFFFFEu), 1u);
    const uint32_t first = context->nextStamp();
    EXPECT_EQ(first, 2u);  // the first stamp after the initial 1
    EXPECT_EQ(context->nextStamp(), 3u);

    struct SwitchCase {
        uint32_t bit;
        // A pointer to member lets the loops below read each switch by its row instead of naming
        // it.
        bool Context3DBehaviourFlags::*flag;
    };
    const SwitchCase switches[] = {
        {37, &Context3DBehaviourFlags::readModeCheck},          {38, &Context3DBehaviourFlags::textureUploadSwitch},
        {39, &Context3DBehaviourFlags::resetClearOnConfigure},  {40, &Context3DBehaviourFlags::readModeError},
        {41, &Context3DBehaviourFlags::unmaskedStencilReference}, {44, &Context3DBehaviourFlags::clearBeforeFirstDraw},
    };
    // A default-constructed set has these six switches on; applyBehaviourFlags is what turns them
    // off.
    const Context3DBehaviourFlags initial;
    for (const SwitchCase& c : switches) EXPECT_TRUE(initial.*c.flag) << c.bit;
    for (const SwitchCase& c : switches) {
        // Just one bit is passed each time, and the other switches must then be off. The call
        // therefore replaces the whole set: after bit 38, the switch of bit 37 from the round
        // before is off again.
        context->applyBehaviourFlags(uint64_t{1} << c.bit);
        for (const SwitchCase& other : switches)
            EXPECT_EQ(context->behaviour().*other.flag, other.bit == c.bit) << c.bit << " " << other.bit;
    }
    EXPECT_EQ(profileLevelOf(context3d::kProfileBaselineConstrained), 0u);
    EXPECT_EQ(profileLevelOf(context3d::kProfileBaselineExtended), 1u);
    EXPECT_EQ(profileLevelOf(context3d::kProfileEnhanced), 5u);
    // The value 7 gives level 1, the same as the extended baseline profile.
    EXPECT_EQ(profileLevelOf(7), 1u);
}

TEST_F(Context3DStateTest, SlotNumbersOutOfRange) {
    // Both arrays hold 256 registers of four numbers, so the largest accepted count, 250 registers
    // or 1000 numbers, stays inside them.
    const std::vector<double> doubles(256 * 4, 1.0);
    const std::vector<float> floats(256 * 4, 1.0f);
    struct RefusalCase {
        const char* name;
        // The error target is a parameter so that each row can run twice, first without a toplevel
        // and then with one.
        std::function<bool(Stage3DErrorTarget*)> call;
        bool accepted;
    };
    // Bank 0 is the vertex bank with 250 registers, bank 1 the fragment bank with 200. The last
    // register plus the count decides: 249 plus 2 ends at 251 and 199 plus 2 at 201, so both are
    // refused although their first register exists.
    const RefusalCase cases[] = {
        {"stream 15", [&](Stage3DErrorTarget* t) { return context->setVertexBufferAt(15, nullptr, 0, 0, t); }, true},
        {"stream 16", [&](Stage3DErrorTarget* t) { return context->setVertexBufferAt(16, nullptr, 0, 0, t); }, false},
        {"texture 16", [&](Stage3DErrorTarget* t) { return context->setTextureAt(16, nullptr, t); }, false},
        {"sampler state 16", [&](Stage3DErrorTarget* t) { return context->setSamplerStateAt(16, 0, 0, 0, t); }, false},
        {"sampler state 15", [&](Stage3DErrorTarget* t) { return context->setSamplerStateAt(15, 0, 0, 0, t); }, true},
        {"vertex constants 0..249",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromDoubles(0, 0, doubles.data(), 250, t); }, true},
        {"vertex constant 249 plus two",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromDoubles(0, 249, doubles.data(), 2, t); }, false},
        {"fragment constants 0..199",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromFloats(1, 0, floats.data(), 200, t); }, true},
        {"fragment constant 199 plus two",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromFloats(1, 199, floats.data(), 2, t); }, false},
        {"negative first register",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromFloats(1, -1, floats.data(), 1, t); }, false},
        {"negative register count",
         [&](Stage3DErrorTarget* t) { return context->setProgramConstantsFromFloats(0, 0, floats.data(), -1, t); }, false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(nullptr), c.accepted);
        // A fresh target for each row means the count of one below refers to this call alone.
        RecordingErrorTarget toplevel;
        EXPECT_EQ(c.call(&toplevel), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(toplevel.raised.empty());
        } else {
            // This has to be an ASSERT, since the next lines read the first entry, which an empty
            // list does not have.
            ASSERT_EQ(toplevel.raised.size(), 1u);
            EXPECT_EQ(toplevel.raised[0].errorClass, Stage3DErrorTarget::ErrorClass::RangeError);
            EXPECT_EQ(toplevel.raised[0].id, 2006);
            EXPECT_EQ(toplevel.raised[0].message, "The supplied index is out of bounds.");
        }
    }
    // Another bank or no values refuse silently, even with a toplevel.
    RecordingErrorTarget toplevel;
    EXPECT_FALSE(context->setProgramConstantsFromFloats(2, 0, floats.data(), 1, &toplevel));
    EXPECT_FALSE(context->setProgramConstantsFromFloats(0, 0, nullptr, 1, &toplevel));
    EXPECT_TRUE(toplevel.raised.empty());
}

TEST_F(Context3DStateTest, ConstantBanksStoreFloats) {
    // The value 3e40 is beyond the largest float, about 3.4e38, so it shows what narrowing does to
    // a number that doesn't fit.
    const double doubles[8] = {0.1, -2.5, 3e40, 4, 5, 6, 7, 8};
    // Registers 248 and 249 are the last two of the bank. The first takes numbers 0 to 3 and the
    // second numbers 4 to 7, which is why component 3 of register 249 is 8.
    ASSERT_TRUE(context->setProgramConstantsFromDoubles(0, 248, doubles, 2, nullptr));
    EXPECT_EQ(context->state().vertexConstants[248][0], 0.1f);
    EXPECT_EQ(context->state().vertexConstants[248][2], static_cast<float>(3e40));  // infinity as a float
    EXPECT_EQ(context->state().vertexConstants[249][3], 8.0f);
    const float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    ASSERT_TRUE(context->setProgramConstantsFromFloats(1, 199, floats, 1, nullptr));
    EXPECT_EQ(context->state().fragmentConstants[199][3], 4.5f);
    // Vertex register 0 was never written: the first call began at 248 and the second went to the
    // other bank.
    EXPECT_EQ(context->state().vertexConstants[0][0], 0.0f);
}

// Sampler word fields as the state holds them.
struct Context3DSamplerFields {
    uint32_t registerType, wrap, mipFilter, filter;
    // EXPECT_EQ needs this comparison; it covers the four fields and leaves out special(), which
    // is checked on its own.
    bool operator==(const Context3DSamplerFields&) const = default;
};
// The values are matched to the fields by position, so their order must stay that of the struct.
// It differs from setSamplerStateAt, which takes wrap, filter, mip: the arguments 1, 0, 2 appear
// here as wrap 1, mip 2, filter 0.
Context3DSamplerFields context3DSamplerFieldsOf(SamplerWord word) { return {word.registerType(), word.wrap(), word.mipFilter(), word.filter()}; }

TEST_F(Context3DStateTest, ProgramSamplersMergeIntoTheState) {
    ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, false, {}));
    const std::string vertex = "mov op, va0\nmov v0, va1";
    // Sampler 0 brings its own settings, sampler 1 is marked ignoresampler, and sampler 3 is not
    // declared at all, which gives the three outcomes checked below.
    auto* declaring = context->newProgram(vertex,
                                          "tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\n"
                                          "tex ft1, v0, fs1 <2d,linear,mipnone,clamp,ignoresampler>\n"
                                          "add ft0, ft0, ft1\nmov oc, ft0");
    auto* plain = context->newProgram(vertex, "mov oc, v0");
    // wrap repeat, filter nearest, mip linear on samplers 0, 1 and 3.
    for (uint32_t sampler : {0u, 1u, 3u}) ASSERT_TRUE(context->setSamplerStateAt(sampler, 1, 0, 2, nullptr));
    ASSERT_TRUE(context->setProgram(declaring));
    // The program's own settings win, except where it leaves them to the state.
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[0]), (Context3DSamplerFields{5, 0, 0, 1}));
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[1]), (Context3DSamplerFields{5, 1, 2, 0}));
    EXPECT_EQ(context->state().samplers[1].special(), context3d::kSamplerIgnoreSettings);
    // An undeclared sampler loses only its register type.
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[3]), (Context3DSamplerFields{0, 1, 2, 0}));
    // A later sampler state overwrites; binding the same program again merges again.
    ASSERT_TRUE(context->setSamplerStateAt(0, 1, 0, 2, nullptr));
    // The setter replaces wrap, mip and filter but keeps register type 5, which came from the
    // program.
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[0]), (Context3DSamplerFields{5, 1, 2, 0}));
    ASSERT_TRUE(context->setProgram(declaring));
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[0]), (Context3DSamplerFields{5, 0, 0, 1}));
    // Another program without samplers undeclares them all.
    ASSERT_TRUE(context->setProgram(plain));
    // Only the register type is cleared; the settings merged from the previous program stay
    // behind.
    EXPECT_EQ(context3DSamplerFieldsOf(context->state().samplers[0]), (Context3DSamplerFields{0, 0, 0, 1}));
    // The one reference left is the script handle's. Binding this program twice has therefore not
    // left an extra reference behind, while the bound program below counts two.
    EXPECT_EQ(declaring->referenceCount(), 1u);
    EXPECT_EQ(plain->referenceCount(), 2u);
    ASSERT_TRUE(context->setProgram(nullptr));
    EXPECT_EQ(plain->referenceCount(), 1u);
}

TEST_F(Context3DStateTest, VertexSamplersFollowFragmentSlotsUnderEnhanced) {
    struct ProfileCase {
        int32_t profile;
        bool vertexBound;
    };
    for (const ProfileCase c : {ProfileCase{context3d::kProfileEnhanced, true}, ProfileCase{context3d::kProfileStandard, false}}) {
        SCOPED_TRACE(c.profile);
        makeContext(c.profile);
        auto* texture = context->newTexture(8, 8);
        ASSERT_TRUE(context->setTextureAt(2, texture, nullptr));
        ASSERT_TRUE(context->setTextureAt(5, texture, nullptr));
        EXPECT_EQ(context->state().textures[2].get(), texture);
        EXPECT_EQ(context->state().textures[5].get(), texture);
        // Under the enhanced profile a texture set on slot 2 is bound for the vertex stage too;
        // under the standard profile that stage stays empty.
        EXPECT_EQ(context->state().vertexTextures[2].get(), c.vertexBound ? texture : nullptr);
        // One reference is the handle's and two come from fragment slots 2 and 5. The enhanced
        // profile adds one for vertex slot 2 and none for slot 5, hence 4 and not 5.
        EXPECT_EQ(texture->referenceCount(), c.vertexBound ? 4u : 3u);
        ASSERT_TRUE(context->setSamplerStateAt(2, 1, 1, 1, nullptr));
        EXPECT_EQ(context->state().vertexSamplers[2].wrap(), c.vertexBound ? 1u : 0u);
    }
}

TEST_F(Context3DStateTest, FixedFunctionStores) {
    // Stencil actions: face none changes nothing; front and back store apart; both store both.
    EXPECT_FALSE(context->setStencilActions(context3d::kFaceNone, 4, 1, 2, 3));
    EXPECT_FALSE(context->state().frontStencil.anySet() || context->state().backStencil.anySet());
    EXPECT_TRUE(context->setStencilActions(context3d::kFaceFront, 4, 1, 2, 3));
    EXPECT_EQ(context->state().frontStencil, (StencilSettings{4, 1, 2, 3}));
    EXPECT_FALSE(context->state().backStencil.anySet());
    EXPECT_TRUE(context->setStencilActions(context3d::kFaceFrontAndBack, 7, 0, 0, 5));
    EXPECT_EQ(context->state().backStencil, (StencilSettings{7, 0, 0, 5}));
    // Setting both faces also overwrites the front values stored earlier, 4, 1, 2, 3.
    EXPECT_EQ(context->state().frontStencil, context->state().backStencil);

    // The reference is masked by the read mask unless the switch keeps it whole.
    context->setStencilReferenceValue(0x1FF, 0x0F, 0xFF);
    // Only the low eight bits of 0x1FF are kept, and the read mask of 0x0F is not applied while
    // unmaskedStencilReference is on.
    EXPECT_EQ(context->state().stencilReference, 0xFF);
    context->applyBehaviourFlags(0);
    context->setStencilReferenceValue(0x1FF, 0x0F, 0xF0);
    // With the switch off the mask counts: 0x1FF and 0x0F leave 0x0F.
    EXPECT_EQ(context->state().stencilReference, 0x0F);
    EXPECT_EQ(context->state().stencilReadMask, 0x0F);
    EXPECT_EQ(context->state().stencilWriteMask, 0xF0);

    // Colour mask bits 0-3, depth write bit 4.
    EXPECT_EQ(context->state().writeMask, 0x1Fu);
    context->setColorMask(true, false, true, false);
    // Red and blue set bits 0 and 2, which is 0x05, and the untouched depth bit adds 0x10.
    EXPECT_EQ(context->state().writeMask, 0x15u);
    context->setDepthTest(false, 6);
    // Depth and colour share this word, so each setter may change only its own bits: turning depth
    // writes off leaves 0x05, and turning them on again restores 0x15.
    EXPECT_EQ(context->state().writeMask, 0x05u);
    EXPECT_EQ(context->state().depthCompare, 6u);
    context->setDepthTest(true, 2);
    EXPECT_EQ(context->state().writeMask, 0x15u);
    context->setBlendFactors(3, 4);
    EXPECT_EQ(context->state().blendSource, 3u);
    EXPECT_EQ(context->state().blendDestination, 4u);
}

TEST_F(Context3DStateTest, RenderToTextureSlots) {
    ASSERT_TRUE(context->configureBackBuffer(64, 48, 2, true, {}));
    auto* texture = context->newTexture(32, 16);
    auto* cube = context->newCubeTexture(8);
    auto* compressed = context->newTexture(16, 16, 6);
    auto* broken = context->newTexture(16, 16);
    broken->failCreate = true;

    // Slot 4 is out of range and is refused although the texture itself is usable.
    EXPECT_FALSE(context->setRenderToTexture(texture, false, 0, 0, 4));
    // Here the slot is valid, but ensureCreated fails because of failCreate, and that refuses the
    // binding.
    EXPECT_FALSE(context->setRenderToTexture(broken, false, 0, 0, 0));
    // Slot 0 decides the current target.
    ASSERT_TRUE(context->setRenderToTexture(texture, true, 0, 4, 0));
    EXPECT_EQ(context->state().currentTarget.width, 32);
    EXPECT_EQ(context->state().currentTarget.height, 16);
    EXPECT_EQ(context->state().currentTarget.antiAlias, 4);
    EXPECT_EQ(texture->referenceCount(), 2u);
    // Binding the same texture again succeeds without taking a second reference; the count stays
    // at the handle's one plus the slot's one.
    EXPECT_TRUE(context->setRenderToTexture(texture, true, 0, 4, 0));
    EXPECT_EQ(texture->referenceCount(), 2u);
    // A cube texture is square; a compressed one is bound here and refused when drawing.
    ASSERT_TRUE(context->setRenderToTexture(cube, false, 3, 0, 1));
    EXPECT_EQ(context->state().renderToTexture[1].target.height, 8);
    EXPECT_EQ(context->state().renderToTexture[1].surfaceSelector, 3u);
    EXPECT_TRUE(context->setRenderToTexture(compressed, false, 0, 0, 2));
    // Emptying slot 0 returns to the back buffer.
    ASSERT_TRUE(context->setRenderToTexture(nullptr, false, 0, 0, 0));
    // The slot has given its reference back, and the current target again has the 64 pixel width
    // and the depth buffer configured at the start.
    EXPECT_EQ(texture->referenceCount(), 1u);
    EXPECT_EQ(context->state().currentTarget.width, 64);
    EXPECT_TRUE(context->state().currentTarget.depthAndStencil);
}

}  // namespace
}  // namespace lumio
