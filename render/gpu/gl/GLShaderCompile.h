#pragma once

#include "platform/gl/GLDispatch.h"

#include <functional>

namespace lumio {

// Compiles one shader of `length` bytes (all of a zero-terminated text when negative); the name,
// or 0 (nothing left behind) when it does not compile.
[[nodiscard]] GLuint compileShaderChecked(GLenum kind, const char* text, GLint length = -1);
// Attaches the non-zero shaders, lets `bindAttributes` name attribute locations, links; the
// program, or 0 (nothing left behind) when it does not link.
[[nodiscard]] GLuint linkProgramChecked(GLuint vertexShader, GLuint fragmentShader,
                                        const std::function<void(GLuint)>& bindAttributes = {});

}  // namespace lumio
