#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/stage3d/Context3DState.h"

#include <array>
#include <cstdint>

namespace lumio {

// The GL state a Stage3D context last sent, so that a draw sends only what changed. Resetting it
// (when another user had the GL context) makes every item invalid: sizes one more than the largest
// possible, numbers and identities that no real value has.
struct Context3DGLShadow {
    static constexpr int32_t kInvalidSize = 0x4001;
    static constexpr uint32_t kInvalidNumber = 255;
    static constexpr int64_t kNoIdentity = -1;

    struct Attribute {
        bool enabled = false;
        uint32_t format = 0;
        int64_t bufferIdentity = kNoIdentity;
        int64_t offset = kNoIdentity;
        uintptr_t pointer = 0;
        uint32_t stride = 0;
        uint32_t divisor = kInvalidNumber;  // unknown until sent: GL keeps the last one set
    };

    int64_t framebuffer = kNoIdentity;
    int32_t viewportWidth = kInvalidSize;
    int32_t viewportHeight = kInvalidSize;
    std::array<int32_t, 4> scissor{kInvalidSize, 0, kInvalidSize, 0};  // x, y, width, height
    uint32_t blendSource = kInvalidNumber;
    uint32_t blendDestination = kInvalidNumber;
    uint32_t cullFace = kInvalidNumber;
    bool cullFlip = false;
    uint32_t depthCompare = kInvalidNumber;
    bool depthEnabled = false;
    bool depthWrite = false;
    uint32_t stencilMode = 4;
    uint8_t stencilReference = 0;
    uint8_t stencilReadMask = 0;
    uint8_t stencilWriteMask = 0;
    StencilSettings backStencil;
    StencilSettings frontStencil;
    uint32_t colorMask = 0xFFFF;
    // Two units a sampler at most: a texture with its alpha apart takes two.
    std::array<GLuint, 2 * context3d::kSamplerCount> unitTextures{};
    uint32_t activeUnit = 0xFFFF;
    std::array<Attribute, context3d::kStreamCount> attributes{};
    int64_t arrayBuffer = kNoIdentity;
    int64_t elementBuffer = kNoIdentity;
    int64_t program = kNoIdentity;
    int32_t yFlip = 0;  // 0 unknown, else the last draw's sign

    void reset() { *this = Context3DGLShadow{}; }
    void forgetViewportAndScissor() {
        viewportWidth = viewportHeight = kInvalidSize;
        scissor = {kInvalidSize, 0, kInvalidSize, 0};
    }
    void forgetTextureName(GLuint name) {
        for (GLuint& unit : unitTextures) {
            if (unit == name) unit = 0;
        }
    }
};

}  // namespace lumio
