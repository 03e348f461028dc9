// The batch benchmark's floor: the same quads drawn straight through OpenGL ES on the headless
// host's EGL display and context, into a 1920x1080 framebuffer with depth and stencil. One texture of
// four 32x32 regions, one vertex buffer of position, texture coordinates and packed colour (the scene
// graph's vertex layout) refilled every frame with the moved quads, one index buffer, one draw.
// Usage: scenegraph_batch_loop N FRAMES   (prints: loop N ms-per-frame draws-per-frame)
#include "bench/GlesLoopTarget.h"


#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Times a hand-written GL draw loop, from the first frame's vertex update to the last glFinish,
// and divides the total by the frame count. All setup comes before the clock starts: the context,
// the target, the texture, the program, the indices and storage for the vertices. The loop binds
// nothing itself, so it relies on the program, texture and buffers bound during setup. Each frame
// moves the quads on the CPU, uploads every vertex and issues one indexed draw.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSide = 32;

// Twenty bytes without padding: position at offset 0, texture coordinates at 8, colour at 16. The
// attribute pointers in main hard-code these offsets, so a change of field order or size must be
// made there too.
struct Vertex {
    float x, y, u, v;
    uint32_t colour;
};

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint program() {
    const GLuint id = glCreateProgram();
    glAttachShader(id, compile(GL_VERTEX_SHADER,
                               "attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 s;"
                               "varying vec2 vt; varying vec4 vc;"
                               "void main() { gl_Position = vec4(p * s + vec2(-1.0, 1.0), 0.0, 1.0); vt = t; vc = c; }"));
    glAttachShader(id, compile(GL_FRAGMENT_SHADER,
                               "precision mediump float; uniform sampler2D tex; varying vec2 vt; varying vec4 vc;"
                               "void main() { gl_FragColor = texture2D(tex, vt) * vc; }"));
    // A bound location takes effect at the next link, so these calls come before glLinkProgram.
    // The numbers match the attribute arrays main enables.
    glBindAttribLocation(id, 0, "p");
    glBindAttribLocation(id, 1, "t");
    glBindAttribLocation(id, 2, "c");
    glLinkProgram(id);
    return id;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
    const bench::GlesLoopContext gles = bench::openGlesLoopContext();
    if (gles.context == nullptr) return 1;

    GLuint colour = 0;
    bench::newRenderTarget(kWidth, kHeight, &colour);
    glViewport(0, 0, kWidth, kHeight);

    // The atlas: four 32x32 regions of one colour each.
    std::vector<uint32_t> atlas(64 * 64);
    const uint32_t regionColours[] = {0xff2040e0, 0xff40a020, 0xffe04020, 0xfff0f0f0};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) atlas[static_cast<size_t>(y * 64 + x)] = regionColours[(y / 32) * 2 + x / 32];
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
    // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const GLuint shaders = program();
    glUseProgram(shaders);
    // Maps pixels with y downwards to clip space, together with the shader's offset of (-1, 1): x
    // = 1920 gives 1920 * 2 / 1920 - 1 = 1, and y = 1080 gives -2 + 1 = -1, the bottom edge.
    glUniform2f(glGetUniformLocation(shaders, "s"), 2.0f / kWidth, -2.0f / kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<uint16_t> indices(static_cast<size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        const auto first = static_cast<uint16_t>(i * 4);
        // Two triangles share the diagonal between corners 1 and 2; quad 1 has first = 4 and gives
        // 4, 5, 6 and 5, 7, 6.
        const uint16_t quad[] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                 static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 3),
                                 static_cast<uint16_t>(first + 2)};
        for (int k = 0; k < 6; ++k) indices[static_cast<size_t>(i * 6 + k)] = quad[k];
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    std::vector<float> xs(static_cast<size_t>(count)), ys(xs.size()), speeds(xs.size());
    for (int i = 0; i < count; ++i) {
        xs[static_cast<size_t>(i)] = static_cast<float>((i * 37) % (kWidth - kSide));
        ys[static_cast<size_t>(i)] = static_cast<float>((i * 53) % (kHeight - kSide));
        speeds[static_cast<size_t>(i)] = static_cast<float>(1 + i % 5);
    }
    std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
    // A null pointer allocates the storage without filling it, so the loop can overwrite it in
    // place with glBufferSubData.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<size_t>(i);
            // A quad restarts at the left edge once its next step would cross 1888, the last x at
            // which it fits: 1885 + 3 stays at 1888, while 1886 + 3 becomes 0.
            xs[n] = xs[n] + speeds[n] > kWidth - kSide ? 0.0f : xs[n] + speeds[n];
            // Neighbouring quads take different atlas regions, repeating every four: i = 2 gives
            // (0, 0.5) and i = 3 gives (0.5, 0.5).
            const float u = static_cast<float>(i % 2) * 0.5f, v = static_cast<float>(i % 4 / 2) * 0.5f;
            const float x = xs[n], y = ys[n];
            vertices[n * 4] = {x, y, u, v, 0xffffffffu};
            vertices[n * 4 + 1] = {x + kSide, y, u + 0.5f, v, 0xffffffffu};
            vertices[n * 4 + 2] = {x, y + kSide, u, v + 0.5f, 0xffffffffu};
            vertices[n * 4 + 3] = {x + kSide, y + kSide, u + 0.5f, v + 0.5f, 0xffffffffu};
        }
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        // GL_TRUE scales each byte to 0..1, so the white vertex colour becomes 1.0 in all channels
        // and leaves the texture's colour unchanged.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        // Waits until the GPU has finished the frame; otherwise the clock could stop with
        // submitted work still pending.
        glFinish();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("loop %d %.3f 1\n", count, ms);
    return 0;
}
