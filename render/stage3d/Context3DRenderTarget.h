#pragma once

#include <cstdint>

namespace lumio {

class TextureResourceBase;

// The size and options a render target is built for.
struct RenderTargetConfiguration {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t antiAlias = 0;
    bool depthAndStencil = false;
    uint32_t format = 1;  // the texture's storage format; 1 for the back buffer
    bool option = false;  // the texture's optimizeForRenderToTexture; false for the back buffer

    bool operator==(const RenderTargetConfiguration&) const = default;
};

// A framebuffer the back end renders into: the back buffer or a cached offscreen target to which
// textures are attached. The back end implements it (the GL form holds the framebuffer objects).
class Context3DRenderTarget {
public:
    virtual ~Context3DRenderTarget() = default;

    [[nodiscard]] virtual bool matchesConfiguration(const RenderTargetConfiguration& configuration) const = 0;
    [[nodiscard]] virtual bool configure(const RenderTargetConfiguration& configuration, bool useHostView) = 0;
    virtual void attachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) = 0;
    virtual void detachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) = 0;
    virtual void attachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) = 0;
    virtual void detachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) = 0;

    // Set when the back buffer target was (re)configured: its first clear is still to come.
    bool needsFirstClear = false;
};

}  // namespace lumio
