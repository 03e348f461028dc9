// A multisampled render-to-texture target draws into samples of its own, which the texture receives
// when it is detached. A texture drawn into without a clear must keep its pixels under the draws, so
// its face is first copied into the samples: through the target's own colour texture (a plain blit,
// which also turns BGRA or a cube face into RGBA), then as a quad drawn into the samples, since
// OpenGL ES 3 cannot blit into a multisampled buffer.
#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLShaderCompile.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/FramebufferGL.h"

#include <algorithm>
#include <array>

namespace lumio {

namespace {

constexpr GLuint kSampleCopyPosition = 0;
constexpr GLuint kSampleCopyCoordinate = 1;

// The device's plain copy blit: positions straight to clip space, highp coordinates.
GLuint buildSampleCopyProgram() {
    const GLuint vertex = compileShaderChecked(GL_VERTEX_SHADER, blitVertexSource());
    const GLuint fragment = compileShaderChecked(GL_FRAGMENT_SHADER, blitFragmentSource(BlitKind::Copy));
    const GLuint program = vertex != 0 && fragment != 0
                               ? linkProgramChecked(vertex, fragment,
                                                    [](GLuint name) {
                                                        gl().BindAttribLocation(name, kSampleCopyPosition, "pos");
                                                        gl().BindAttribLocation(name, kSampleCopyCoordinate, "tex0");
                                                    })
                               : 0;
    if (vertex != 0) gl().DeleteShader(vertex);
    if (fragment != 0) gl().DeleteShader(fragment);
    return program;
}

}  // namespace

void FramebufferGL::copyFaceIntoSamples(GLenum faceTarget, GLuint name) {
    if (!msaaOn_ || msaaColor_[0] == 0 || colorTexture_ == 0) return;
    if (sampleCopyProgram_ == 0) sampleCopyProgram_ = buildSampleCopyProgram();
    if (sampleCopyProgram_ == 0) return;
    blitInto(faceTarget, name, GL_TEXTURE_2D, colorTexture_);

    GLDispatch& api = gl();
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api.Viewport(0, 0, width_, height_);
    for (const GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST}) {
        api.Disable(capability);
    }
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.UseProgram(sampleCopyProgram_);
    api.Uniform4f(api.GetUniformLocation(sampleCopyProgram_, "proj"), 1, 1, 0, 0);
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, colorTexture_);
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    // The drawn width x height corner of the allocation (which a host may round up), texel for texel.
    const float right = static_cast<float>(width_) / static_cast<float>(std::max(allocated_.width, 1));
    const float top = static_cast<float>(height_) / static_cast<float>(std::max(allocated_.height, 1));
    const std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
    const std::array<float, 8> coordinates{0, 0, right, 0, 0, top, right, top};
    for (const GLuint attribute : {kSampleCopyPosition, kSampleCopyCoordinate}) {
        // An instanced draw may have left a divisor on the attribute.
        if (context_.device().apiMajor >= 3) api.VertexAttribDivisor(attribute, 0);
        api.EnableVertexAttribArray(attribute);
    }
    api.VertexAttribPointer(kSampleCopyPosition, 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    api.VertexAttribPointer(kSampleCopyCoordinate, 2, GL_FLOAT, GL_FALSE, 0, coordinates.data());
    api.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    api.BindTexture(GL_TEXTURE_2D, 0);
    // The copy changed state the shadow describes: the next command sends all of it again.
    context_.noteStateDisturbed();
}

}  // namespace lumio
