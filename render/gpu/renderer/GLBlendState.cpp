#include "render/gpu/renderer/GLBlendState.h"

#include <array>

#include "base/geom/BlendMode.h"

namespace lumio {

namespace {

// By mode number, up to hard light.
constexpr std::array<GLBlendFunction, static_cast<size_t>(BlendMode::Shader)> kGLBlendFunctions = {{
    {GL_ZERO, GL_ZERO, GL_ZERO, GL_ZERO, GL_FUNC_ADD, 0},
    // 1 normal, 2 layer
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 1},
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 1},
    // 3 multiply
    {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 2},
    // 4 screen, 5 lighten: as add
    {GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_ADD, 3},
    {GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_ADD, 3},
    // 6 darken: as multiply
    {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 2},
    // 7 difference
    {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 5},
    // 8 add
    {GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_ADD, 3},
    // 9 subtract
    {GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT, 4},
    // 10 invert: the program writes the source alpha into the colour channels
    {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 6},
    // 11 alpha
    {GL_ZERO, GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA, GL_FUNC_ADD, 8},
    // 12 erase
    {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 7},
    // 13 overlay: as multiply
    {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 2},
    // 14 hard light: as normal
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 1},
}};

}  // namespace

GLBlendFunction glBlendFunctionOf(uint32_t mode) {
    return mode < kGLBlendFunctions.size() ? kGLBlendFunctions[mode] : kGLBlendFunctions[0];
}

void GLBlendState::setEnabled(bool on) {
    if (enabled_ == on) return;
    if (on) {
        gl().Enable(GL_BLEND);
    } else {
        gl().Disable(GL_BLEND);
    }
    enabled_ = on;
}

void GLBlendState::reset() {
    gl().BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl().Disable(GL_BLEND);
    enabled_ = false;
    functionId_ = -1;
}

void GLBlendState::apply(uint32_t mode) {
    // Mode 0, or blending done by the program: GL blends nothing.
    if (mode == 0 || shaderBlending_) {
        setEnabled(false);
        return;
    }
    const GLBlendFunction f = glBlendFunctionOf(mode);
    setEnabled(f.identifier != 0);
    if (f.identifier == functionId_) return;
    gl().BlendEquationSeparate(f.equationRGB, GL_FUNC_ADD);
    gl().BlendFuncSeparate(f.srcRGB, f.dstRGB, f.srcAlpha, f.dstAlpha);
    functionId_ = f.identifier;
}

}  // namespace lumio
