#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "platform/gl/GLDispatch.h"

#include <cstdint>

namespace lumio {

// A texture source over a GL texture owned elsewhere; its bind sets the filters on every call.
class GLTextureRef final : public GPUTextureSource {
public:
    GLTextureRef(GLuint name, int32_t width, int32_t height, uint32_t flags)
        : name_(name), width_(width), height_(height), flags_(flags) {}
    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    [[nodiscard]] uint32_t flags(const IGPURenderInterface&) const override { return flags_; }

private:
    GLuint name_;
    int32_t width_;
    int32_t height_;
    uint32_t flags_;
};

}  // namespace lumio
