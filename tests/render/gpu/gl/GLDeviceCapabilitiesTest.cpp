// Capability detection, anti-aliasing tables, surface configuration choice and surface change bits:
// on the host's driver and under injected strings that make it look like other GL implementations.
#include <gtest/gtest.h>

#include "render/gpu/gl/GLConfigChoice.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "support/GLTestHost.h"

namespace lumio::test {
namespace {

// Runs capability code at two levels. The early tests call plain functions on literal strings or
// hand-built GLCapabilities records, with no GL context. The later ones build a LayerGPUContext on
// a GLTestHost and read the caps or change bits it reports. Driver strings and errors are injected
// through the gl() object, which outlives a single context, so they are put in place before
// initialize and cleared afterwards. Index 0 of levelTables is for texture targets and index 1 for
// the display; the second index is the level.
TEST(GLExtensionLookup, PrefixOrderAndWholeTokens) {
    struct Case {
        const char* extensions;
        const char* name;
        ExtensionPrefix expected;
    };
    // The prefix order decides, not the place in the list: NV fetch comes first in the second
    // string, yet EXT is the answer, and ARB wins over OES in the fourth. In the first string the
    // EXT entry belongs to another extension, so OES is found. No match and a null list both give
    // None.
    const Case cases[] = {
        {"GL_OES_framebuffer_object GL_EXT_discard_framebuffer", "framebuffer_object", ExtensionPrefix::Oes},
        {"GL_NV_shader_framebuffer_fetch GL_EXT_shader_framebuffer_fetch", "shader_framebuffer_fetch",
         ExtensionPrefix::Ext},
        {"GL_APPLE_texture_format_BGRA8888", "texture_format_BGRA8888", ExtensionPrefix::Apple},
        {"GL_ARB_framebuffer_object GL_OES_framebuffer_object", "framebuffer_object", ExtensionPrefix::Arb},
        {"GL_KHR_debug", "framebuffer_object", ExtensionPrefix::None},
        {nullptr, "bgra", ExtensionPrefix::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findExtension(c.extensions, c.name), c.expected) << c.name << " in " << (c.extensions ? c.extensions : "null");
    }
    EXPECT_TRUE(extensionListed("GL_A GL_APPLE_texture_format_BGRA8888", "GL_APPLE_texture_format_BGRA8888"));
    // One trailing x makes it a different extension. A plain substring search would find the name
    // here and wrongly report it.
    EXPECT_FALSE(extensionListed("GL_APPLE_texture_format_BGRA8888x GL_B", "GL_APPLE_texture_format_BGRA8888"));
}

TEST(GLVersionAndVendor, ParsedFromDriverStrings) {
    struct Case {
        const char* version;
        int32_t major;
        int32_t minor;
    };
    // Only the first number pair counts: the first string gives 3 and 0, and its later 1.2.3 is
    // passed over. A string with a dot but no digits gives 0.0, as does a null one.
    const Case versions[] = {{"OpenGL ES 3.0 Vendor build 1.2.3", 3, 0},
                             {"OpenGL ES 3.2 Mesa 22.3.6", 3, 2},
                             {"OpenGL ES-CM 1.1", 1, 1},
                             {"OpenGL ES 2.0", 2, 0},
                             {"no version.", 0, 0},
                             {nullptr, 0, 0}};
    for (const Case& c : versions) {
        // Starting at -1 shows that the parser writes both outputs even when it finds no version;
        // the 0, 0 cases would fail if it left them untouched.
        int32_t major = -1;
        int32_t minor = -1;
        parseGLVersion(c.version, major, minor);
        EXPECT_EQ(major, c.major) << (c.version ? c.version : "null");
        EXPECT_EQ(minor, c.minor) << (c.version ? c.version : "null");
    }
    EXPECT_EQ(vendorFromString("NVIDIA Corporation"), GLVendor::Nvidia);
    EXPECT_EQ(vendorFromString("Qualcomm"), GLVendor::Qualcomm);
    // The string does not contain the name of its kind, so the mapping is more than a search for
    // the enumerator's name.
    EXPECT_EQ(vendorFromString("Apple Computer, Inc."), GLVendor::Imagination);
    EXPECT_EQ(vendorFromString("ARM"), GLVendor::Arm);
    EXPECT_EQ(vendorFromString("Mesa"), GLVendor::Other);
    EXPECT_EQ(vendorFromString(nullptr), GLVendor::Other);
}

TEST(GLLevelTables, ModesFillLevelsUnderTablePermissions) {
    // The arguments are colour samples and coverage samples. Four colour samples alone reach level
    // 2, but 2 colour with 4 coverage samples stay at level 1. Sixteen coverage samples lift even
    // a single colour sample to level 3.
    EXPECT_EQ(multisampleLevel(2, 0), 1);
    EXPECT_EQ(multisampleLevel(4, 0), 2);
    EXPECT_EQ(multisampleLevel(8, 0), 3);
    EXPECT_EQ(multisampleLevel(2, 4), 1);
    EXPECT_EQ(multisampleLevel(4, 8), 2);
    EXPECT_EQ(multisampleLevel(1, 16), 3);
    EXPECT_EQ(multisampleLevel(1, 0), 0);

    // Colour modes 2, 3 and 4: level 2 keeps the mode with more samples; only the display table
    // may multisample.
    GLCapabilities caps;
    caps.maxAntialiasLevel = 2;
    caps.textureTargetMultisample = false;
    caps.modes = {{}, {0, 2, 0, 0, false}, {0, 3, 0, 0, false}, {0, 4, 0, 0, false}};
    buildLevelTables(caps);
    EXPECT_EQ(caps.levelTables[1][1].colourSamples, 2);
    EXPECT_EQ(caps.levelTables[1][2].colourSamples, 4);
    EXPECT_EQ(caps.levelTables[1][3].colourSamples, 4) << "an empty level copies the one below";
    // With multisampling denied, the texture entry falls back to level 0 although the display
    // table, built from the same modes, has a 2-sample mode at level 1.
    EXPECT_EQ(caps.levelTables[0][1].level, 0) << "texture targets may not multisample";

    // A coverage mode of 4 coverage and 2 colour samples beats a plain 2-sample mode at level 1.
    GLCapabilities coverage;
    coverage.maxAntialiasLevel = 2;
    coverage.displayTargetCoverage = true;
    // Both modes have 2 colour samples and both map to level 1, so the coverage samples decide
    // between them.
    coverage.modes = {{}, {0, 2, 0, 0, false}, {0, 2, 4, 0, false}};
    buildLevelTables(coverage);
    EXPECT_EQ(coverage.levelTables[1][1].coverageSamples, 4);

    // Supersampling fills the empty levels above a mode.
    GLCapabilities supersample;
    supersample.maxAntialiasLevel = 2;
    supersample.supersampleFill = true;
    supersample.modes = {{}, {0, 2, 0, 0, false}};
    buildLevelTables(supersample);
    // No mode reaches level 2 here. The entry still keeps that level number and gets a factor of
    // 4, instead of copying the level below as level 3 did in the first table.
    EXPECT_EQ(supersample.levelTables[0][2].supersampleFactor, 4);
    EXPECT_EQ(supersample.levelTables[0][2].level, 2);
}

TEST(GLLayerConfigurations, TableAgreesWithDrawableProperties) {
    const auto& table = layerConfigurations();
    uint32_t retainedMask = 0;
    uint32_t sixteenBitMask = 0;
    for (const SurfaceConfig& c : table) {
        // Bit n stands for the entry whose index is n, so the whole column is compared in one
        // number. This needs indices below 32, as a larger shift of a 32-bit value is undefined.
        if (c.retained) retainedMask |= 1u << c.index;
        if (c.colourBits == 16) sixteenBitMask |= 1u << c.index;
    }
    // Set bits are the retained entries: 3 to 5, 9 to 11, 15 to 17, 21 to 23, 26, 27, 30 and 31.
    EXPECT_EQ(retainedMask, 0xCCE38E38u);
    // Entries 6 to 11 and 18 to 23 have 16-bit colour.
    EXPECT_EQ(sixteenBitMask, 0x00FC0FC0u);
    // These look up by position where the masks used the index field, so the two must agree. Entry
    // 9 is in both masks and entry 28 in neither.
    EXPECT_TRUE(table[9].retained);
    EXPECT_EQ(table[9].redBits, 5);
    EXPECT_FALSE(table[28].retained);
    EXPECT_EQ(table[28].colourBits, 32);
}

TEST(GLConfigChoice, ScoringOverTheLayerTable) {
    struct Case {
        const char* what;
        int32_t level;
        ConfigWish wish;
        bool retainedAllowed;
        // Index into the layer table, or -1 when no entry will do.
        int32_t expected;
    };
    // The wish lists red, green, blue, alpha, depth and stencil bits. Allowing retained entries
    // moves the same RGBA8 wish from 14 to 17, the retained one of the two by the mask above.
    // Levels 1 and 2 share entry 25, since level 1 already takes as many as four samples. Level 3
    // is refused rather than lowered to a level the table can serve.
    const Case cases[] = {
        {"level 0, RGBA8, no depth", 0, {8, 8, 8, 8, 0, 0}, false, 14},
        {"level 0, RGBA8, depth and stencil", 0, {8, 8, 8, 8, 24, 8}, false, 2},
        {"level 0, 565", 0, {5, 6, 5, 0, 0, 0}, false, 20},
        {"level 0, retained preferred when allowed", 0, {8, 8, 8, 8, 0, 0}, true, 17},
        {"level 1 takes the most samples up to four", 1, {8, 8, 8, 8, 0, 0}, false, 25},
        {"level 2 needs four samples", 2, {8, 8, 8, 8, 0, 0}, false, 25},
        {"level 3 has no configuration", 3, {8, 8, 8, 8, 0, 0}, false, -1},
    };
    for (const Case& c : cases) {
        GLCapabilities caps;
        caps.retainedConfigsAllowed = c.retainedAllowed;
        EXPECT_EQ(chooseConfig(layerConfigurations(), c.level, c.wish, caps), c.expected) << c.what;
    }
    GLCapabilities exact;
    exact.exactColour = true;
    EXPECT_EQ(chooseConfig(layerConfigurations(), 0, {8, 8, 8, 0, 0, 0}, exact), 14)
        << "alpha excess is allowed when only colour must be exact";
    // exactColour stays set. Entry 14 has alpha that was not asked for, so it now drops out, and
    // no other entry meets both conditions.
    exact.exactAlpha = true;
    EXPECT_EQ(chooseConfig(layerConfigurations(), 0, {8, 8, 8, 0, 0, 0}, exact), -1);
}

// The capability record a layer context detects under the driver strings a case injects.
struct DriverCase {
    const char* what;
    const char* version;     // null: the driver's own
    const char* vendor;
    const char* extensions;  // null with overrideExtensions: the driver has none
    // Tells a null list that replaces the driver's from one that leaves it alone; the pointer by
    // itself cannot say which is meant.
    bool overrideExtensions;
    // When false, the refusal is all that is checked and the expectations below are not compared.
    bool initializes;
    int32_t apiMajor;
    GLVendor vendorKind;
    ExtensionPrefix framebufferBlit;
    ExtensionPrefix framebufferFetch;
    ExtensionPrefix bgraTexture;
    ExtensionPrefix discard;
    bool packedDepthStencil;
};

TEST(GLCapabilityDetection, RecordsUnderInjectedDrivers) {
    GLTestHost host(64, 64);
    LUMIO_REQUIRE_GL(host);
    // Fetch is recorded as Nv when only the NV name is listed. With EXT listed too, the lookup
    // finds EXT first and the record stays None. The last two cases must fail to initialize: one
    // has no extension string, the other is OpenGL ES 1 with no framebuffer object extension.
    const DriverCase cases[] = {
        {"the host's driver", nullptr, nullptr, nullptr, false, true, 3, GLVendor::Other, ExtensionPrefix::Core,
         ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::Core, true},
        {"OpenGL ES 2 with the mobile extensions", "OpenGL ES 2.0 IMGSGX543", "Imagination Technologies",
         "GL_OES_framebuffer_object GL_EXT_discard_framebuffer GL_OES_packed_depth_stencil "
         "GL_APPLE_framebuffer_multisample GL_APPLE_texture_format_BGRA8888",
         true, true, 2, GLVendor::Imagination, ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None,
         ExtensionPrefix::Ext, true},
        {"NVIDIA fetch listed only under NV", "OpenGL ES 2.0 Tegra", "NVIDIA Corporation",
         "GL_NV_shader_framebuffer_fetch GL_NV_framebuffer_blit GL_EXT_bgra", true, true, 2, GLVendor::Nvidia,
         ExtensionPrefix::Nv, ExtensionPrefix::Nv, ExtensionPrefix::None, ExtensionPrefix::None, false},
        {"EXT fetch shadows NV fetch", "OpenGL ES 2.0", "Qualcomm",
         "GL_EXT_shader_framebuffer_fetch GL_NV_shader_framebuffer_fetch", true, true, 2, GLVendor::Qualcomm,
         ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None, false},
        {"s3tc update loses BGRA", "OpenGL ES 2.0", "ARM",
         "GL_EXT_bgra GL_NV_texture_compression_s3tc_update", true, true, 2, GLVendor::Arm, ExtensionPrefix::None,
         ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None, false},
        {"no extension string", nullptr, nullptr, nullptr, true, false, 0, GLVendor::Other, ExtensionPrefix::None,
         ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None, false},
        {"OpenGL ES 1 without framebuffer objects", "OpenGL ES-CM 1.1", "Mesa", "GL_OES_draw_texture", true, false, 1,
         GLVendor::Other, ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None, ExtensionPrefix::None,
         false},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A null version or vendor means the driver's own, so strings left by the previous case
        // have to go first.
        gl().clearOverrides();
        if (c.version != nullptr) gl().overrideString(GL_VERSION, c.version);
        if (c.vendor != nullptr) gl().overrideString(GL_VENDOR, c.vendor);
        if (c.overrideExtensions) gl().overrideString(GL_EXTENSIONS, c.extensions);
        LayerGPUContext platform(host);
        SurfaceDescription description;
        ASSERT_EQ(platform.initialize(description), c.initializes);
        if (!c.initializes) continue;
        const GLCapabilities& caps = platform.caps();
        EXPECT_EQ(caps.apiMajor, c.apiMajor);
        EXPECT_EQ(caps.vendor, c.vendorKind);
        EXPECT_EQ(caps.framebufferBlit, c.framebufferBlit);
        EXPECT_EQ(caps.framebufferFetch, c.framebufferFetch);
        EXPECT_EQ(caps.bgraTexture, c.bgraTexture) << "the layer's quirks never upload BGRA textures";
        EXPECT_EQ(caps.discardFramebuffer, c.discard);
        EXPECT_EQ(caps.packedDepthStencil, true) << "the layer's quirks always pack depth and stencil";
        // In the NV blit case the record says Nv, yet this entry point is null: a caller must test
        // the pointer and not just that some blit prefix was recorded.
        EXPECT_EQ(platform.blitFramebuffer() != nullptr, c.framebufferBlit == ExtensionPrefix::Core)
            << "the layer hands out only the core blit entry point";
        EXPECT_EQ(caps.maxAntialiasLevel, 2);
        EXPECT_FALSE(caps.retainedConfigsAllowed);
    }
    gl().clearOverrides();
}

TEST(GLCapabilityDetection, MultisampleModesProbedOnTheDriver) {
    GLTestHost host(64, 64);
    LUMIO_REQUIRE_GL(host);
    GLint maxSamples = 0;
    gl().GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Injected errors refuse every second count: those are left out.
    gl().injectErrorAfter(GLCall::RenderbufferStorageMultisample, GL_NO_ERROR, 1);
    // Both injections must be in place before initialize, which does the probing. A refused count
    // must not end the search: 3 is missing from the modes, while 4 is still found and fills level
    // 2.
    gl().injectErrorAfter(GLCall::RenderbufferStorageMultisample, GL_OUT_OF_MEMORY, 1);
    LayerGPUContext platform(host);
    SurfaceDescription description;
    ASSERT_TRUE(platform.initialize(description));
    const auto& modes = platform.caps().modes;
    ASSERT_GE(modes.size(), 1u);
    EXPECT_EQ(modes[0], MultisampleMode{}) << "entry 0 is no anti-aliasing";
    for (const MultisampleMode& mode : modes) EXPECT_NE(mode.colourSamples, 3) << "the refused count";
    // A driver with fewer than four samples cannot fill level 2 this way, so the check depends on
    // its own limit.
    if (maxSamples >= 4) {
        EXPECT_EQ(platform.caps().levelTables[1][2].colourSamples, 4);
        EXPECT_EQ(platform.caps().levelTables[0][2].level, 0) << "render-to-texture never multisamples here";
    }
    gl().clearOverrides();
}

TEST(GLSurfaceDescription, RefreshAccumulatesChangeBits) {
    GLTestHost host(64, 48);
    LUMIO_REQUIRE_GL(host);
    LayerGPUContext platform(host);
    SurfaceDescription description;
    ASSERT_TRUE(platform.initialize(description));
    EXPECT_EQ(platform.refreshSurfaceDescription(description), 0u) << "nothing changed since initialise";
    host.description.width = 80;
    EXPECT_EQ(platform.refreshSurfaceDescription(description), kSurfaceChangeSize);
    host.description.redBits = 5;
    // Only the red bits changed since the last call, but the size bit is reported again:
    // refreshing does not consume earlier changes.
    EXPECT_EQ(platform.refreshSurfaceDescription(description), kSurfaceChangeSize | kSurfaceChangeFormat);
    host.description.forceReconfigure = true;
    EXPECT_EQ(platform.refreshSurfaceDescription(description),
              kSurfaceChangeSize | kSurfaceChangeFormat | kSurfaceChangeGeneration);
    host.refuseDescription = true;
    // Only the failure bit is tested, leaving open which other bits come with it.
    EXPECT_NE(platform.refreshSurfaceDescription(description) & kSurfaceChangeFailed, 0u);
    host.refuseDescription = false;
    host.description.forceReconfigure = false;
    // Unlike the size and format bits, the failure bit does not accumulate; the next description
    // that succeeds removes it.
    EXPECT_EQ(platform.refreshSurfaceDescription(description) & kSurfaceChangeFailed, 0u);
    // The properties are set before updateStorage allocates, and only then can the accumulated
    // bits drop to 0. Entry 14 is what chooseConfig gives above for level 0, RGBA8 without depth.
    ASSERT_TRUE(platform.setDrawableProperties(0, 14));
    EXPECT_TRUE(platform.updateStorage());
    EXPECT_EQ(platform.refreshSurfaceDescription(description), 0u) << "allocated storage clears the bits";
}

}  // namespace
}  // namespace lumio::test
