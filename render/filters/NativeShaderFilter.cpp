/*
 * Keeps a shader reference, the amounts by which it widens the filtered area, and a slot for a
 * compiled kernel. The setters check their input before storing it, so a refusal leaves the filter
 * as it was, and an empty ShaderRefusal means success. prepareForUse() is the step that fills the
 * kernel slot, through setProgram(). Drawing does not consult that slot: applyFilter() answers
 * false in every case.
 */
#include "render/filters/NativeShaderFilter.h"

namespace lumio {

ShaderRefusal NativeShaderFilter::setShader(ShaderObject* shader, bool hasByteCode) {
    // Null is tested before the byte code, so a null shader gets the null-parameter error whatever
    // hasByteCode says.
    if (shader == nullptr) return {kShaderErrorNullParameter, true, "shader"};
    if (!hasByteCode) return {kShaderErrorNoByteCode, false, nullptr};
    shader_ = shader;
    return {};
}

ShaderRefusal NativeShaderFilter::setExtension(const Extension& extension) {
    // All four sides are checked before the assignment, so one negative side rejects the whole
    // extension.
    if (extension.left < 0 || extension.right < 0 || extension.top < 0 || extension.bottom < 0)
        return {kShaderErrorIndexOutOfBounds, false, nullptr};
    extension_ = extension;
    return {};
}

ShaderRefusal NativeShaderFilter::prepareForUse(const ShaderDataObject* data, bool hasByteCode) {
    if (!hasByteCode) return {kShaderErrorNoByteCode, false, nullptr};
    std::shared_ptr<CompiledShaderKernel> kernel = compileShaderKernel(data, false);
    if (!kernel) return {kShaderErrorInvalidParameter, false, nullptr};
    // Passing shader_ back in keeps the shader and replaces just the kernel. A failed compile
    // returns earlier and leaves the old kernel in place.
    setProgram(shader_, std::move(kernel));
    return {};
}

void NativeShaderFilter::setProgram(ShaderObject* shader, std::shared_ptr<CompiledShaderKernel> program) {
    program_ = std::move(program);
    shader_ = shader;
}

bool NativeShaderFilter::computeBounds(const SRECT& sourceBounds, const SRECT&, SRECT& out, int32_t unit, FilterScale) const {
    // The source bounds grow, not the changed area: a shader may read any pixel.
    const SRECT b = sourceBounds;
    // Each side moves outward by its amount times unit: x from 0 to 100 with unit 20, left 2 and
    // right 3 becomes -40 to 160.
    out = {b.xmin - unit * extension_.left, b.xmax + unit * extension_.right, b.ymin - unit * extension_.top,
           b.ymax + unit * extension_.bottom};
    return true;
}

bool NativeShaderFilter::applyFilter(const FilterApply&) const {
    // Without a compiled kernel there is nothing to run.
    return false;
}

std::unique_ptr<NativeBitmapFilter> NativeShaderFilter::clone() const {
    // The clone points to the same service and shader objects; neither is duplicated.
    auto copy = std::make_unique<NativeShaderFilter>(service_);
    copy->shader_ = shader_;
    copy->extension_ = extension_;
    // Duplicating a program yields none.
    return copy;
}

bool NativeShaderFilter::equals(const NativeBitmapFilter& other) const {
    // The kind is tested first so that the cast is valid. Shaders are compared by address, so two
    // filters that both have no shader are equal.
    return other.kind() == kind() && static_cast<const NativeShaderFilter&>(other).shader_ == shader_;
}

}  // namespace lumio
