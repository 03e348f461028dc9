// What the GL back end learns of the device (strings, limits and extensions injected through the
// dispatch table), refusals while the application may not use GL, and cube textures reduced to the
// device's cube limit and drawn only once every level of every face is uploaded.
#include "tests/render/stage3d/gles/Context3DGLSupport.h"

#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

namespace lumio {
namespace {

using stage3dtest::GLContext3DHarness;
using stage3dtest::sampleCubeFaces;

struct DeviceProbeCase {
    const char* vendor;
    const char* renderer;
    const char* extensions;
    int32_t apiMajor;
    GLint maxTextureSize;
    int32_t profile;
    bool initializes;
    bool useBufferObjects;
    bool shadowSmallBuffers;
    uint32_t compressedFormats;
};

constexpr const char* kProbeHalfFloatAndDerivatives =
    "GL_OES_texture_half_float GL_OES_texture_half_float_linear GL_OES_standard_derivatives";

TEST(Context3DGLDevice, ProbeDecidesProfilesQuirksAndBlockFormats) {
    const DeviceProbeCase cases[] = {
        // ES 3 accepts every profile; ETC2 comes with it, DXT with the s3tc extension.
        {"Mesa", "llvmpipe", "GL_EXT_texture_compression_s3tc", 3, 4096, context3d::kProfileEnhanced, true, true, false, 0x99},
        // A 2048 texture limit serves baseline but not baselineExtended.
        {"Mesa", "llvmpipe", "", 3, 2048, context3d::kProfileBaseline, true, true, false, 0x88},
        {"Mesa", "llvmpipe", "", 3, 2048, context3d::kProfileBaselineExtended, false, true, false, 0},
        // ES 2 stops at standardConstrained, which needs half floats and derivatives.
        {"Mesa", "llvmpipe", kProbeHalfFloatAndDerivatives, 2, 4096, context3d::kProfileStandardConstrained, true, true, false, 0},
        {"Mesa", "llvmpipe", "GL_OES_texture_half_float", 2, 4096, context3d::kProfileStandardConstrained, false, true, false, 0},
        {"Mesa", "llvmpipe", kProbeHalfFloatAndDerivatives, 2, 4096, context3d::kProfileStandard, false, true, false, 0},
        // Adreno keeps vertex data in CPU memory; PowerVR keeps CPU copies of small buffers and
        // prefers DXT5 over PVRTC with alpha.
        {"Qualcomm", "Adreno (TM) 330", "", 3, 4096, context3d::kProfileStandard, true, false, true, 0x88},
        {"Imagination Technologies", "PowerVR SGX 543",
         "GL_IMG_texture_compression_pvrtc GL_EXT_texture_compression_dxt5", 2, 4096, context3d::kProfileBaseline, true, true,
         true, 0x14},
        // ES 2 with ETC1: alpha as a second ETC1 texture only where no alpha block format exists;
        // ES 3 reads ETC1 as ETC2.
        {"Mesa", "llvmpipe", "GL_OES_compressed_ETC1_RGB8_texture", 2, 4096, context3d::kProfileBaseline, true, true, false, 0x22},
        {"Mesa", "llvmpipe", "GL_OES_compressed_ETC1_RGB8_texture GL_EXT_texture_compression_s3tc", 2, 4096,
         context3d::kProfileBaseline, true, true, false, 0x13},
        {"Mesa", "llvmpipe", "GL_OES_compressed_ETC1_RGB8_texture", 3, 4096, context3d::kProfileStandard, true, true, false, 0x88},
        // An extension name that only starts another name is not present.
        {"Mesa", "llvmpipe", "GL_EXT_texture_compression_s3tc_srgb", 3, 4096, context3d::kProfileStandard, true, true, false, 0x88},
    };
    for (const DeviceProbeCase& c : cases) {
        GLContext3DHarness harness;
        ASSERT_TRUE(harness.glHost.usable());
        OffscreenStage3DHost host([&harness] { return harness.glHost.makeCurrent(); }, c.apiMajor);
        gl().overrideString(GL_VENDOR, c.vendor);
        gl().overrideString(GL_RENDERER, c.renderer);
        gl().overrideString(GL_EXTENSIONS, c.extensions);
        gl().overrideInteger(GL_MAX_TEXTURE_SIZE, c.maxTextureSize);
        Context3DGL context(host, c.profile, 40);
        EXPECT_EQ(context.initialize(), c.initializes) << c.vendor << " " << c.renderer << " profile " << c.profile;
        if (c.initializes) {
            EXPECT_EQ(context.device().useBufferObjects, c.useBufferObjects) << c.renderer;
            EXPECT_EQ(context.device().shadowSmallBuffers, c.shadowSmallBuffers) << c.renderer;
            EXPECT_EQ(context.compressedFormats(), c.compressedFormats) << c.renderer << " " << c.extensions;
        }
        gl().clearOverrides();
    }
}

TEST(Context3DGLDevice, AContextMadeWithoutAProfileTakesTheDevicesBest) {
    struct AutomaticCase {
        int32_t apiMajor;
        const char* extensions;
        GLint maxTextureSize;
        GLint maxVertexAttributes;
        GLint maxFragmentUniforms;
        int32_t profile;  // kProfileAutomatic: the device serves none
        uint32_t accepted = 0;  // the request's profiles, one bit each; 0 accepts any
    };
    constexpr uint32_t kBaselineOrStandard = (1u << context3d::kProfileBaseline) | (1u << context3d::kProfileStandard);
    const AutomaticCase cases[] = {
        {3, "", 1024, 16, 224, context3d::kProfileAutomatic},
        {3, "", 2048, 16, 224, context3d::kProfileBaseline},
        {3, "", 4095, 16, 224, context3d::kProfileBaseline},
        {3, "", 4096, 16, 224, context3d::kProfileEnhanced},
        {3, "", 4096, 15, 224, context3d::kProfileStandard},
        {3, "", 4096, 16, 199, context3d::kProfileStandard},
        {2, kProbeHalfFloatAndDerivatives, 4096, 16, 224, context3d::kProfileStandardConstrained},
        {2, "GL_OES_standard_derivatives", 4096, 16, 224, context3d::kProfileBaselineExtended},
        // Only accepted profiles are chosen from: the richest of them the device serves.
        {3, "", 4096, 16, 224, context3d::kProfileStandard, kBaselineOrStandard},
        {2, kProbeHalfFloatAndDerivatives, 4096, 16, 224, context3d::kProfileBaseline, kBaselineOrStandard},
        {3, "", 1024, 16, 224, context3d::kProfileAutomatic, kBaselineOrStandard},
    };
    for (const AutomaticCase& c : cases) {
        GLContext3DHarness harness;
        ASSERT_TRUE(harness.glHost.usable());
        OffscreenStage3DHost host([&harness] { return harness.glHost.makeCurrent(); }, c.apiMajor);
        gl().overrideString(GL_EXTENSIONS, c.extensions);
        gl().overrideInteger(GL_MAX_TEXTURE_SIZE, c.maxTextureSize);
        gl().overrideInteger(GL_MAX_VERTEX_ATTRIBS, c.maxVertexAttributes);
        gl().overrideInteger(GL_MAX_FRAGMENT_UNIFORM_VECTORS, c.maxFragmentUniforms);
        gl().overrideInteger(GL_MAX_VERTEX_UNIFORM_VECTORS, 256);
        Context3DGL context(host, context3d::kProfileAutomatic, 40, c.accepted);
        const bool served = c.profile != context3d::kProfileAutomatic;
        EXPECT_EQ(context.initialize(), served) << "ES " << c.apiMajor << " size " << c.maxTextureSize;
        if (served) {
            EXPECT_EQ(context.profile(), c.profile)
                << "ES " << c.apiMajor << " size " << c.maxTextureSize << " accepted " << c.accepted;
        }
        gl().clearOverrides();
    }
}

// A streaming texture samples from its finest uploaded level on, as the levels arrive from the
// smallest: through the base level on ES 3, through a texture per base level on ES 2.
TEST(Context3DGLDevice, AStreamingTextureSamplesFromItsFinestUploadedLevel) {
    for (const int32_t apiMajor : {2, 3}) {
        SCOPED_TRACE(::testing::Message() << "ES " << apiMajor);
        GLContext3DHarness harness(apiMajor);
        ASSERT_TRUE(harness.start(32, 32, 0, true, context3d::kProfileBaseline));
        TextureGL* texture = harness.newTexture(4, 4, 1, false, 2);
        VertexBufferGL* quad = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
        IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
        ProgramGL* reader =
            harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <2d,nearest,mipnearest,clamp>\nmov oc, ft0");
        // Level 2 (1x1) green, then level 1 (2x2) blue, then level 0 (4x4) red; bgra bytes.
        const std::array<std::array<uint8_t, 4>, 3> colours{{{0, 0, 0xFF, 0xFF}, {0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0xFF}}};
        const std::array<uint32_t, 3> seen{0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u};
        for (int32_t level = 2; level >= 0; --level) {
            const uint32_t side = 4u >> level;
            std::vector<uint8_t> pixels;
            for (uint32_t i = 0; i < side * side; ++i) pixels.insert(pixels.end(), colours[level].begin(), colours[level].end());
            texture->uploadLevel = static_cast<uint32_t>(level);
            ASSERT_TRUE(texture->uploadFromMemory({pixels.data(), side * 4, 1, side, side, false}, false));
            harness.clear(0, 0, 0, 1);
            ASSERT_TRUE(harness.context->setProgram(reader));
            ASSERT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, stage3dtest::kGLStreamFloat3, nullptr));
            ASSERT_TRUE(harness.context->setVertexBufferAt(1, quad, 3, stage3dtest::kGLStreamFloat2, nullptr));
            ASSERT_TRUE(harness.context->setTextureAt(0, texture, nullptr));
            EXPECT_TRUE(harness.draw(indices, 2));
            harness.present();
            EXPECT_EQ(harness.pixel(16, 16), seen[static_cast<size_t>(level)]) << "after level " << level;
        }
    }
}

// A BGRA render probe the driver refuses with more than one error takes them all: none is left to
// fail a later check.
TEST(Context3DGLDevice, ARefusedBgraProbeLeavesNoErrorBehind) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.glHost.usable());
    gl().injectErrorAfter(GLCall::TexImage2D, GL_INVALID_ENUM);
    gl().injectErrorAfter(GLCall::FramebufferTexture2D, GL_INVALID_OPERATION);
    harness.context = std::make_unique<Context3DGL>(harness.host, context3d::kProfileStandard, 40);
    ASSERT_TRUE(harness.context->initialize());
    EXPECT_FALSE(harness.context->device().bgraTextures);
    EXPECT_EQ(gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl().clearOverrides();
}

// A bgra texture keeps its bytes as given where the driver offers BGRA textures (Mesa does) and is
// swapped to RGBA where it does not: both sample the same colours, a texture uploaded from a
// rectangle of a wider source too.
TEST(Context3DGLDevice, BgraTexturesSampleAlikeWithAndWithoutDriverBgraTextures) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "BGRA textures hidden" : "BGRA textures offered");
        GLContext3DHarness harness;
        ASSERT_TRUE(harness.glHost.usable());
        if (hidden) gl().overrideString(GL_EXTENSIONS, "");
        ASSERT_TRUE(harness.start(32, 32));
        EXPECT_EQ(harness.context->device().bgraTextures, !hidden);
        TextureGL* texture = harness.newTexture(2, 2, 1, false, 0);
        VertexBufferGL* quad = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
        IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
        ProgramGL* reader =
            harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nmov oc, ft0");
        // Three pixels a row: the texture takes the first two of each.
        const std::array<uint8_t, 24> bgra{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0, 0, 0, 0,
                                           0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0x80, 0, 0, 0, 0};
        ASSERT_TRUE(texture->uploadFromMemory({bgra.data(), 12, 1, 2, 2, false}, false));
        harness.clear(0, 0, 0, 1);
        ASSERT_TRUE(harness.context->setProgram(reader));
        ASSERT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, stage3dtest::kGLStreamFloat3, nullptr));
        ASSERT_TRUE(harness.context->setVertexBufferAt(1, quad, 3, stage3dtest::kGLStreamFloat2, nullptr));
        ASSERT_TRUE(harness.context->setTextureAt(0, texture, nullptr));
        EXPECT_TRUE(harness.draw(indices, 2));
        harness.present();
        EXPECT_EQ(harness.pixel(8, 8), 0xFF302010u);
        EXPECT_EQ(harness.pixel(24, 8), 0xFF605040u);
        EXPECT_EQ(harness.pixel(8, 24), 0xFF908070u);
        EXPECT_EQ(harness.pixel(24, 24), 0x80C0B0A0u);
        gl().clearOverrides();
    }
}

TEST(Context3DGLDevice, CpuVertexDataDrawsLikeBufferObjects) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.glHost.usable());
    gl().overrideString(GL_VENDOR, "Qualcomm");
    gl().overrideString(GL_RENDERER, "Adreno (TM) 330");
    ASSERT_TRUE(harness.start(32, 32));
    ASSERT_FALSE(harness.context->device().useBufferObjects);
    harness.clear(0, 0, 0, 1);
    harness.context->setDepthTest(false, 0);
    harness.drawRectangle(-1, 0, 1, 1, 0.5f, {1, 0, 0, 1});
    harness.drawRectangle(-1, -1, 1, 0, 0.5f, {0, 1, 0, 1});
    harness.present();
    EXPECT_EQ(harness.pixel(16, 4), 0xFFFF0000u);
    EXPECT_EQ(harness.pixel(16, 28), 0xFF00FF00u);
}

TEST(Context3DGLDevice, NoGLCallsWhileTheApplicationMayNotUseGL) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    harness.clear(0, 0, 0, 1);
    harness.host.active = false;
    gl().resetCounts();
    EXPECT_FALSE(harness.context->clear(0, context3d::kClearAll, false, 1, 0, 0, 1, 1));
    std::string driver;
    harness.context->appendDriverInfo(driver);
    EXPECT_EQ(driver, "OpenGL (Context Failed)");
    EXPECT_EQ(gl().totalCalls(), 0u);
    harness.host.active = true;
    driver.clear();
    harness.context->appendDriverInfo(driver);
    EXPECT_EQ(driver, "OpenGL");
}

TEST(Context3DGLDevice, CubeTexturesShrinkToTheDeviceLimit) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.glHost.usable());
    gl().overrideInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 8);
    ASSERT_TRUE(harness.start(32, 32));
    CubeTextureGL* cube = harness.newCubeTexture(16);
    // Every level of every face in one colour per face: the 16x16 level lands halved on GL level
    // 0, and the 1x1 level falls beyond the reduced chain.
    const std::array<uint32_t, 6> faceBgra{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu, 0xFFFFFF00u, 0xFFFF00FFu};
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t face = 0; face < 6; ++face) {
        std::fill(texels.begin(), texels.end(), faceBgra[face]);
        for (uint32_t level = 0; level < 5; ++level) {
            const uint32_t size = 16u >> level;
            cube->uploadLevel = level;
            cube->uploadFace = face;
            ASSERT_TRUE(cube->uploadFromMemory({reinterpret_cast<const uint8_t*>(texels.data()), size * 4, 1, size, size, false}, false));
        }
    }
    EXPECT_EQ(cube->levelsDropped(), 1u);
    const std::array<uint32_t, 6> seen = sampleCubeFaces(harness, cube);
    for (uint32_t face = 0; face < 6; ++face) EXPECT_EQ(seen[face], faceBgra[face]) << "face " << face;
}

// A cube needs every level of every face even when sampled without mips: with level 0 alone its
// draws are refused (the back buffer keeps its clear); once the chain is whole, plain or in blocks,
// each face samples what was uploaded.
TEST(Context3DGLDevice, CubeDrawsOnlyWithItsWholeChain) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    // A solid red block (colour 0 pure red, every index 0), and red as bgra texels.
    const std::array<uint8_t, 8> redBlock{0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    const std::vector<uint32_t> redTexels(4 * 4, 0xFFFF0000u);
    for (const uint32_t format : {1u, 6u}) {
        CubeTextureGL* cube = harness.newCubeTexture(4, format);
        if (format == 6) cube->setCompressedKind(0x01);
        const auto uploadLevel = [&](uint32_t level) {
            const uint32_t size = 4u >> level;
            const TextureUploadSource source =
                format == 6 ? TextureUploadSource{redBlock.data(), 8, 6, size, size, false}
                            : TextureUploadSource{reinterpret_cast<const uint8_t*>(redTexels.data()), size * 4, 1, size,
                                                  size, false};
            for (uint32_t face = 0; face < 6; ++face) {
                cube->uploadLevel = level;
                cube->uploadFace = face;
                ASSERT_TRUE(cube->uploadFromMemory(source, false)) << "format " << format << " level " << level;
            }
        };
        const std::string formatFlag = format == 6 ? ",dxt1" : "";
        uploadLevel(0);
        for (const uint32_t seen : sampleCubeFaces(harness, cube, formatFlag, false)) EXPECT_EQ(seen, 0xFF000000u) << format;
        uploadLevel(1);
        uploadLevel(2);
        const std::array<uint32_t, 6> seen = sampleCubeFaces(harness, cube, formatFlag);
        for (uint32_t face = 0; face < 6; ++face) EXPECT_EQ(seen[face], 0xFFFF0000u) << "format " << format << " face " << face;
    }
}

}  // namespace
}  // namespace lumio
