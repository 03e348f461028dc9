#pragma once

#include <memory>

#include "render/bitmap/ShaderObjects.h"
#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

// The player's shader service, handed to shader filters at construction.
class ShaderService;
// The native shader object a shader filter names (not owned).
class ShaderObject;

// Runs a shader over the filtered area extended on each side. No kernel is ever compiled, so every
// use refuses before the filter reaches a list or a bitmap, and the filter never draws.
class NativeShaderFilter final : public NativeBitmapFilter {
public:
    struct Extension {
        int32_t left = 0;
        int32_t right = 0;
        int32_t top = 0;
        int32_t bottom = 0;
        friend bool operator==(const Extension&, const Extension&) = default;
    };

    explicit NativeShaderFilter(ShaderService* service) : NativeBitmapFilter(FilterKind::Shader), service_(service) {}

    [[nodiscard]] ShaderService* service() const { return service_; }
    [[nodiscard]] ShaderObject* shader() const { return shader_; }
    [[nodiscard]] const Extension& extension() const { return extension_; }
    [[nodiscard]] const std::shared_ptr<CompiledShaderKernel>& program() const { return program_; }

    // The script's shader property: a shader without byte code is refused (2171).
    [[nodiscard]] ShaderRefusal setShader(ShaderObject* shader, bool hasByteCode);
    // The script's _extendBy: a negative amount is refused (2006).
    [[nodiscard]] ShaderRefusal setExtension(const Extension& extension);
    // The step every use runs first: no byte code gives 2171, no compiled kernel 2004.
    [[nodiscard]] ShaderRefusal prepareForUse(const ShaderDataObject* data, bool hasByteCode);
    // Replaces the counted program reference and stores the shader.
    void setProgram(ShaderObject* shader, std::shared_ptr<CompiledShaderKernel> program);

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

private:
    ShaderService* service_;
    ShaderObject* shader_ = nullptr;
    Extension extension_;
    std::shared_ptr<CompiledShaderKernel> program_;
};

inline constexpr int32_t kShaderErrorIndexOutOfBounds = 2006;  // "The supplied index is out of bounds."

}  // namespace lumio
