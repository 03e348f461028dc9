#pragma once

#include "render/gpu/gl/GLSurfaceConfig.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// Who made the GL implementation, as the renderer's quirks tell them apart.
enum class GLVendor : int32_t { Other = 1, Nvidia = 2, Qualcomm = 3, Imagination = 4, Arm = 5 };

// Where an extension was found: 0 not at all, 1 in the core API, else the prefix it carries.
enum class ExtensionPrefix : int32_t { None = 0, Core = 1, Arb = 2, Oes = 3, Ext = 4, Nv = 5, Apple = 6 };

// The prefixes in lookup order and the entry-point suffix each gives.
[[nodiscard]] const char* extensionSuffix(ExtensionPrefix prefix);
// The first prefix (ARB, OES, EXT, NV, APPLE) under which "GL_<prefix>_<name>" occurs in the
// extension string, as a substring; None when it occurs under none.
[[nodiscard]] ExtensionPrefix findExtension(const char* extensions, const char* name);
// Whether `token` occurs in the extension string followed by a space or the end.
[[nodiscard]] bool extensionListed(const char* extensions, const char* token);

// The capabilities of a GL implementation, detected once, that the whole renderer reads.
struct GLCapabilities {
    GLVendor vendor = GLVendor::Other;
    int32_t apiKind = 2;  // 2 OpenGL ES, 1 desktop GL
    int32_t apiMajor = 0;
    int32_t apiMinor = 0;
    int32_t maxAntialiasLevel = 1;
    bool exactColour = false;
    bool exactAlpha = false;
    bool displayTargetMultisample = true;
    bool displayTargetCoverage = false;
    bool textureTargetMultisample = true;
    bool textureTargetCoverage = true;
    bool supersampleFill = false;
    bool reservedFlagA = true;
    bool reservedFlagB = true;
    bool texturesRGBA4444 = false;
    bool colour16 = false;
    bool textureColourAttachment = true;
    bool powerOfTwoTextures = false;
    bool renderFlag118 = false;
    bool packedDepthStencil = false;
    bool retainedConfigsAllowed = false;
    bool stencilClipping = false;
    bool renderFlag122 = false;
    bool deviceClear = false;
    bool quirk133 = true;
    // The device draws a multisampled display target slowly (a software rasteriser, whose cost
    // grows with the samples): the display target keeps one sample a pixel while the renderer
    // anti-aliases every edge of a frame in its shaders, and takes its samples for a frame that has
    // edges the shaders do not anti-alias.
    bool shadedEdgeCoverage = false;
    ExtensionPrefix unpackSubimage = ExtensionPrefix::None;
    ExtensionPrefix framebufferObject = ExtensionPrefix::None;
    ExtensionPrefix framebufferFunctionSuffix = ExtensionPrefix::None;
    ExtensionPrefix framebufferBlit = ExtensionPrefix::None;
    ExtensionPrefix framebufferMultisample = ExtensionPrefix::None;
    ExtensionPrefix multisampleCoverage = ExtensionPrefix::None;
    ExtensionPrefix coverageSample = ExtensionPrefix::None;
    ExtensionPrefix s3tcUpdate = ExtensionPrefix::None;
    ExtensionPrefix framebufferFetch = ExtensionPrefix::None;
    ExtensionPrefix bgra = ExtensionPrefix::None;
    ExtensionPrefix bgraTexture = ExtensionPrefix::None;
    ExtensionPrefix discardFramebuffer = ExtensionPrefix::None;
    int32_t maxTextureSize = 0;
    std::vector<MultisampleMode> modes;
    // Table 0 serves render-to-texture framebuffers, table 1 the display target; levels 0 to 3.
    std::array<std::array<MultisampleMode, 4>, 2> levelTables{};
    std::string extensions;
    std::string renderer;

    friend bool operator==(const GLCapabilities&, const GLCapabilities&) = default;
};

// The anti-aliasing level a mode of s colour and c coverage samples serves (0: unusable).
[[nodiscard]] int32_t multisampleLevel(int32_t colourSamples, int32_t coverageSamples);
// Fills both level tables from caps.modes under the table permissions and maxAntialiasLevel.
void buildLevelTables(GLCapabilities& caps);
// The major and minor version in a GL_VERSION string: the digits around its first "." that has a
// digit on both sides. Zero when there is none.
void parseGLVersion(const char* version, int32_t& major, int32_t& minor);
// The vendor family a GL_VENDOR string names.
[[nodiscard]] GLVendor vendorFromString(const char* vendor);

}  // namespace lumio
