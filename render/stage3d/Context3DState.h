#pragma once

#include "render/stage3d/BufferResources.h"
#include "render/stage3d/Context3DCodes.h"
#include "render/stage3d/Context3DResource.h"
#include "render/stage3d/ProgramResource.h"
#include "render/stage3d/TextureResources.h"

#include <array>
#include <cstdint>

namespace lumio {

// The size and options of a surface drawn into: the back buffer or a render-to-texture binding.
// The scales are the factors by which the script object enlarged the requested back buffer; 1.0
// for textures.
struct TargetDescriptor {
    int32_t width = 0;
    int32_t height = 0;
    bool depthAndStencil = false;
    uint8_t antiAlias = 0;
    float contentsScale = 0.0f;
    float zoomScale = 0.0f;
};

// One render-to-texture binding.
struct RenderToTextureSlot {
    ResourceRef<TextureResourceBase> texture;
    uint32_t surfaceSelector = 0;  // cube face 0 to 5, else 0
    TargetDescriptor target;       // width and height taken from the texture
};

// One vertex stream: a buffer, a byte offset into each vertex and a format code (0 when unset).
struct VertexStreamSlot {
    int32_t byteOffset = 0;
    ResourceRef<VertexBufferResource> buffer;
    uint32_t format = 0;
};

// One face's stencil settings; all zero is compare always with keep everywhere.
struct StencilSettings {
    uint32_t compare = 0;
    uint32_t actionOnDepthFail = 0;
    uint32_t actionOnDepthPassStencilFail = 0;
    uint32_t actionOnBothPass = 0;

    bool operator==(const StencilSettings&) const = default;
    [[nodiscard]] bool anySet() const {
        return compare != 0 || actionOnDepthFail != 0 || actionOnDepthPassStencilFail != 0 || actionOnBothPass != 0;
    }
};

enum class CommandKind : uint8_t { Draw = 0, Clear = 1 };

// The whole render state a script builds up call by call, and the command the next submission
// performs. Initially everything is zero except blending (one, zero), the write mask (all colours
// and depth), the depth compare (less) and the stencil masks (0xFF).
struct Context3DState {
    CommandKind commandKind = CommandKind::Draw;
    ResourceRef<IndexBufferResource> indexBuffer;
    int32_t firstIndex = 0;
    int32_t numTriangles = 0;

    float clearRed = 0.0f;
    float clearGreen = 0.0f;
    float clearBlue = 0.0f;
    float clearAlpha = 0.0f;
    float clearDepth = 0.0f;
    uint8_t clearStencil = 0;
    uint8_t clearMask = 0;

    bool instanced = false;
    uint32_t numInstances = 0;

    TargetDescriptor currentTarget;  // the back buffer's or render-to-texture slot 0's
    std::array<RenderToTextureSlot, context3d::kRenderToTextureSlots> renderToTexture;
    TargetDescriptor backBuffer;  // width 0: not configured

    int32_t scissorX = 0;
    int32_t scissorY = 0;
    int32_t scissorWidth = 0;  // width or height below 1: no scissor
    int32_t scissorHeight = 0;

    std::array<ResourceRef<TextureResourceBase>, context3d::kSamplerCount> textures;
    std::array<SamplerWord, context3d::kSamplerCount> samplers{};
    std::array<ResourceRef<TextureResourceBase>, context3d::kVertexSamplerCount> vertexTextures;
    std::array<SamplerWord, context3d::kVertexSamplerCount> vertexSamplers{};

    std::array<VertexStreamSlot, context3d::kStreamCount> streams;
    ResourceRef<ProgramResource> program;

    uint32_t blendSource = context3d::kBlendOne;
    uint32_t blendDestination = context3d::kBlendZero;
    uint32_t writeMask = context3d::kWriteAll;
    uint32_t depthCompare = context3d::kCompareLess;
    uint32_t cullFace = context3d::kFaceNone;
    uint32_t fillMode = 0;

    uint8_t stencilReference = 0;
    uint8_t stencilWriteMask = 0xFF;
    uint8_t stencilReadMask = 0xFF;
    StencilSettings backStencil;
    StencilSettings frontStencil;

    std::array<std::array<float, 4>, context3d::kFragmentConstantRegisters> fragmentConstants{};
    std::array<std::array<float, 4>, context3d::kVertexConstantRegisters> vertexConstants{};

    // Drops every counted reference the state holds.
    void releaseReferences();
};

}  // namespace lumio
