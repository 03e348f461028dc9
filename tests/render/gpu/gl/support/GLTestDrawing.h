#pragma once

// Plain GL drawing for the device's tests: a solid triangle in pixel coordinates of the bound
// target, and reading back a texture or framebuffer as RGBA rows, bottom row first.
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GLShaderCompile.h"

#include <array>
#include <vector>

namespace lumio::test {

inline void drawSolidTriangle(const std::array<float, 6>& xy, int32_t targetWidth, int32_t targetHeight,
                              const std::array<float, 4>& rgba) {
    GLDispatch& api = gl();
    // Built per call: each test runs on a context of its own.
    GLuint program = 0;
    {
        const GLuint vs = compileShaderChecked(GL_VERTEX_SHADER,
                                               "attribute vec2 p;\nuniform vec2 size;\nvoid main() {\n"
                                               "  gl_Position = vec4(2.0 * p / size - 1.0, 0.0, 1.0);\n}\n");
        const GLuint fs = compileShaderChecked(GL_FRAGMENT_SHADER,
                                               "precision mediump float;\nuniform vec4 colour;\n"
                                               "void main() { gl_FragColor = colour; }\n");
        program = linkProgramChecked(vs, fs, [](GLuint p) { gl().BindAttribLocation(p, 0, "p"); });
        api.DeleteShader(vs);
        api.DeleteShader(fs);
    }
    api.UseProgram(program);
    api.Disable(GL_BLEND);
    api.Disable(GL_SCISSOR_TEST);
    api.Uniform2f(api.GetUniformLocation(program, "size"), static_cast<float>(targetWidth),
                  static_cast<float>(targetHeight));
    api.Uniform4f(api.GetUniformLocation(program, "colour"), rgba[0], rgba[1], rgba[2], rgba[3]);
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, xy.data());
    api.EnableVertexAttribArray(0);
    api.DrawArrays(GL_TRIANGLES, 0, 3);
    api.DisableVertexAttribArray(0);
    api.UseProgram(0);
    api.DeleteProgram(program);
}

// RGBA rows of a texture, bottom row first.
inline std::vector<uint8_t> readTexture(GLuint texture, int32_t width, int32_t height) {
    GLDispatch& api = gl();
    GLuint framebuffer = 0;
    api.GenFramebuffers(1, &framebuffer);
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    api.PixelStorei(GL_PACK_ALIGNMENT, 4);
    api.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.DeleteFramebuffers(1, &framebuffer);
    return pixels;
}

}  // namespace lumio::test
