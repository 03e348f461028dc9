// One Stage3D draw through the context core (the draw-time checks, the submission and the render
// target acquisition, with 8 vertex streams and 8 samplers bound) beside what Mesa's llvmpipe spends
// on the CPU for one glDrawElements of a two-triangle mesh into a 1x1 target, in the same run. The
// core's draw should cost at most a quarter of the driver's.
#include "render/stage3d/Context3DCore.h"
#include "tools/voreasm/VoreAssembler.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumio;

// ---- The core on a back end that checks and binds but issues no GL ----------------------------------------

class DrawBenchTarget final : public Context3DRenderTarget {
public:
    // The core can ask this before configuring, so a target set up once with the same values needs
    // no second configure().
    bool matchesConfiguration(const RenderTargetConfiguration& wanted) const override { return configured_ == wanted; }
    bool configure(const RenderTargetConfiguration& wanted, bool) override {
        // Storing the request is the whole configuration. The next matchesConfiguration() call
        // with equal values returns true, so repeated draws can take the path for an unchanged
        // target.
        configured_ = wanted;
        return true;
    }
    // Attachments are accepted and dropped, so textures bound as render targets leave no trace in
    // this class.
    void attachColor0(TextureResourceBase*, uint32_t) override {}
    void detachColor0(TextureResourceBase*, uint32_t) override {}
    void attachColor(TextureResourceBase*, uint32_t, uint32_t) override {}
    void detachColor(TextureResourceBase*, uint32_t, uint32_t) override {}

private:
    RenderTargetConfiguration configured_{0, 0, 0, false, 0, false};
};

// A texture without texels. It keeps the level bookkeeping of its base class, which is what the
// draw-time checks can look at.
class DrawBenchTexture final : public TextureResource {
public:
    using TextureResource::TextureResource;
    bool uploadFromMemory(const TextureUploadSource&, bool) override {
        // The source is ignored, so an empty one will do. The caller picks the level through
        // uploadLevel before the call, as no level is passed here.
        levelUploaded();
        return true;
    }
    bool ensureCreated(bool, bool) override { return true; }
};

class DrawBenchProgram final : public ProgramResource {
public:
    using ProgramResource::ProgramResource;
    bool isValid() const override { return true; }
    bool upload(const uint8_t* vertex, std::size_t vertexLength, const uint8_t* fragment, std::size_t fragmentLength,
                Stage3DErrorTarget* toplevel, VoreErrorSink& sink) override {
        // The fragment program goes first here, the reverse of this method's own parameters. Both
        // pairs have the same types, so swapping them would still compile.
        return validateAndLink(fragment, fragmentLength, vertex, vertexLength, owner()->profileLevel(), toplevel, sink);
    }
};

class DrawBenchIndices final : public IndexBufferResource {
public:
    using IndexBufferResource::IndexBufferResource;
    bool uploadIndices16(const uint16_t* source, uint32_t start, uint32_t count) override {
        // The range is marked first, and a range the tracker refuses is never scanned. The scan
        // reads the real index values, so unlike the vertex upload this one needs valid source
        // data.
        return tracker.markUploaded(start, count) && scanIndices16(source, nullptr, count);
    }
    bool uploadIndices32(const uint32_t*, uint32_t, uint32_t) override { return false; }
};

class DrawBenchVertices final : public VertexBufferResource {
public:
    using VertexBufferResource::VertexBufferResource;
    // The byte pointer is not read, so the benchmark passes null. Just the range of uploaded
    // vertices is recorded.
    bool uploadBytes(const uint8_t*, uint32_t, uint32_t start, uint32_t count) override {
        return tracker.markUploaded(start, count);
    }
    bool uploadNumbers(const double*, uint32_t, uint32_t) override { return false; }
};

// Joins the core to the stub resources above. The factories hand out registered stubs, and
// execute() runs the core's checks and target handling, then stops where a real back end would
// start issuing GL.
class DrawBenchContext final : public Context3DCore {
public:
    // The virtual createRenderTarget() is called from the constructor body, where the object is
    // already a DrawBenchContext, so it reaches the override below. Called from the base
    // constructor it would not.
    DrawBenchContext() : Context3DCore(context3d::kProfileStandard, 40) { setBackBufferTarget(createRenderTarget(true)); }
    // The teardown runs here and not in the base destructor, because by then virtual calls would
    // no longer reach this class's overrides.
    ~DrawBenchContext() override {
        destroyContents();
        flushRenderTargetCache();
        destroyBase();
    }

    // What a back end does before its GL calls.
    bool execute() override {
        Context3DState& state = *submittedState();
        // A refused draw ends here with false, before a render target is touched.
        if (!validateDraw(state, nullptr)) return false;
        // A command without effect counts as a success and skips the target acquisition, so a draw
        // of that kind would make the measured cost too low.
        if (commandHasNoEffect(state)) return true;
        bool changed = false;
        // The two flags are outputs that a GL back end could act on. Here they are filled in and
        // dropped, but the work of computing them stays in the measurement.
        if (acquireRenderTarget(changed) == nullptr) return false;
        bool stateChanged = false;
        if (state.commandKind == CommandKind::Clear)
            noteCleared(state);
        else
            updateVideoTextures(stateChanged);
        return true;
    }
    void setReadBackRect(int32_t, int32_t, int32_t, int32_t) override {}
    void setReadBackOffset(int32_t, int32_t) override {}
    TextureResource* createTextureBackend(uint32_t width, uint32_t height, uint32_t format, bool optimize,
                                          uint32_t streamingLevels) override {
        return registered(new DrawBenchTexture(this, width, height, format, optimize, streamingLevels));
    }
    // Cube and rectangle textures are not available on this context. The benchmark binds 2D
    // textures alone.
    CubeTextureResource* createCubeTextureBackend(uint32_t, uint32_t, bool, uint32_t) override { return nullptr; }
    RectangleTextureResource* createRectangleTextureBackend(uint32_t, uint32_t, uint32_t, bool) override { return nullptr; }
    ProgramResource* createProgramBackend() override { return registered(new DrawBenchProgram(this)); }
    IndexBufferResource* createIndexBufferBackend(uint32_t count, BufferUsage usage) override {
        return registered(new DrawBenchIndices(this, count, usage));
    }
    VertexBufferResource* createVertexBufferBackend(uint32_t count, uint32_t words, BufferUsage usage,
                                                    uint32_t instances) override {
        return registered(new DrawBenchVertices(this, count, words, usage, instances));
    }
    bool hostOperation(int32_t) override { return true; }
    bool readBackToBitmap(BitmapSurface&) override { return false; }
    int32_t backendKind() const override { return 2; }
    void appendDriverInfo(std::string&) const override {}
    bool isContextLost() const override { return false; }
    uint32_t compressedFormats() const override { return 0; }
    std::unique_ptr<Context3DRenderTarget> createRenderTarget(bool) override { return std::make_unique<DrawBenchTarget>(); }

private:
    // Registers a new resource with the core and returns it with its concrete type, so that a
    // factory can create, register and return in one expression.
    template <typename Resource>
    Resource* registered(Resource* resource) {
        registerResource(resource);
        return resource;
    }
};

// Builds a state with all eight streams and samplers in use, proves that the draw is accepted,
// then times that draw with nothing rebound between iterations.
void BM_Context3DDrawWith8StreamsAnd8Samplers(benchmark::State& state) {
    DrawBenchContext context;
    (void)context.configureBackBuffer(32, 32, 0, false, {});
    // The vertex program reads va0 to va7, so every bound stream is really used: one mov, seven
    // adds and two closing movs make ten instructions. va1 also serves as the texture coordinate
    // in v0.
    std::string vertexSource = "mov vt0, va0\n";
    for (int stream = 1; stream < 8; ++stream) vertexSource += "add vt0, vt0, va" + std::to_string(stream) + "\n";
    vertexSource += "mov op, vt0\nmov v0, va1\n";
    // Eight samples are summed, one from each sampler: one tex, seven pairs of tex and add, and
    // the final mov make sixteen instructions.
    std::string fragmentSource = "tex ft0, v0, fs0 <2d,linear,miplinear,repeat>\n";
    for (int sampler = 1; sampler < 8; ++sampler)
        fragmentSource += "tex ft1, v0, fs" + std::to_string(sampler) + " <2d,linear,miplinear,repeat>\nadd ft0, ft0, ft1\n";
    fragmentSource += "mov oc, ft0\n";
    const auto vertex = voreasm::assembleVore("vertex", vertexSource, 2, true).bytes;
    const auto fragment = voreasm::assembleVore("fragment", fragmentSource, 2, true).bytes;
    ProgramResource* program = context.createProgramBackend();
    if (!uploadProgram(*program, vertex.data(), vertex.size(), fragment.data(), fragment.size(), nullptr)) {
        state.SkipWithError("the benchmark programs do not link");
        return;
    }
    IndexBufferResource* indices = context.createIndexBufferBackend(6, BufferUsage::StaticDraw);
    // The tracker must be sized before the upload, since uploadIndices16() marks its range there
    // and fails if the tracker refuses it.
    indices->tracker.reset(6);
    // Two triangles share the edge from 1 to 2. The highest index is 3, which fits the four
    // vertices made below.
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    (void)indices->uploadIndices16(quad, 0, 6);
    // A vertex has 32 words, which is the 128-byte stride given to the upload. The loop below
    // places slot n at word 4n, so slot 7 starts at word 28, still inside the vertex.
    VertexBufferResource* vertices = context.createVertexBufferBackend(4, 32, BufferUsage::StaticDraw, 0);
    vertices->tracker.reset(4);
    (void)vertices->uploadBytes(nullptr, 128, 0, 4);
    std::vector<TextureResource*> textures;
    (void)context.setProgram(program);
    for (uint32_t slot = 0; slot < 8; ++slot) {
        (void)context.setVertexBufferAt(slot, vertices, static_cast<int32_t>(slot * 4), 64, nullptr);
        // The cast holds because this context's factory creates nothing but DrawBenchTexture. The
        // levels are reset before the uploads that fill them.
        auto* texture = static_cast<DrawBenchTexture*>(context.createTextureBackend(16, 16, 1, false, 0));
        texture->resetLevels();
        // A 16x16 texture has five levels, 16, 8, 4, 2 and 1 texels wide. The samplers use
        // miplinear, so the whole chain is uploaded.
        for (uint32_t level = 0; level < 5; ++level) {
            texture->uploadLevel = level;
            (void)texture->uploadFromMemory({}, false);
        }
        (void)context.setTextureAt(slot, texture, nullptr);
        textures.push_back(texture);
    }
    (void)context.clear(0, context3d::kClearColor, false, 0, 0, 0, 1, 1);
    // An untimed trial draw. Without it a refused draw would go unnoticed, and the loop would
    // report the cost of the refusal.
    if (!context.drawTriangles(indices, 2, 0, false, 0, false)) {
        state.SkipWithError("the benchmark draw is refused");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(context.drawTriangles(indices, 2, 0, false, 0, false));
    // The script objects' references.
    for (TextureResource* texture : textures) texture->releaseReference();
    // The references are given back while the context still lives; as a local object it is
    // destroyed after this function's last statement.
    program->releaseReference();
    indices->releaseReference();
    vertices->releaseReference();
}
BENCHMARK(BM_Context3DDrawWith8StreamsAnd8Samplers)->Unit(benchmark::kNanosecond);

// ---- llvmpipe: one glDrawElements of two triangles into a 1x1 pbuffer -------------------------------------

GLuint compileDrawBenchShader(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    // The null length array tells GL that the text ends at its null character.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_LlvmpipeDrawElements(benchmark::State& state) {
    // A surfaceless display needs no window system.
    EGLDisplay display = EGL_NO_DISPLAY;
    // Asking without a display yields the client extensions, or null where EGL does not support
    // that query, hence the null test before strstr. The extension string decides, because
    // eglGetProcAddress may return a pointer even for an unsupported function.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_platform_surfaceless") != nullptr && getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        state.SkipWithError("no EGL display");
        return;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    // Both handles start as the "none" values, so a failed config choice falls into the same check
    // as a failed creation.
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // eglChooseConfig can succeed with no matching config, so the count is tested as well.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) && count == 1) {
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    }
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
        state.SkipWithError("no GLES context");
        eglTerminate(display);
        return;
    }
    // The label shows which renderer really ran, since nothing here forces llvmpipe. The query
    // needs the context made current above.
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const GLuint program = glCreateProgram();
    glAttachShader(program, compileDrawBenchShader(GL_VERTEX_SHADER,
                                                   "attribute vec4 position; void main() { gl_Position = position; }"));
    glAttachShader(program, compileDrawBenchShader(GL_FRAGMENT_SHADER,
                                                   "precision mediump float; void main() { gl_FragColor = vec4(1.0); }"));
    // A bound location takes effect at the next link, so this must come before glLinkProgram. It
    // ties position to the attribute 0 set up below.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    glUseProgram(program);
    // The four corners span the whole of clip space, so the two triangles together cover the
    // single pixel.
    const float corners[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
    const uint16_t quad[] = {0, 1, 2, 2, 1, 3};
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    // The call captures the buffer bound to GL_ARRAY_BUFFER, so null means offset 0 in it. Stride
    // 0 means tightly packed, here 16 bytes a vertex.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, 1, 1);
    // One draw is finished before timing, which keeps the driver's first-draw work out of the
    // loop.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
    // The caller's cost per draw; the driver flushes its queued work as it fills.
    for (auto _ : state) glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    // Waits, outside the timed loop, for draws still queued.
    glFinish();
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    // A context or surface that is still current is not really destroyed until it is released, so
    // this comes before the destroy calls.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    eglTerminate(display);
}
BENCHMARK(BM_LlvmpipeDrawElements)->Unit(benchmark::kNanosecond);

}  // namespace
