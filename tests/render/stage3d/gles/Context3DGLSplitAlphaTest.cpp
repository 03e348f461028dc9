// Block textures whose alpha is a second texture: on an ES 2 device with ETC1 and no alpha block
// format, a compressedAlpha texture holds ETC1 colour blocks and ETC1 blocks whose green is the
// alpha (written by zudpack's encoder), takes two texture units, and moves the samplers after it up
// by one. The drawn texels are compared with the engine's software ETC1 decoder.
#include "render/codecs/EtcBlocks.h"
#include "tests/render/stage3d/gles/Context3DGLSupport.h"
#include "tools/zudpack/pack/ZudPackEncoders.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::GLContext3DHarness;

constexpr const char* kEs2EtcOnlyExtensions =
    "GL_OES_texture_half_float GL_OES_texture_half_float_linear GL_OES_standard_derivatives "
    "GL_OES_compressed_ETC1_RGB8_texture";
constexpr uint32_t kCompressedAlphaFormat = 8;
constexpr int32_t kSide = 8;  // texels, drawn 4x4 pixels each on a 32x32 back buffer

// A picture with colour ramps, a checker and an alpha ramp across it, as 0xAARRGGBB.
zudpack::Picture rampPicture() {
    zudpack::Picture picture{kSide, kSide, {}};
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const uint32_t alpha = static_cast<uint32_t>(x * 32 + 16), red = static_cast<uint32_t>(y * 30);
            const uint32_t green = ((x + y) & 1) != 0 ? 200 : 40, blue = static_cast<uint32_t>(255 - x * 20);
            picture.pixels.push_back(alpha << 24 | red << 16 | green << 8 | blue);
        }
    }
    return picture;
}

// A quad sampling two textures, either texel chosen by the constants: fc0 weighs the first
// sampler's (declared with `firstSampler`), fc1 the second's, a plain one.
class TwoSamplerScene {
public:
    TwoSamplerScene(GLContext3DHarness& harness, const std::string& firstSampler) : harness_(harness) {
        quad_ = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
        indices_ = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
        program_ = harness.newProgram("mov op, va0\nmov v0, va1",
                                      "tex ft0, v0, fs0 " + firstSampler +
                                          "\ntex ft1, v0, fs1 <2d,nearest,mipnone,clamp>\n"
                                          "mul ft0, ft0, fc0\nmul ft1, ft1, fc1\nadd oc, ft0, ft1");
    }
    void draw(TextureGL* first, TextureGL* second, std::array<float, 4> fromFirst, std::array<float, 4> fromSecond) {
        harness_.clear(0, 0, 0, 0);
        EXPECT_TRUE(harness_.context->setProgram(program_));
        EXPECT_TRUE(harness_.context->setVertexBufferAt(0, quad_, 0, stage3dtest::kGLStreamFloat3, nullptr));
        EXPECT_TRUE(harness_.context->setVertexBufferAt(1, quad_, 3, stage3dtest::kGLStreamFloat2, nullptr));
        EXPECT_TRUE(harness_.context->setTextureAt(0, first, nullptr));
        EXPECT_TRUE(harness_.context->setTextureAt(1, second, nullptr));
        harness_.setFragmentConstant(0, fromFirst);
        harness_.setFragmentConstant(1, fromSecond);
        EXPECT_TRUE(harness_.draw(indices_, 2));
        harness_.present();
    }

private:
    GLContext3DHarness& harness_;
    VertexBufferGL* quad_;
    IndexBufferGL* indices_;
    ProgramGL* program_;
};

// One magenta texel, half transparent.
TextureGL* magentaTexture(GLContext3DHarness& harness) {
    TextureGL* plain = harness.newTexture(1, 1);
    const uint8_t magenta[4] = {0xC0, 0x10, 0xE0, 0x80};  // bgra
    plain->uploadLevel = 0;
    EXPECT_TRUE(plain->uploadFromMemory({magenta, 4, 1, 1, 1, false}, false));
    return plain;
}

TEST(Context3DGLSplitAlpha, EtcPairsSampleOnTwoUnitsAndShiftTheSamplersAfterThem) {
    GLContext3DHarness harness(2);
    ASSERT_TRUE(harness.glHost.usable());
    gl().overrideString(GL_EXTENSIONS, kEs2EtcOnlyExtensions);
    ASSERT_TRUE(harness.start(32, 32, 0, false, context3d::kProfileBaseline));
    ASSERT_EQ(harness.context->compressedFormats(), 0x22u);

    const zudpack::Picture picture = rampPicture();
    const std::vector<uint8_t> blocks = zudpack::encodeEtc1(picture, true);
    std::vector<uint32_t> expected(kSide * kSide);
    decodeEtc1Blocks(blocks.data(), expected.data(), kSide, kSide, false);
    decodeEtc1Blocks(blocks.data() + blocks.size() / 2, expected.data(), kSide, kSide, true);

    TextureGL* split = harness.newTexture(kSide, kSide, kCompressedAlphaFormat);
    split->setCompressedKind(0x20);  // the kind the compressed upload gives an ETC1 alpha payload
    split->uploadLevel = 0;
    const TextureUploadSource payload{blocks.data(), 16 * kSide / 4, kCompressedAlphaFormat, kSide, kSide, false};
    ASSERT_TRUE(split->uploadFromMemory(payload, false));
    // A plain texture on the next sampler: it must land on the unit after the alpha texture's.
    TextureGL* plain = magentaTexture(harness);
    TwoSamplerScene scene(harness, "<2d,nearest,mipnone,clamp,dxt5>");
    scene.draw(split, plain, {1, 1, 1, 1}, {0, 0, 0, 0});
    uint32_t alphaSeen = 0;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const uint32_t want = expected[static_cast<size_t>(y * kSide + x)];
            EXPECT_EQ(harness.pixel(x * 4 + 2, y * 4 + 2), want) << "texel " << x << "," << y;
            alphaSeen |= 1u << (want >> 29);
        }
    }
    EXPECT_GT(std::popcount(alphaSeen), 4) << "the alpha ramp survives encoding";

    scene.draw(split, plain, {0, 0, 0, 0}, {1, 1, 1, 1});
    EXPECT_EQ(harness.pixel(16, 16), 0x80E010C0u);
}

// Whatever the bound texture keeps and however the program declares its sampler, the texel keeps
// its alpha and the next sampler reads its own texture: a split texture read through a plain sampler
// has its alpha read from the alpha texture (by a variant of the program taking a second unit), and
// a compressedAlpha texture decoded in software read through a dxt5 sampler takes two units (the
// decoded texture keeps an alpha texture too).
TEST(Context3DGLSplitAlpha, UnitsFollowTheProgramsSamplersWhateverTheTextureKeeps) {
    struct UnitCase {
        const char* name;
        const char* firstSampler;
        bool splitTexture;
    };
    const UnitCase cases[] = {
        {"split texture through a plain sampler", "<2d,nearest,mipnone,clamp>", true},
        {"decoded texture through a dxt5 sampler", "<2d,nearest,mipnone,clamp,dxt5>", false},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GLContext3DHarness harness(2);
        ASSERT_TRUE(harness.glHost.usable());
        gl().overrideString(GL_EXTENSIONS, kEs2EtcOnlyExtensions);
        ASSERT_TRUE(harness.start(32, 32, 0, false, context3d::kProfileBaseline));
        harness.context->applyBehaviourFlags(0);  // content that reads formats its own way
        TextureGL* first = harness.newTexture(kSide, kSide, kCompressedAlphaFormat);
        first->setCompressedKind(c.splitTexture ? 0x20 : 0);
        first->uploadLevel = 0;
        uint32_t firstColour = 0;
        if (c.splitTexture) {
            const std::vector<uint8_t> blocks = zudpack::encodeEtc1(rampPicture(), true);
            std::vector<uint32_t> decoded(kSide * kSide);
            decodeEtc1Blocks(blocks.data(), decoded.data(), kSide, kSide, false);
            decodeEtc1Blocks(blocks.data() + blocks.size() / 2, decoded.data(), kSide, kSide, true);
            firstColour = decoded[0];
            EXPECT_LT(firstColour >> 24, 0xFFu) << "the picture's first texel is translucent";
            const TextureUploadSource payload{blocks.data(), 16 * kSide / 4, kCompressedAlphaFormat, kSide, kSide, false};
            ASSERT_TRUE(first->uploadFromMemory(payload, false));
        } else {
            std::vector<uint8_t> bgra;
            for (int32_t i = 0; i < kSide * kSide; ++i) bgra.insert(bgra.end(), {0x30, 0x60, 0x90, 0xA0});
            firstColour = 0xA0906030u;
            ASSERT_TRUE(first->uploadFromMemory({bgra.data(), kSide * 4, 1, kSide, kSide, false}, false));
        }
        TextureGL* plain = magentaTexture(harness);
        TwoSamplerScene scene(harness, c.firstSampler);
        scene.draw(first, plain, {0, 0, 0, 0}, {1, 1, 1, 1});
        EXPECT_EQ(harness.pixel(2, 2), 0x80E010C0u);
        scene.draw(first, plain, {1, 1, 1, 1}, {0, 0, 0, 0});
        EXPECT_EQ(harness.pixel(2, 2), firstColour);
        if (!c.splitTexture) continue;
        // The program as declared again, with a plain texture on the plain sampler.
        scene.draw(plain, plain, {1, 1, 1, 1}, {0, 0, 0, 0});
        EXPECT_EQ(harness.pixel(2, 2), 0x80E010C0u);
    }
}

// The context's texture memory holds what the GPU keeps: an ETC1 pair's alpha blocks are within its
// format's booking (16 bytes a block), a compressedAlpha texture decoded in software adds its alpha
// texture of 4-byte pixels with their mip levels (once, however often it is uploaded), and disposing
// of either gives all of it back.
TEST(Context3DGLSplitAlpha, AnAlphaTextureOfItsOwnIsBooked) {
    const struct {
        const char* name;
        uint32_t compressedKind;
        uint64_t alphaTextureBytes;
    } cases[] = {{"ETC1 pair", 0x20, 0}, {"decoded in software", 0, kSide * kSide * 4 * 3 / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLContext3DHarness harness(2);
        ASSERT_TRUE(harness.glHost.usable());
        gl().overrideString(GL_EXTENSIONS, kEs2EtcOnlyExtensions);
        ASSERT_TRUE(harness.start(32, 32, 0, false, context3d::kProfileBaseline));
        TextureGL* texture = harness.newTexture(kSide, kSide, kCompressedAlphaFormat);
        const uint64_t blocks = Context3DCore::textureBytes(kSide, kSide, kCompressedAlphaFormat, false);
        ASSERT_TRUE(harness.context->reserveResource(ResourceKind::Texture, blocks));
        texture->setBooking(blocks);
        texture->setCompressedKind(c.compressedKind);
        texture->uploadLevel = 0;
        const std::vector<uint8_t> etc = zudpack::encodeEtc1(rampPicture(), true);
        const std::vector<uint8_t> bgra(kSide * kSide * 4, 0x80);
        const TextureUploadSource payload = c.compressedKind != 0
            ? TextureUploadSource{etc.data(), 16 * kSide / 4, kCompressedAlphaFormat, kSide, kSide, false}
            : TextureUploadSource{bgra.data(), kSide * 4, 1, kSide, kSide, false};
        for (int upload = 0; upload < 2; ++upload) ASSERT_TRUE(texture->uploadFromMemory(payload, false));
        EXPECT_EQ(harness.context->bookedMemory(ResourceKind::Texture), blocks + c.alphaTextureBytes);
        harness.handles.dispose(texture);
        EXPECT_EQ(harness.context->bookedMemory(ResourceKind::Texture), 0u);
    }
}

// Every unit a program needs must exist on the device: with two, a dxt5 sampler and another one
// (three units) are refused at upload, two plain samplers are not.
TEST(Context3DGLSplitAlpha, AProgramNeedingMoreUnitsThanTheDeviceHasIsRefused) {
    GLContext3DHarness harness(2);
    ASSERT_TRUE(harness.glHost.usable());
    gl().overrideString(GL_EXTENSIONS, kEs2EtcOnlyExtensions);
    gl().overrideInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 2);
    ASSERT_TRUE(harness.start(32, 32, 0, false, context3d::kProfileBaseline));
    const struct {
        const char* firstFlags;
        bool accepted;
    } cases[] = {{"", true}, {",dxt5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstFlags);
        auto* program = harness.handles.hold(static_cast<ProgramGL*>(harness.context->createProgramBackend()));
        const std::vector<uint8_t> vertex = stage3dtest::assembleOrFail("vertex", "mov op, va0\nmov v0, va1", 1, true);
        const std::vector<uint8_t> fragment = stage3dtest::assembleOrFail(
            "fragment",
            std::string("tex ft0, v0, fs0 <2d,nearest,mipnone,clamp") + c.firstFlags +
                ">\ntex ft1, v0, fs1 <2d,nearest,mipnone,clamp>\nadd oc, ft0, ft1",
            1, true);
        EXPECT_EQ(uploadProgram(*program, vertex.data(), vertex.size(), fragment.data(), fragment.size(), nullptr), c.accepted);
    }
}

// Each face of a cube keeps its own ETC1 pair: a solid colour and alpha per face, every level
// uploaded, sampled along the face's axis.
TEST(Context3DGLSplitAlpha, CubeFacesTakeTheirAlphaHalves) {
    GLContext3DHarness harness(2);
    ASSERT_TRUE(harness.glHost.usable());
    gl().overrideString(GL_EXTENSIONS, kEs2EtcOnlyExtensions);
    ASSERT_TRUE(harness.start(32, 32, 0, false, context3d::kProfileBaseline));
    CubeTextureGL* cube = harness.newCubeTexture(4, kCompressedAlphaFormat);
    cube->setCompressedKind(0x20);
    std::array<uint32_t, 6> expected{};
    for (uint32_t face = 0; face < 6; ++face) {
        const uint32_t colour = (0x30u + face * 0x28u) << 24 | (face * 0x30u) << 16 | 0x9000u | (0xF0u - face * 0x20u);
        for (uint32_t level = 0; level < 3; ++level) {
            const int32_t side = 4 >> level;
            const zudpack::Picture picture{side, side, std::vector<uint32_t>(static_cast<size_t>(side * side), colour)};
            const std::vector<uint8_t> blocks = zudpack::encodeEtc1(picture, true);
            if (level == 0) {
                std::array<uint32_t, 16> decoded{};
                decodeEtc1Blocks(blocks.data(), decoded.data(), 4, 4, false);
                decodeEtc1Blocks(blocks.data() + 8, decoded.data(), 4, 4, true);
                expected[face] = decoded[5];
            }
            cube->uploadLevel = level;
            cube->uploadFace = face;
            const TextureUploadSource payload{blocks.data(), 16, kCompressedAlphaFormat, static_cast<uint32_t>(side),
                                              static_cast<uint32_t>(side), false};
            ASSERT_TRUE(cube->uploadFromMemory(payload, false)) << "face " << face << " level " << level;
        }
    }
    EXPECT_EQ(stage3dtest::sampleCubeFaces(harness, cube, ",dxt5"), expected);
}

}  // namespace
}  // namespace lumio
