/*
 * Turns the state submitted to a Stage3D context into OpenGL ES calls on the GL context its host
 * provides. `initialize` probes the device and settles the profile, limits and block formats;
 * commands then go through `execute`, which validates, enters a guard, binds the target and hands
 * over to the clear or the draw path. Both paths compare with or update a shared shadow of the GL
 * state, so a GL call that changes shadowed state must update or forget its entry. The shadow is
 * dropped whenever another user had the context. GL objects may be deleted only while a guard of
 * this context has succeeded.
 */
#include "render/stage3d/gles/Context3DGL.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/gles/BufferGL.h"
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/stage3d/gles/GLContextGuard.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "render/stage3d/gles/Stage3DHost.h"
#include "render/stage3d/gles/TextureGL.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lumio {

namespace {

// An extension is present when its name occurs in the list followed by a space or the end.
bool context3DExtensionPresent(const std::string& list, const char* name) {
    // A hit must be a whole word. Searching for `GL_OES_texture_half_float` may first land inside
    // `GL_OES_texture_half_float_linear`; the `_` after it rejects that hit, and the search goes
    // on one character later to find the plain name.
    const std::size_t length = std::strlen(name);
    for (std::size_t at = list.find(name); at != std::string::npos; at = list.find(name, at + 1)) {
        const bool startsWord = at == 0 || list[at - 1] == ' ';
        const bool endsWord = at + length == list.size() || list[at + length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

std::string context3DGLString(GLenum name) {
    // GL returns null for a string it cannot give, and building a std::string from null is
    // undefined, so such a string becomes empty and matches no vendor or extension.
    const GLubyte* text = gl().GetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

GLint context3DGLInteger(GLenum name) {
    // GL leaves the value untouched when it refuses a query, so a refused limit reads as 0 and
    // falls short of the minimums tested in `initialize`.
    GLint value = 0;
    gl().GetIntegerv(name, &value);
    return value;
}

// Whether a BGRA texture can also be drawn into (any texture may become a render target): a 1x1
// one attached to a framebuffer, the bindings restored after.
bool context3DBgraTexturesRenderable() {
    GLDispatch& api = gl();
    const GLint boundFramebuffer = context3DGLInteger(GL_FRAMEBUFFER_BINDING);
    const GLint boundTexture = context3DGLInteger(GL_TEXTURE_BINDING_2D);
    GLuint texture = 0;
    GLuint framebuffer = 0;
    // Errors left by earlier calls are not the probe's.
    while (api.GetError() != GL_NO_ERROR) {
    }
    api.GenTextures(1, &texture);
    api.BindTexture(GL_TEXTURE_2D, texture);
    // The BGRA extension of ES wants the same constant as internal format and as format. No pixels
    // are given, since the probe needs only the storage.
    api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kGLBgraExt), 1, 1, 0, kGLBgraExt, GL_UNSIGNED_BYTE, nullptr);
    api.GenFramebuffers(1, &framebuffer);
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The status describes the framebuffer bound at this moment, so it is taken before the old
    // bindings come back.
    const bool complete = api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    api.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    api.DeleteFramebuffers(1, &framebuffer);
    api.DeleteTextures(1, &texture);
    // A refused format leaves its errors behind: all are taken here, not by a later check.
    bool clean = true;
    while (api.GetError() != GL_NO_ERROR) clean = false;
    // A complete framebuffer alone is not enough: an error from any probe call also counts as a
    // refusal.
    return complete && clean;
}

}  // namespace

// Raises the depth that `glCallsAllowed` reads for as long as it lives. It is a count, not a flag,
// so that the end of a nested scope does not end the outer one. Declare it after a guard that
// succeeded: locals are destroyed in reverse order, so the depth drops before the guard ends. A
// copy would lower the depth twice, hence the deleted copies.
class Context3DGL::GuardedScope {
public:
    explicit GuardedScope(Context3DGL& context) : context_(context) { ++context_.guardDepth_; }
    ~GuardedScope() { --context_.guardDepth_; }
    GuardedScope(const GuardedScope&) = delete;
    GuardedScope& operator=(const GuardedScope&) = delete;

private:
    Context3DGL& context_;
};

Context3DGL::Context3DGL(Stage3DHost& host, int32_t profile, uint32_t lmvVersionCeiling, uint32_t profileMask)
    : Context3DCore(profile, lmvVersionCeiling), host_(host), profileMask_(profileMask) {
    // Nothing is probed yet: `device_` holds its defaults until `initialize` has run.
    host_.attachContext(*this);
    // A virtual call made in a constructor resolves to this class's own `createRenderTarget`, even
    // when a derived class overrides it.
    setBackBufferTarget(createRenderTarget(true));
}

// The order matters: contents and resources go first, then the render targets inside a guard, and
// only then does the context leave the host, whose reference the guard still uses.
Context3DGL::~Context3DGL() {
    destroyContents();
    orphanResources();
    {
        GLContextGuard guard(host_, guardkind::kStage3DDestruction, nullptr, guardkind::kNoCompatibleKind, nullptr);
        if (!guard.failed()) {
            // With the scope open, `glCallsAllowed` is true, so the targets flushed from the cache
            // can delete their GL objects.
            GuardedScope scope(*this);
            flushRenderTargetCache();
            backBuffer().releaseAll(true);
        } else {
            // Without the GL context the cache is still emptied, but no scope is opened for it,
            // and the back buffer is not told to release GL objects.
            flushRenderTargetCache();
        }
    }
    host_.detachContext(*this);
    destroyBase();
}

// The unchecked cast relies on `createRenderTarget` making nothing but FramebufferGL objects.
FramebufferGL& Context3DGL::backBuffer() const { return *static_cast<FramebufferGL*>(backBufferTarget()); }

std::unique_ptr<Context3DRenderTarget> Context3DGL::createRenderTarget(bool isBackBufferRole) {
    return std::make_unique<FramebufferGL>(*this, isBackBufferRole);
}

// ---- Capabilities and profile -----------------------------------------------------------------------

bool Context3DGL::profileFitsDevice(int32_t profile, bool es2TestsPass, int32_t maxTextureSize,
                                    int32_t maxFragmentUniforms) const {
    // The comparisons below rely on richer profiles having higher numbers. A device must pass
    // every test that applies to the profile.
    if (maxTextureSize < maxTextureSizeOf(profile)) return false;
    const bool es3 = device_.apiMajor >= 3;
    // An ES 2 device goes no higher than the constrained standard profile, and reaches that one
    // only when its extra tests pass.
    if (!es3 && profile > context3d::kProfileStandardConstrained) return false;
    if (profile == context3d::kProfileStandardConstrained && !es3 && !es2TestsPass) return false;
    if (profile >= context3d::kProfileStandardExtended) {
        return device_.maxVertexAttributes >= 16 && maxFragmentUniforms >= 200;
    }
    return true;
}

// Returns false when the guard fails, no acceptable profile fits, or the back buffer limit is too
// low. `device_` may be partly filled by then, so its values count only after success.
bool Context3DGL::initialize() {
    GLContextGuard guard(host_, guardkind::kStage3DResource, nullptr, guardkind::kNoCompatibleKind, nullptr);
    if (guard.failed()) return false;
    GuardedScope scope(*this);

    // What the device says of itself.
    device_.vendor = context3DGLString(GL_VENDOR);
    device_.renderer = context3DGLString(GL_RENDERER);
    device_.apiMajor = host_.apiMajor();
    const std::string extensions = context3DGLString(GL_EXTENSIONS);
    const auto has = [&extensions](const char* name) { return context3DExtensionPresent(extensions, name); };
    const int32_t maxTextureSize = context3DGLInteger(GL_MAX_TEXTURE_SIZE);
    const int32_t maxFragmentUniforms = context3DGLInteger(GL_MAX_FRAGMENT_UNIFORM_VECTORS);
    device_.maxVertexAttributes = context3DGLInteger(GL_MAX_VERTEX_ATTRIBS);
    device_.maxTextureUnits = context3DGLInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
    const bool es3 = device_.apiMajor >= 3;
    const bool powerVR = device_.vendor == "Imagination Technologies";

    // ES 2 devices must show enough uniforms, half floats and derivatives for the richer profiles.
    bool es2TestsPass = true;
    if (!es3) {
        // These two renderers skip the uniform queries, but they still need the half float and
        // derivative extensions.
        const bool knownUniforms = powerVR && (device_.renderer == "PowerVR SGX 543" || device_.renderer == "PowerVR SGX 554");
        const bool uniformsOk =
            knownUniforms || (context3DGLInteger(GL_MAX_VERTEX_UNIFORM_VECTORS) >= 251 && maxFragmentUniforms > 64);
        const bool halfFloatOk = has("GL_OES_texture_half_float") && has("GL_OES_texture_half_float_linear");
        es2TestsPass = uniformsOk && halfFloatOk && has("GL_OES_standard_derivatives");
    }
    if (profile() == context3d::kProfileAutomatic) {
        // The richest profile the device serves among those the request accepts.
        for (int32_t candidate = context3d::kProfileEnhanced; candidate >= 0; --candidate) {
            // Bit n of the mask accepts profile n. A mask of 5 has bits 0 and 2 set, so profile 1
            // is passed over even where the device could serve it.
            const bool accepted = profileMask_ == 0 || (profileMask_ & (1u << candidate)) != 0;
            if (!accepted || !profileFitsDevice(candidate, es2TestsPass, maxTextureSize, maxFragmentUniforms)) continue;
            chooseProfile(candidate);
            break;
        }
        // Still automatic means that no accepted candidate fitted.
        if (profile() == context3d::kProfileAutomatic) return false;
    }
    // A profile asked for by number is refused when it does not fit, not lowered to one that does.
    if (!profileFitsDevice(profile(), es2TestsPass, maxTextureSize, maxFragmentUniforms)) return false;

    // Behaviour switches of particular GPUs.
    const bool adreno = device_.vendor.find("Qualcomm") != std::string::npos &&
                        device_.renderer.find("Adreno") != std::string::npos;
    // Without buffer objects, vertex and index data stay in CPU memory, and draws are given real
    // addresses in place of byte offsets.
    device_.useBufferObjects = !adreno;
    device_.rebindAttributesAfterProgramChange = adreno;
    device_.shadowSmallBuffers = (powerVR && device_.renderer.find("PowerVR") != std::string::npos) ||
                                 (device_.vendor == "Qualcomm" && device_.renderer.find("Adreno") != std::string::npos);
    // Matched as a substring, so a longer name such as `PowerVR SGX 543MP` counts too; the next
    // switch takes only the exact renderer string.
    device_.forceCubeMipNearest = powerVR && device_.renderer.find("PowerVR SGX 543") != std::string::npos;
    device_.flushCubeFaceOnDetach = powerVR && device_.renderer == "PowerVR SGX 540";

    // Limits.
    device_.maxCubeTextureSize = std::min(context3DGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE), 1024);
    // This query writes two integers, width and height, so the single-value helper cannot be used
    // for it.
    GLint viewportDims[2] = {0, 0};
    gl().GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportDims);
    // The tightest limit wins: textures of 8192, renderbuffers of 4096 and a viewport of 8192 by
    // 8192 give 4096. Below 2048 the device is refused.
    device_.maxBackBufferSize = std::min({maxTextureSize, 16384, context3DGLInteger(GL_MAX_RENDERBUFFER_SIZE),
                                          viewportDims[0], viewportDims[1]});
    if (device_.maxBackBufferSize < 2048) return false;

    // Block formats the device decodes; DXT5 wins over PVRTC with alpha.
    uint32_t formats = 0;
    if (has("GL_IMG_texture_compression_pvrtc")) formats |= 0x44;
    if (es3) formats |= 0x88;
    if (has("GL_EXT_texture_compression_s3tc")) formats |= 0x11;
    if (has("GL_EXT_texture_compression_dxt1")) formats |= 0x01;
    if (has("GL_EXT_texture_compression_dxt5")) formats |= 0x10;
    // With PVRTC and DXT5 on an ES 2 device, 0x44 and 0x10 make 0x54; both bits of 0x50 are set,
    // so 0x40 is dropped and 0x14 remains. If ETC1 is there too, the 0x10 left over means that
    // only 0x02 is added, giving 0x16.
    if ((formats & 0x50) == 0x50) formats &= ~0x40u;
    // ES 2 devices with ETC1 and no alpha block format keep alpha as a second ETC1 texture, sampled
    // from its green (ES 3 reads ETC1 blocks as ETC2).
    if (!es3 && has("GL_OES_compressed_ETC1_RGB8_texture")) formats |= (formats & 0x50) == 0 ? 0x22 : 0x02;
    device_.compressedFormats = formats;
    // The probe makes GL objects, so it runs only after the extension was found in the list.
    device_.bgraTextures = has("GL_EXT_texture_format_BGRA8888") && context3DBgraTexturesRenderable();
    return true;
}

// ---- Frames ---------------------------------------------------------------------------------------

bool Context3DGL::presentBackBuffer() {
    GLContextGuard guard(host_, guardkind::kStage3DResource, this, guardkind::kStage3DDraw, this);
    if (guard.failed()) return false;
    GuardedScope scope(*this);
    // The GL side presents first; the core's own step follows, and is not reached when the guard
    // fails.
    backBuffer().present();
    return Context3DCore::presentBackBuffer();
}

void Context3DGL::setReadBackRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    backBuffer().setReadBackRect(x, y, width, height);
}

void Context3DGL::setReadBackOffset(int32_t x, int32_t y) { backBuffer().setReadBackOffset(x, y); }

bool Context3DGL::hostOperation(int32_t stage) { return host_.presentFrame(backBuffer(), stage); }

bool Context3DGL::readBackToBitmap(BitmapSurface& surface) {
    GLContextGuard guard(host_, guardkind::kStage3DResource, this, guardkind::kStage3DDraw, this);
    if (guard.failed()) return false;
    GuardedScope scope(*this);
    return host_.readBack(backBuffer(), surface);
}

void Context3DGL::appendDriverInfo(std::string& text) const {
    text += "OpenGL";
    // The guard is taken only to learn whether the GL context can be entered. No GL call follows,
    // so no scope is opened.
    GLContextGuard guard(host_, guardkind::kStage3DResource, this, guardkind::kStage3DDraw, this);
    if (guard.failed()) text += " (Context Failed)";
}

bool Context3DGL::isContextLost() const { return host_.isContextLost(); }

std::unique_ptr<UploadWorkerContext> Context3DGL::createUploadWorkerContext() { return host_.createWorkerContext(); }

// ---- Resources ------------------------------------------------------------------------------------

TextureResource* Context3DGL::createTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                   bool optimizeForRenderToTexture, uint32_t streamingLevels) {
    // The create methods here share two steps: build the object with this context as its owner,
    // then register it with the core before the caller sees it.
    auto* texture = new TextureGL(this, width, height, format, optimizeForRenderToTexture, streamingLevels);
    registerResource(texture);
    return texture;
}

CubeTextureResource* Context3DGL::createCubeTextureBackend(uint32_t size, uint32_t format, bool optimizeForRenderToTexture,
                                                           uint32_t streamingLevels) {
    auto* texture = new CubeTextureGL(this, size, format, optimizeForRenderToTexture, streamingLevels);
    registerResource(texture);
    return texture;
}

VideoTextureResource* Context3DGL::createVideoTextureBackend() {
    auto* texture = new VideoTextureGL(this);
    registerResource(texture);
    return texture;
}

RectangleTextureResource* Context3DGL::createRectangleTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                                     bool optimizeForRenderToTexture) {
    auto* texture = new RectangleTextureGL(this, width, height, format, optimizeForRenderToTexture);
    registerResource(texture);
    return texture;
}

ProgramResource* Context3DGL::createProgramBackend() {
    auto* program = new ProgramGL(this);
    registerResource(program);
    return program;
}

IndexBufferResource* Context3DGL::createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) {
    auto* buffer = new IndexBufferGL(this, numIndices, usage);
    registerResource(buffer);
    return buffer;
}

VertexBufferResource* Context3DGL::createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex,
                                                             BufferUsage usage, uint32_t instancesPerElement) {
    auto* buffer = new VertexBufferGL(this, numVertices, data32PerVertex, usage, instancesPerElement);
    registerResource(buffer);
    return buffer;
}

// ---- Commands -------------------------------------------------------------------------------------

bool Context3DGL::execute() {
    // A state must have been submitted, since the pointer is followed without a test. Validation
    // and the no-effect test come before the guard, so a rejected or empty command never enters
    // the GL context.
    Context3DState& state = *submittedState();
    if (!validateDraw(state, nullptr)) return false;
    if (commandHasNoEffect(state)) return true;
    GLContextGuard guard(host_, guardkind::kStage3DDraw, this, guardkind::kStage3DResource, this);
    if (guard.failed()) return false;
    GuardedScope scope(*this);

    bool stateChanged = guard.stateChanged();
    // Clears sample no textures, so only a draw brings the video frames up to date.
    if (state.commandKind == CommandKind::Draw) updateVideoTextures(stateChanged);
    // Another user had the GL context: nothing of the shadow can be trusted.
    if (stateChanged) shadow_.reset();

    bool targetChanged = false;
    Context3DRenderTarget* acquired = acquireRenderTarget(targetChanged);
    // `noteStateDisturbed` has already reset the shadow; what remains is to make a draw send its
    // textures and attributes again. The exchange also lowers the flag, so one disturbance is not
    // reported twice.
    if (std::exchange(stateDisturbed_, false)) stateChanged = true;
    if (acquired == nullptr) return false;
    auto& target = *static_cast<FramebufferGL*>(acquired);
    if (!target.bind()) return false;
    applyViewport(target);
    return state.commandKind == CommandKind::Clear ? executeClear(state, target) : executeDraw(state, target, stateChanged);
}

void Context3DGL::applyViewport(const FramebufferGL& target) {
    // The viewport belongs to the GL context, not to the framebuffer, so it must follow a change
    // of target. Going from 1024x768 to 512x512 sends one call; further commands at 512x512 send
    // none until the shadow is reset.
    if (shadow_.viewportWidth == target.width() && shadow_.viewportHeight == target.height()) return;
    gl().Viewport(0, 0, target.width(), target.height());
    shadow_.viewportWidth = target.width();
    shadow_.viewportHeight = target.height();
}

bool Context3DGL::executeClear(Context3DState& state, FramebufferGL& target) {
    GLDispatch& api = gl();
    GLbitfield mask = 0;
    if ((state.clearMask & context3d::kClearDepth) != 0 && target.hasDepthAndStencil()) {
        api.ClearDepthf(state.clearDepth);
        // glClear obeys the write masks, so an earlier draw with depth writes off would leave the
        // depth buffer uncleared. The shadow records the change so that the next draw can put its
        // own mask back. Stencil and color below work the same way.
        api.DepthMask(GL_TRUE);
        shadow_.depthWrite = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((state.clearMask & context3d::kClearStencil) != 0 && target.hasDepthAndStencil()) {
        api.ClearStencil(state.clearStencil);
        api.StencilMask(0xFF);
        shadow_.stencilWriteMask = 0xFF;
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if ((state.clearMask & context3d::kClearColor) != 0) {
        api.ClearColor(state.clearRed, state.clearGreen, state.clearBlue, state.clearAlpha);
        api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        shadow_.colorMask = 15;
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // A clear covers the whole target: no scissor, and the program is set again by the next draw.
    shadow_.scissor = {Context3DGLShadow::kInvalidSize, 0, Context3DGLShadow::kInvalidSize, 0};
    // Forgetting the program also makes the next draw take its program as changed, so it sends
    // textures and attributes again.
    shadow_.program = Context3DGLShadow::kNoIdentity;
    api.UseProgram(0);
    // glClear is limited by the scissor test, so the test must be off before the clear.
    api.Disable(GL_SCISSOR_TEST);
    api.Clear(mask);
    noteCleared(state);
    return true;
}

bool Context3DGL::executeDraw(Context3DState& state, FramebufferGL& target, bool stateChanged) {
    auto& program = *static_cast<ProgramGL*>(state.program.get());
    // The split choice comes before `identity` is read, so that the comparison, and the program
    // used further down, reflect what this draw selected.
    program.selectSplitReads(splitReadsOf(state));
    const bool programChanged = shadow_.program != program.identity();
    // Every target this back end makes is drawn upside down (see FramebufferGL); a host's own view
    // would not be.
    const bool yFlip = !target.isBackBufferRole() || !host_.drawsIntoView();
    const int32_t flipSign = yFlip ? -1 : 1;
    // Culling, stencil and scissor are all applied according to the flip. When it changes, their
    // shadow entries describe the other orientation and would wrongly pass as current, so they are
    // made stale.
    if (shadow_.yFlip != flipSign) {
        shadow_.cullFace = Context3DGLShadow::kInvalidNumber;
        shadow_.stencilMode = 4;
        shadow_.scissor = {Context3DGLShadow::kInvalidSize, 0, Context3DGLShadow::kInvalidSize, 0};
        shadow_.yFlip = flipSign;
    }
    const bool bindingsHold = !stateChanged && !programChanged && drawBindingsHold();
    if (!bindingsHold) {
        // Emptied before anything is sent: if the attributes fail and the draw returns early, the
        // generation stays 0 and the next draw does not trust a half-sent set.
        drawBindings_ = DrawBindings{};
        applyTextures(state);
    }
    applyBlend(state);
    applyCulling(state, yFlip);
    applyDepth(state, target.hasDepthAndStencil());
    applyStencil(state, yFlip);
    applyColorMask(state.writeMask & 15u);
    if (!bindingsHold && !applyAttributes(state, stateChanged, programChanged)) return false;
    // Reached only once the attributes succeeded. After a failure the shadow keeps the old
    // program, so the next draw still sees a change.
    if (programChanged) {
        program.glProgram()->use();
        shadow_.program = program.identity();
    }
    // GL writes uniforms to the program in use, so the constants must come after the program
    // switch.
    applyConstants(state, yFlip);
    applyScissor(state, target, yFlip);

    auto& indices = *static_cast<IndexBufferGL*>(state.indexBuffer.get());
    // Done for every draw, even when the other bindings hold, because the draw call reads the
    // indices from the buffer bound here and the CPU copy may have collected writes.
    indices.storage().prepareForDraw(*this, false);
    // Indices are 16 bits wide, so first index 30 becomes byte offset 60.
    const void* first = indices.storage().pointerAt(static_cast<uint32_t>(state.firstIndex) * 2);
    // Three indices per triangle: 12 triangles draw 36 indices.
    const GLsizei count = state.numTriangles * 3;
    if (state.instanced) {
        gl().DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, first, static_cast<GLsizei>(state.numInstances));
    } else {
        gl().DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, first);
    }
    // Recorded last, once everything was sent. After a video draw the generation stays 0, so the
    // next draw sends its bindings in full.
    if (!bindingsHold && !lastValidatedDrawSamplesVideo()) drawBindings_.stateGeneration = stateGeneration();
    return true;
}

bool Context3DGL::drawBindingsHold() const {
    const DrawBindings& last = drawBindings_;
    // Generation 0 marks an empty record. This test must stay first: the raw pointers below are
    // followed only when the state is still the one they were recorded for.
    if (last.stateGeneration == 0 || last.stateGeneration != stateGeneration()) return false;
    for (uint32_t i = 0; i < last.textureCount; ++i) {
        const GLTextureRecord& record = *last.textures[i];
        const uint32_t unit = last.units[i];
        // An upload on unit 0 sets its shadow entry to 0, so a texture named 7 that was bound
        // there no longer matches and is bound again.
        if (!record.samplerKnown || shadow_.unitTextures[unit] != record.sampledName()) return false;
        // Alpha kept apart sits in the next unit: a sampler on unit 3 also needs unit 4 to hold
        // its alpha texture.
        if (last.alphaUnits[i] && shadow_.unitTextures[unit + 1] != record.alphaUnitName()) return false;
    }
    for (uint32_t i = 0; i < last.streamCount; ++i) {
        // Taking the shortcut skips `applyAttributes`, so a stream with new storage or with bytes
        // still waiting on the CPU must turn it down.
        if (last.streams[i]->identity() != last.streamIdentities[i] || last.streams[i]->hasPendingBytes()) return false;
    }
    return true;
}

}  // namespace lumio
