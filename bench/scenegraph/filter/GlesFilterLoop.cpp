// The filter benchmark's floor: one render-to-texture plus quad through OpenGL ES on the headless
// host's EGL display and context, at 1920x1080 with depth and stencil: each frame clears a texture
// framebuffer and draws a solid stage-sized quad into it, then clears the frame's framebuffer and
// draws that texture onto it as one quad, with premultiplied-alpha blending, as a filter pass does.
// Usage: scenegraph_filter_loop FRAMES   (prints: loop ms-per-frame draws-per-frame)
#include "bench/GlesLoopTarget.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint program(const char* vertex, const char* fragment) {
    const GLuint id = glCreateProgram();
    glAttachShader(id, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(id, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(id, 0, "p");
    glBindAttribLocation(id, 1, "t");
    glLinkProgram(id);
    return id;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    const bench::GlesLoopContext gles = bench::openGlesLoopContext();
    if (gles.context == nullptr) return 1;

    GLuint frameColour = 0, passColour = 0;
    const GLuint frameTarget = bench::newRenderTarget(kWidth, kHeight, &frameColour);
    const GLuint passTarget = bench::newRenderTarget(kWidth, kHeight, &passColour);
    glViewport(0, 0, kWidth, kHeight);

    const char* vertex = "attribute vec2 p; attribute vec2 t; varying vec2 vt;"
                         "void main() { gl_Position = vec4(p, 0.0, 1.0); vt = t; }";
    const GLuint solid = program(vertex, "precision mediump float; void main() { gl_FragColor = vec4(0.19, 0.38, 0.75, 1.0); }");
    const GLuint textured = program(vertex, "precision mediump float; uniform sampler2D tex; varying vec2 vt;"
                                            "void main() { gl_FragColor = texture2D(tex, vt); }");
    // The quad over the whole target: clip-space positions and texture coordinates.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        glBindFramebuffer(GL_FRAMEBUFFER, passTarget);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(solid);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(textured);
        glBindTexture(GL_TEXTURE_2D, passColour);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("loop %.3f 2\n", ms);
    return 0;
}
