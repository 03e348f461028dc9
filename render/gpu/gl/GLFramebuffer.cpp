/*
 * Keeps a render target made of up to three framebuffers with their renderbuffers and colour
 * textures, plus the list of steps that carry the rendered picture to its final texture or to the
 * window. The setters only record what is wanted and raise dirty_; bind, bindTexture, resolve and
 * setWindowRenderbuffer rebuild when it is set. build plans the chain, sizes it, allocates the
 * storage and attaches it, in that order, because each stage reads what the one before it stored.
 * Drawing goes into framebuffer 0, and resolve then runs the steps. A build that fails drops its
 * objects and leaves dirty_ set, so the next use tries again.
 */
#include "render/gpu/gl/GLFramebuffer.h"

#include "render/gpu/gl/GLShaderCompile.h"
#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

#include <algorithm>

namespace lumio {

namespace {

// Positions arrive as fractions of the target and are stretched to clip space: 0.25 becomes -0.5.
// No matrix is needed.
constexpr const char* kDownsampleVertexSource =
    "attribute vec2 posAttr;\nattribute vec2 texAttr;\nvarying vec2   texVary;\nvoid main() {\n"
    "  gl_Position.xy = 2.0*posAttr - 1.0;\n  gl_Position.zw = vec2(0.0, 1.0);\n  texVary = texAttr;\n}\n";
constexpr const char* kDownsampleFragmentSource =
    "precision mediump float;\nvarying vec2      texVary;\nuniform sampler2D img;\nvoid main() {\n"
    "  gl_FragColor = texture2D(img, texVary);\n}\n";

// Formats are tried from left to right until one allocates without a GL error; the 16-bit list
// merely puts the smaller format first.
constexpr std::array<GLenum, 3> kFramebufferColourFormats{GL_RGBA8, GL_RGBA4, GL_RGBA};
constexpr std::array<GLenum, 3> kFramebufferColour16Formats{GL_RGBA4, GL_RGBA8, GL_RGBA};
constexpr std::array<GLenum, 2> kFramebufferDepthFormats{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT};

// The smallest power of two not below the value: 600 gives 1024, 1024 stays, and anything up to 1
// gives 1.
int32_t framebufferRaisePowerOfTwo(int32_t value) {
    int32_t raised = 1;
    while (raised < value) raised *= 2;
    return raised;
}
// Adding 31 and clearing the low five bits rounds up to a multiple of 32: 601 gives 608, and 800
// stays 800.
int32_t framebufferRaiseTo32(int32_t value) { return (value + 31) & ~31; }
bool framebufferSizeFits(const std::array<int32_t, 2>& have, int32_t w, int32_t h, bool allowLarger) {
    return allowLarger ? have[0] >= w && have[1] >= h : have[0] == w && have[1] == h;
}

}  // namespace

GLFramebuffer::GLFramebuffer(OpenGLDisplayContext& owner) : GPUResourceLink(owner.resources()), owner_(owner) {}

GLFramebuffer::~GLFramebuffer() {
    // Deleting GL names needs a current context, so without one the destructor makes no GL calls.
    if (owner_.platformContext() != nullptr && owner_.makeCurrent()) release();
}

void GLFramebuffer::setDisplayTargetSize(int32_t width, int32_t height) {
    // Turning into a display target lets go of the caller's texture, which the window's
    // framebuffer replaces as the destination. The texture itself is not deleted.
    if (!displayTarget_) {
        displayTarget_ = true;
        targetTexture_ = 0;
        forceTextureAttachment_ = false;
        dirty_ = true;
    }
    if (width != width_ || height != height_) dirty_ = true;
    width_ = width;
    height_ = height;
}

void GLFramebuffer::setOffscreenSize(int32_t width, int32_t height) {
    // The old destination has to be tested before the next lines overwrite it, or the change would
    // go unnoticed.
    if (displayTarget_ || targetTexture_ != 0 || forceTextureAttachment_) dirty_ = true;
    displayTarget_ = false;
    targetTexture_ = 0;
    forceTextureAttachment_ = false;
    if (width != width_ || height != height_) dirty_ = true;
    width_ = width;
    height_ = height;
}

// The texture remains the caller's: build attaches it in place of the last texture of the chain,
// and release never deletes it. Passing the same name and size again costs no rebuild.
void GLFramebuffer::attachTexture(GLuint texture, int32_t width, int32_t height, bool forceTextureAttachment) {
    if (texture != targetTexture_ || forceTextureAttachment != forceTextureAttachment_) dirty_ = true;
    if (width != width_ || height != height_) dirty_ = true;
    targetTexture_ = texture;
    forceTextureAttachment_ = forceTextureAttachment;
    width_ = width;
    height_ = height;
}

void GLFramebuffer::setLevel(int32_t level) {
    // The clamp keeps the level a valid index into the four entries of a level table. It is
    // compared with the level last built, and dropObjects sets that to -1, which no clamped level
    // equals.
    wantedLevel_ = std::clamp(level, 0, 3);
    if (wantedLevel_ != builtLevel_) dirty_ = true;
}

// With display modes on, build takes its mode from table 1 even for an offscreen target.
void GLFramebuffer::setDisplayModes(bool displayModes) {
    if (displayModes != displayModes_) dirty_ = true;
    displayModes_ = displayModes;
}

void GLFramebuffer::setCpuRender(bool cpuRender) {
    // CPU rendering makes build use level 0 whatever level is wanted; the wanted level is kept for
    // when it is switched off.
    cpuRender_ = cpuRender;
    if (cpuRender != builtCpuRender_) dirty_ = true;
}

void GLFramebuffer::setDepthStencil(bool depthStencil) {
    // The wish only counts during CPU rendering. In every other case build allocates depth and
    // stencil regardless.
    depthStencil_ = depthStencil;
    if (depthStencil != builtDepthStencil_) dirty_ = true;
}

void GLFramebuffer::requestCopyBack(const SRECT& rect) {
    // Only noted here: the next successful bind performs the copy and clears the request. A second
    // request before then replaces the first.
    copyBackPending_ = true;
    copyBackRect_ = rect;
}

void GLFramebuffer::markForWindow(bool dirty) {
    // Unlike the setters, this overwrites dirty_, so passing false also cancels a rebuild that was
    // waiting.
    dirty_ = dirty;
    windowRenderbufferPending_ = true;
}

void GLFramebuffer::setWindowSamples(int32_t samples) {
    GLPlatformContext* platform = owner_.platformContext();
    // Changes level 0 of the display table in place. The new count is read at the next build,
    // which this call does not ask for.
    if (platform != nullptr) platform->caps().levelTables[1][0].colourSamples = samples;
}

GLuint GLFramebuffer::framebufferName(int32_t index) const {
    // The index one past the chain stands for the window's own framebuffer. buildChain relies on
    // this when it removes the last framebuffer but leaves the step that points at it.
    if (index == framebufferCount_) return owner_.platformContext()->windowFramebuffer();
    return framebuffers_.at(static_cast<size_t>(index));
}

bool GLFramebuffer::build() {
    // attachAll binds framebuffers without going through owner_.bindFramebuffer, so the owner has
    // to be told that its next bind must really happen.
    owner_.forceFramebufferRebind();
    GLPlatformContext& platform = *owner_.platformContext();
    if (width_ == 0 || height_ == 0) {
        release();
        return false;
    }
    // Table 1 holds the modes for the display target and table 0 those for textures. The entry is
    // copied, so the mode stays the same through the whole build.
    const MultisampleMode mode =
        platform.caps().levelTables[displayTarget_ || displayModes_ ? 1 : 0][cpuRender_ ? 0 : wantedLevel_];
    const int32_t factor = mode.supersampleFactor;
    if (!buildChain(mode.colourSamples, mode.coverageSamples, factor, mode.coverageSampleFlag)) {
        release();
        return false;
    }
    sizeTargets(factor);
    GLDispatch& api = gl();
    // Framebuffer names to match the chain.
    for (int32_t at = 0; at < 3; ++at) {
        GLuint& name = framebuffers_[static_cast<size_t>(at)];
        if (at < framebufferCount_ && name == 0) api.GenFramebuffers(1, &name);
        if (at >= framebufferCount_ && name != 0) {
            // The owner is told before the name is deleted, because GL may hand the same number
            // out again for a new framebuffer.
            owner_.markFramebufferDirty(name);
            api.DeleteFramebuffers(1, &name);
            name = 0;
        }
    }
    // Renderbuffers: the multisampled colour, a final colour for textures that cannot be attached,
    // depth and stencil, coverage.
    const GLCapabilities& caps = platform.caps();
    const bool windowStorage = displayTarget_ && renderbuffers_[kWindow] != 0;
    // Reused storage must match the size exactly if the framebuffer functions were not found or
    // carry the OES suffix. Otherwise, and for CPU rendering, a larger buffer is kept, which saves
    // reallocating when the size shrinks and grows.
    const bool exactOnly = !(cpuRender_ || (caps.framebufferFunctionSuffix != ExtensionPrefix::None &&
                                            caps.framebufferFunctionSuffix != ExtensionPrefix::Oes));
    const bool allowLarger = !exactOnly && !windowStorage;
    const bool wantDepthStencil = !(cpuRender_ && !depthStencil_);
    // If the caller's texture cannot be an attachment, a renderbuffer is drawn into instead and
    // resolve copies its pixels to the texture.
    const bool finalColour = targetTexture_ != 0 && !forceTextureAttachment_ && !caps.textureColourAttachment;
    std::array<bool, kRenderbufferSlots> needed{};
    needed[kColour] = colourOf_[0] == kColourRenderbuffer;
    needed[kFinalColour] = finalColour;
    needed[kPackedDepthStencil] = wantDepthStencil && caps.packedDepthStencil;
    // Depth and stencil are either one packed buffer or two separate ones, never both; the unused
    // kind is deleted in the loop below.
    needed[kDepth] = wantDepthStencil && !caps.packedDepthStencil;
    needed[kStencil] = needed[kDepth];
    needed[kCoverage] = mode.coverageSampleFlag;
    for (size_t slot = 0; slot < kRenderbufferSlots; ++slot) {
        // The window's storage is handed in through setWindowRenderbuffer, so it is neither
        // allocated nor deleted here.
        if (slot == kWindow) continue;
        if (!needed[slot]) {
            if (renderbuffers_[slot] != 0) api.DeleteRenderbuffers(1, &renderbuffers_[slot]);
            renderbuffers_[slot] = 0;
            continue;
        }
        // The final colour buffer stays single-sampled because its pixels leave through
        // CopyTexSubImage2D, which cannot read a multisampled framebuffer.
        const int32_t samples = slot == kFinalColour ? 0 : mode.colourSamples;
        const int32_t coverage = slot == kFinalColour ? 0 : mode.coverageSamples;
        if (!allocateRenderbuffer(slot, samples, coverage, allowLarger)) {
            release();
            return false;
        }
    }
    // Attaching comes last, since it needs the names of both the renderbuffers and the textures.
    if (!allocateTextures(allowLarger) || !attachAll(wantDepthStencil, mode.coverageSampleFlag)) {
        release();
        return false;
    }
    // The size of the resolved picture.
    if (textureCount_ > 0) {
        const auto& last = textureSizes_[static_cast<size_t>(textureCount_ - 1)];
        resolvedWidth_ = last[0];
        resolvedHeight_ = last[1];
        const bool endsInLastTexture =
            !steps_.empty() && steps_.back().destination >= 0 && steps_.back().destination < framebufferCount_ &&
            colourOf_[static_cast<size_t>(steps_.back().destination)] == textureCount_ - 1;
        // If the last step does not write the last texture, that texture still holds the enlarged
        // picture and its size is scaled back. At scale 2 a texture of 1600 by 1216 gives 800 by
        // 608.
        if (factor > 1 && !endsInLastTexture) {
            resolvedWidth_ = static_cast<int32_t>(static_cast<float>(resolvedWidth_) / scale_);
            resolvedHeight_ = static_cast<int32_t>(static_cast<float>(resolvedHeight_) / scale_);
        }
    } else {
        resolvedWidth_ = width_;
        resolvedHeight_ = height_;
    }
    // The built values are recorded only on success; the setters compare with them to see whether
    // a rebuild is needed.
    builtLevel_ = wantedLevel_;
    builtCpuRender_ = cpuRender_;
    builtDepthStencil_ = depthStencil_;
    builtWidth_ = width_;
    builtHeight_ = height_;
    dirty_ = false;
    rebuildingForWindow_ = false;
    windowRenderbufferPending_ = false;
    return true;
}

bool GLFramebuffer::buildChain(int32_t s, int32_t c, int32_t factor, bool coverageFlag) {
    const GLPlatformContext& platform = *owner_.platformContext();
    const GLCapabilities& caps = platform.caps();
    // From here on this is only a plan in numbers, and no GL object is touched. An offscreen
    // target with 4 samples, factor 1 and a blit function gets framebuffer 0 on the colour
    // renderbuffer, framebuffer 1 on texture 0, and one Blit step from 0 to 1.
    steps_.clear();
    textureCount_ = 0;
    colourOf_ = {-1, -1, -1};
    const bool canAttachTexture = targetTexture_ != 0 || forceTextureAttachment_ || caps.textureColourAttachment;
    const bool windowStorage = displayTarget_ && renderbuffers_[kWindow] != 0;
    // The render framebuffer: a texture (or the window's storage) when single-sampled, else a
    // multisampled renderbuffer. A supersampled picture is always drawn into a texture.
    framebufferCount_ = 1;
    // Coverage samples with the flag set live in a renderbuffer of their own, so the colour can
    // still go straight into a texture.
    if (s < 2 && (c < 2 || coverageFlag) && canAttachTexture) {
        // The window's storage has the window's size, so a supersampled picture cannot be drawn
        // into it and takes a texture.
        colourOf_[0] = windowStorage && factor < 2 ? kColourWindow : textureCount_++;
    } else {
        colourOf_[0] = kColourRenderbuffer;
    }
    const bool needsResolve = s > 1 || c > 1;
    auto addFramebufferWithTexture = [this] {
        const int32_t index = framebufferCount_++;
        colourOf_[static_cast<size_t>(index)] = textureCount_++;
        return index;
    };
    // The order of preference is the blit function, then the separate resolve function, and last a
    // copy to a texture followed by a quad draw.
    const bool applePath = platform.blitFramebuffer() == nullptr && platform.resolveMultisample() != nullptr;
    auto addQuadDraw = [&] {
        if (textureCount_ == 0) return;
        // The source has to be read before addFramebufferWithTexture raises textureCount_, or the
        // quad would sample the texture it draws into.
        const int32_t source = textureCount_ - 1;
        steps_.push_back({ResolveStepKind::QuadDraw, -1, addFramebufferWithTexture(), source});
    };
    if (platform.blitFramebuffer() != nullptr) {
        if (factor > 1 || needsResolve) {
            // The newest framebuffer so far is the source, so its index is also taken before
            // another one is added.
            const int32_t source = framebufferCount_ - 1;
            steps_.push_back({ResolveStepKind::Blit, source, addFramebufferWithTexture(), -1});
        }
    } else if (applePath) {
        if (needsResolve) {
            const int32_t index = framebufferCount_++;
            // With window storage present the samples resolve directly into it, and no texture is
            // used up.
            colourOf_[static_cast<size_t>(index)] = windowStorage ? kColourWindow : textureCount_++;
            steps_.push_back({ResolveStepKind::AppleResolve, index - 1, index, -1});
        }
        if (factor > 1) addQuadDraw();
    } else {
        // The copy reads framebuffer 0 and writes a texture, so this step has no destination
        // framebuffer.
        if (needsResolve) steps_.push_back({ResolveStepKind::CopyToTexture, 0, -1, textureCount_++});
        // A display target needs the quad even at factor 1, because without a blit it is what
        // brings the texture to the window.
        if (factor > 1 || displayTarget_) addQuadDraw();
    }
    // A display target resolves into the window's own framebuffer: the last one made goes.
    if (framebufferCount_ > 1 && displayTarget_ && (!applePath || windowRenderbufferPending_)) {
        // The step keeps its destination number. With a Blit from 0 to 1 the count falls to 1, and
        // framebufferName(1) then returns the window's framebuffer. The texture planned for the
        // removed framebuffer is given back too, so none is allocated for it.
        --framebufferCount_;
        if (colourOf_[static_cast<size_t>(framebufferCount_)] >= 0) --textureCount_;
        colourOf_[static_cast<size_t>(framebufferCount_)] = -1;
    }
    // Names and sizes are kept in arrays of three, so a longer chain is refused and build fails.
    return framebufferCount_ <= 3 && textureCount_ <= 3;
}

void GLFramebuffer::sizeTargets(int32_t factor) {
    GLPlatformContext& platform = *owner_.platformContext();
    const GLCapabilities& caps = platform.caps();
    int32_t baseWidth = width_;
    int32_t baseHeight = height_;
    const bool windowStorage = displayTarget_ && renderbuffers_[kWindow] != 0;
    if (windowStorage) {
        int32_t w = 0;
        int32_t h = 0;
        // The storage knows its true size, which wins over the size that was set; an empty or
        // failed answer leaves the set size in force.
        if (platform.storageSize(w, h) && w > 0 && h > 0) {
            baseWidth = w;
            baseHeight = h;
        }
    }
    int32_t integerScale = 1;
    if (factor >= 2) {
        const int32_t largest = std::max(baseWidth, baseHeight);
        // Any factor from 2 up doubles each side. Where that would pass the texture limit, the
        // whole number that still fits is used: 1500 pixels under a limit of 2048 give 1, so the
        // picture is not enlarged.
        integerScale = 2 * largest > caps.maxTextureSize ? std::max(1, caps.maxTextureSize / largest) : 2;
    }
    // Taken before the rounding below, so scale_ relates picture pixels to render pixels and
    // leaves the padding out.
    scale_ = static_cast<float>(integerScale);
    renderWidth_ = baseWidth * integerScale;
    renderHeight_ = baseHeight * integerScale;
    if (!displayTarget_ && caps.powerOfTwoTextures) {
        renderWidth_ = framebufferRaisePowerOfTwo(renderWidth_);
        renderHeight_ = framebufferRaisePowerOfTwo(renderHeight_);
    }
    // Padding is only possible where the storage is allocated here. 800 by 600 at scale 2 becomes
    // 1600 by 1200 and is padded to 1600 by 1216.
    if (!windowStorage) {
        renderWidth_ = framebufferRaiseTo32(renderWidth_);
        renderHeight_ = framebufferRaiseTo32(renderHeight_);
    }
}

bool GLFramebuffer::allocateRenderbuffer(size_t slot, int32_t samples, int32_t coverage, bool allowLarger) {
    GLDispatch& api = gl();
    GLPlatformContext& platform = *owner_.platformContext();
    int32_t w = renderWidth_;
    int32_t h = renderHeight_;
    GLuint& name = renderbuffers_[slot];
    if (name != 0) {
        if (renderbufferSamples_[slot] == samples && framebufferSizeFits(renderbufferSizes_[slot], w, h, allowLarger)) {
            return true;
        }
        if (allowLarger) {
            // The replacement is at least as large as the old buffer in both directions: 1024 by
            // 512 asked for 800 by 600 becomes 1024 by 600.
            w = std::max(w, renderbufferSizes_[slot][0]);
            h = std::max(h, renderbufferSizes_[slot][1]);
        }
        api.DeleteRenderbuffers(1, &name);
        name = 0;
    }
    // Empties the error queue first, so that the checks below report on this allocation and not on
    // an earlier call.
    while (api.GetError() != GL_NO_ERROR) {
    }
    api.GenRenderbuffers(1, &name);
    if (api.GetError() != GL_NO_ERROR) return false;
    api.BindRenderbuffer(GL_RENDERBUFFER, name);
    std::span<const GLenum> formats;
    const bool colour = slot == kColour || slot == kFinalColour;
    if (colour) {
        formats = platform.caps().colour16 ? std::span<const GLenum>(kFramebufferColour16Formats)
                                           : std::span<const GLenum>(kFramebufferColourFormats);
    }
    static constexpr std::array<GLenum, 1> kStencilFormat{GL_STENCIL_INDEX8};
    static constexpr std::array<GLenum, 1> kPackedFormat{GL_DEPTH24_STENCIL8};
    static constexpr std::array<GLenum, 1> kCoverageFormat{kGLCoverageComponentNV};
    if (slot == kDepth) formats = kFramebufferDepthFormats;
    if (slot == kStencil) formats = kStencilFormat;
    if (slot == kPackedDepthStencil) formats = kPackedFormat;
    if (slot == kCoverage) formats = kCoverageFormat;
    for (GLenum format : formats) {
        // Either count above 1 needs the platform's multisample call; the plain call has no
        // parameter for samples.
        if (samples > 1 || coverage > 1) {
            platform.renderbufferStorage(GL_RENDERBUFFER, samples, coverage, format, w, h);
        } else {
            api.RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        }
        if (api.GetError() == GL_NO_ERROR) {
            // Size and sample count are stored only once a format has worked, as the reuse test
            // above trusts them for any slot with a name.
            renderbufferSizes_[slot] = {w, h};
            renderbufferSamples_[slot] = samples;
            return true;
        }
    }
    // With every format refused, the name is dropped as well, so a later build does not take it
    // for usable storage.
    api.DeleteRenderbuffers(1, &name);
    name = 0;
    return false;
}

bool GLFramebuffer::allocateTextures(bool allowLarger) {
    GLDispatch& api = gl();
    const bool colour16 = owner_.platformContext()->caps().colour16;
    for (int32_t at = 0; at < 3; ++at) {
        GLuint& name = colourTextures_[static_cast<size_t>(at)];
        // The last place in the chain belongs to the caller's texture when there is one. Its own
        // texture is deleted there, and only the size is noted for the later arithmetic.
        const bool callers = targetTexture_ != 0 && at == textureCount_ - 1;
        if (at >= textureCount_ || callers) {
            if (name != 0) api.DeleteTextures(1, &name);
            name = 0;
            if (callers) textureSizes_[static_cast<size_t>(at)] = {width_, height_};
            continue;
        }
        // Texture 0 has the padded, scaled render size; the ones after it have the size of the
        // finished picture.
        const int32_t w = at == 0 ? renderWidth_ : width_;
        const int32_t h = at == 0 ? renderHeight_ : height_;
        const bool larger = at != 0 || allowLarger;
        if (name != 0 && framebufferSizeFits(textureSizes_[static_cast<size_t>(at)], w, h, larger)) continue;
        if (name != 0) api.DeleteTextures(1, &name);
        api.GenTextures(1, &name);
        if (name == 0) return false;
        // Smoothing is wanted only when a scaled picture is sampled down; at scale 1 pixels map
        // one to one.
        const GLint filter = scale_ != 1.0f ? GL_LINEAR : GL_NEAREST;
        api.BindTexture(GL_TEXTURE_2D, name);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA,
                       colour16 ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_BYTE, nullptr);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // OpenGL ES 2 treats a texture whose sides are not powers of two as incomplete under a
        // repeating wrap mode, so the edges are clamped.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textureFilter_ = filter;
        textureSizes_[static_cast<size_t>(at)] = {w, h};
        if (api.GetError() == GL_OUT_OF_MEMORY) return false;
    }
    return true;
}

bool GLFramebuffer::attachAll(bool wantDepthStencil, bool wantCoverage) {
    GLDispatch& api = gl();
    for (int32_t at = 0; at < framebufferCount_; ++at) {
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffers_[static_cast<size_t>(at)]);
        const int32_t colour = colourOf_[static_cast<size_t>(at)];
        if (colour >= 0) {
            const bool callers = targetTexture_ != 0 && colour == textureCount_ - 1;
            // A final colour renderbuffer exists only when the caller's texture cannot be
            // attached, and then takes its place.
            if (callers && renderbuffers_[kFinalColour] != 0) {
                api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                            renderbuffers_[kFinalColour]);
            } else {
                const GLuint texture = callers ? targetTexture_ : colourTextures_[static_cast<size_t>(colour)];
                api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            }
        } else {
            const GLuint renderbuffer = colour == kColourWindow ? renderbuffers_[kWindow] : renderbuffers_[kColour];
            api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        }
        // Only framebuffer 0 is drawn into by the renderer, so the resolve targets go without
        // depth and stencil.
        if (at == 0) {
            // One packed buffer is attached at both points. A name of 0 detaches whatever an
            // earlier build left there.
            const GLuint packed = wantDepthStencil ? renderbuffers_[kPackedDepthStencil] : 0;
            const GLuint depth = packed != 0 ? packed : renderbuffers_[kDepth];
            const GLuint stencil = packed != 0 ? packed : renderbuffers_[kStencil];
            api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
            if (wantCoverage) {
                api.FramebufferRenderbuffer(GL_FRAMEBUFFER, kGLCoverageAttachmentNV, GL_RENDERBUFFER,
                                            renderbuffers_[kCoverage]);
            }
        }
        if (api.GetError() == GL_OUT_OF_MEMORY) return false;
        // A single incomplete framebuffer fails the whole build, so a chain that succeeds can be
        // used from end to end.
        if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    return true;
}

bool GLFramebuffer::bind(const SRECT* viewportRect, bool setViewport) {
    if (dirty_ && !build()) return false;
    GLDispatch& api = gl();
    // Bring the window's current picture into the render texture when asked.
    if (copyBackPending_ && !steps_.empty() && textureCount_ > 0 && colourTextures_[0] != 0) {
        api.BindFramebuffer(GL_FRAMEBUFFER, owner_.platformContext()->windowFramebuffer());
        api.BindTexture(GL_TEXTURE_2D, colourTextures_[0]);
        // The request counts y downwards while GL counts it upwards, so the rectangle is flipped
        // by the texture's height: in a texture 608 high, a ymax of 100 starts the copy at row
        // 508.
        const int32_t textureHeight = textureSizes_[0][1];
        api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, copyBackRect_.xmin, textureHeight - copyBackRect_.ymax,
                              copyBackRect_.xmin, textureHeight - copyBackRect_.ymax,
                              copyBackRect_.xmax - copyBackRect_.xmin, copyBackRect_.ymax - copyBackRect_.ymin);
        // The window's framebuffer was bound without the owner's bindFramebuffer, and the bind
        // below must not be skipped on the strength of an outdated record.
        owner_.forceFramebufferRebind();
    }
    // Cleared even if the chain had no texture to copy into, so an old request cannot overwrite a
    // later frame.
    copyBackPending_ = false;
    owner_.bindFramebuffer(framebuffers_[0]);
    if (setViewport) {
        // The fields of SRECT run xmin, xmax, ymin, ymax, so the sizes are in second and fourth
        // place.
        const SRECT whole{0, renderWidth_, 0, renderHeight_};
        owner_.setViewport(viewportRect != nullptr ? *viewportRect : whole, scale_);
    }
    return true;
}

bool GLFramebuffer::bindTexture(int32_t unit, int32_t filter) {
    if (dirty_ && !build()) return false;
    // A chain that draws straight into the window's storage has no texture to offer.
    if (textureCount_ == 0) return false;
    const int32_t last = textureCount_ - 1;
    const GLuint texture = targetTexture_ != 0 ? targetTexture_ : colourTextures_[static_cast<size_t>(last)];
    bindTexture2DFiltered(texture, unit, filter, textureFilter_);
    return true;
}

void GLFramebuffer::detachTexture() {
    if (textureCount_ == 0 || targetTexture_ == 0) return;
    GLDispatch& api = gl();
    for (int32_t at = 0; at < framebufferCount_; ++at) {
        // The caller's texture stands last in the chain, so only a framebuffer showing that index
        // can hold it.
        if (colourOf_[static_cast<size_t>(at)] != textureCount_ - 1) continue;
        owner_.bindFramebuffer(framebuffers_[static_cast<size_t>(at)]);
        if (renderbuffers_[kFinalColour] != 0) {
            api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        } else {
            api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        }
    }
    // The chain now lacks its final attachment, so the next bind or resolve has to build it again.
    dirty_ = true;
}

bool GLFramebuffer::setWindowRenderbuffer(GLuint renderbuffer, bool force) {
    // Compared before the slot is overwritten, because the answer also decides below whether
    // anything must be attached anew.
    const bool changed = renderbuffers_[kWindow] != renderbuffer;
    renderbuffers_[kWindow] = renderbuffer;
    if (changed) dirty_ = true;
    if (dirty_) {
        rebuildingForWindow_ = true;
        if (!build()) {
            // The slot is cleared, not deleted, since the renderbuffer belongs to whoever passed
            // it in.
            renderbuffers_[kWindow] = 0;
            return false;
        }
    }
    // An unchanged name is already attached; force attaches it again and repeats the completeness
    // check.
    if (!force && !changed) return true;
    GLDispatch& api = gl();
    // The final framebuffer of the chain takes the window storage when it renders into it.
    for (int32_t at = 0; at < framebufferCount_; ++at) {
        if (colourOf_[static_cast<size_t>(at)] != kColourWindow) continue;
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffers_[static_cast<size_t>(at)]);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        if (api.GetError() != GL_NO_ERROR ||
            api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            renderbuffers_[kWindow] = 0;
            owner_.forceFramebufferRebind();
            return false;
        }
    }
    owner_.forceFramebufferRebind();
    return true;
}

void GLFramebuffer::copyTargetRegion(const SRECT& region) {
    GLDispatch& api = gl();
    // Reads from whichever framebuffer is bound at the time, so the caller has to see to that. The
    // coordinates are the same on both sides, in render pixels.
    api.BindTexture(GL_TEXTURE_2D, targetTexture_);
    api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, region.xmin, region.ymin, region.xmin, region.ymin,
                          region.xmax - region.xmin, region.ymax - region.ymin);
}

void GLFramebuffer::bindStep(const ResolveStep& step, GLenum& sourceBinding) {
    GLDispatch& api = gl();
    sourceBinding = 0;
    // Two framebuffers need separate read and draw bindings, while a step with one uses the common
    // binding. sourceBinding reports where the source sits for discardAfterStep; it stays 0 for a
    // quad draw, whose source is a texture.
    if (step.source >= 0 && step.destination >= 0) {
        api.BindFramebuffer(GL_READ_FRAMEBUFFER, framebufferName(step.source));
        api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebufferName(step.destination));
        sourceBinding = GL_READ_FRAMEBUFFER;
    } else if (step.destination >= 0) {
        api.BindFramebuffer(GL_FRAMEBUFFER, framebufferName(step.destination));
    } else if (step.source >= 0) {
        api.BindFramebuffer(GL_FRAMEBUFFER, framebufferName(step.source));
        sourceBinding = GL_FRAMEBUFFER;
    }
    if (step.sourceTexture >= 0) {
        // Unit 0 is the one ensureDownsampleProgram gives the sampler.
        api.ActiveTexture(GL_TEXTURE0);
        api.BindTexture(GL_TEXTURE_2D, colourTextures_[static_cast<size_t>(step.sourceTexture)]);
    }
}

void GLFramebuffer::discardAfterStep(GLenum binding, bool keepColour) {
    const GLPlatformContext& platform = *owner_.platformContext();
    // Discarding tells the driver that the contents are no longer needed, which spares tile-based
    // GPUs from writing them to memory. It is limited to display targets and to steps that read a
    // framebuffer.
    if (binding == 0 || !displayTarget_ || platform.discardFramebuffer() == nullptr) return;
    std::array<GLenum, 3> attachments{};
    GLsizei count = 0;
    if (renderbuffers_[kPackedDepthStencil] != 0 || renderbuffers_[kDepth] != 0) attachments[count++] = GL_DEPTH_ATTACHMENT;
    if (renderbuffers_[kPackedDepthStencil] != 0 || renderbuffers_[kStencil] != 0) {
        attachments[count++] = GL_STENCIL_ATTACHMENT;
    }
    // keepColour spares the rendered samples for a caller that goes on drawing over them.
    if (renderbuffers_[kColour] != 0 && !keepColour) attachments[count++] = GL_COLOR_ATTACHMENT0;
    if (count > 0) platform.discardFramebuffer()(binding, count, attachments.data());
}

bool GLFramebuffer::resolve(const SRECT* rect) {
    // Regions are given in picture pixels, so the whole picture is width_ by height_ without scale
    // or padding.
    const SRECT whole{0, width_, 0, height_};
    return resolve(std::span<const SRECT>(rect != nullptr ? rect : &whole, 1), false);
}

bool GLFramebuffer::resolve(std::span<const SRECT> regions, bool keepRendered) {
    if (dirty_ && !build()) return false;
    // Converts picture pixels to render pixels: at scale 2 a region from 10 to 20 is read from 20
    // to 40.
    const auto scaled = [this](int32_t value) { return static_cast<int32_t>(static_cast<float>(value) * scale_); };
    const auto sourceOf = [&](const SRECT& region) {
        return SRECT{scaled(region.xmin), scaled(region.xmax), scaled(region.ymin), scaled(region.ymax)};
    };
    GLDispatch& api = gl();
    bool resolved = true;
    if (renderbuffers_[kFinalColour] != 0) {
        for (const SRECT& region : regions) copyTargetRegion(sourceOf(region));
    }
    for (const ResolveStep& step : steps_) {
        GLenum sourceBinding = 0;
        bindStep(step, sourceBinding);
        // Every region passes through a step before the next step begins, so the bindings are made
        // once per step.
        for (const SRECT& region : regions) {
            const SRECT source = sourceOf(region);
            switch (step.kind) {
                case ResolveStepKind::Blit:
                    owner_.platformContext()->blitFramebuffer()(
                        source.xmin, source.ymin, source.xmax, source.ymax, region.xmin, region.ymin, region.xmax,
                        region.ymax, GL_COLOR_BUFFER_BIT, scale_ != 1.0f ? GL_LINEAR : GL_NEAREST);
                    break;
                case ResolveStepKind::AppleResolve:
                    // The resolve function takes no rectangle, so the scissor is what confines it
                    // to the region.
                    api.Enable(GL_SCISSOR_TEST);
                    api.Scissor(region.xmin, region.ymin, region.xmax - region.xmin, region.ymax - region.ymin);
                    owner_.platformContext()->resolveMultisample()();
                    break;
                case ResolveStepKind::CopyToTexture:
                    // The copy keeps the render scale; if the picture is enlarged, the quad draw
                    // that follows brings it down.
                    api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, source.xmin, source.ymin, source.xmin, source.ymin,
                                          source.xmax - source.xmin, source.ymax - source.ymin);
                    break;
                case ResolveStepKind::QuadDraw:
                    // The draw stands on the left so that an earlier failure does not skip the
                    // remaining regions, while one failure is enough to make the result false.
                    resolved = drawDownsample(region, step) && resolved;
                    break;
            }
        }
        // Discarded once every region is out: each reads the same pixels.
        discardAfterStep(sourceBinding, keepRendered);
    }
    // The steps changed bindings, program and drawing state behind the owner's back, so it must
    // set everything afresh.
    owner_.markAllDirty();
    return resolved;
}

bool GLFramebuffer::ensureDownsampleProgram() {
    if (downsampleProgram_ != 0) return true;
    GLDispatch& api = gl();
    downsampleVertex_ = compileShaderChecked(GL_VERTEX_SHADER, kDownsampleVertexSource);
    downsampleFragment_ = compileShaderChecked(GL_FRAGMENT_SHADER, kDownsampleFragmentSource);
    if (downsampleVertex_ != 0 && downsampleFragment_ != 0) {
        downsampleProgram_ = linkProgramChecked(downsampleVertex_, downsampleFragment_);
    }
    if (downsampleProgram_ == 0) {
        // If one shader compiled and the other did not, or linking failed, this removes what was
        // made; the next draw starts over.
        releaseDownsampleProgram(true);
        return false;
    }
    downsamplePosition_ = api.GetAttribLocation(downsampleProgram_, "posAttr");
    downsampleTexCoord_ = api.GetAttribLocation(downsampleProgram_, "texAttr");
    // A uniform can only be set on the program in use, and its value stays with the program, so
    // once after linking is enough.
    api.UseProgram(downsampleProgram_);
    api.Uniform1i(api.GetUniformLocation(downsampleProgram_, "img"), 0);
    return downsamplePosition_ >= 0 && downsampleTexCoord_ >= 0;
}

void GLFramebuffer::releaseDownsampleProgram(bool mayIssueGLCalls) {
    GLDispatch& api = gl();
    if (mayIssueGLCalls) {
        if (downsampleProgram_ != 0) api.DeleteProgram(downsampleProgram_);
        if (downsampleVertex_ != 0) api.DeleteShader(downsampleVertex_);
        if (downsampleFragment_ != 0) api.DeleteShader(downsampleFragment_);
    }
    // The names are cleared in either case. Without GL calls they are only forgotten, as they mean
    // nothing once their context has gone.
    downsampleProgram_ = downsampleVertex_ = downsampleFragment_ = 0;
}

bool GLFramebuffer::drawDownsample(const SRECT& region, const ResolveStep& step) {
    if (!ensureDownsampleProgram()) return false;
    GLDispatch& api = gl();
    const auto& sourceSize = textureSizes_[static_cast<size_t>(step.sourceTexture)];
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // The texture's size in picture pixels, padding included. A picture 600 high in a texture of
    // 1216 at scale 2 gives 608, so the coordinates end at 600 / 608 and the padding is not
    // sampled.
    const float tw = static_cast<float>(sourceSize[0]) / scale_;
    const float th = static_cast<float>(sourceSize[1]) / scale_;
    const float x0 = static_cast<float>(region.xmin);
    const float x1 = static_cast<float>(region.xmax);
    const float y0 = static_cast<float>(region.ymin);
    const float y1 = static_cast<float>(region.ymax);
    // The corners run left, right, left, right, as a strip of two triangles needs them.
    const std::array<float, 8> positions{x0 / w, y0 / h, x1 / w, y0 / h, x0 / w, y1 / h, x1 / w, y1 / h};
    const std::array<float, 8> texCoords{x0 / tw, y0 / th, x1 / tw, y0 / th, x0 / tw, y1 / th, x1 / tw, y1 / th};
    api.Viewport(0, 0, width_, height_);
    api.Enable(GL_SCISSOR_TEST);
    api.Scissor(region.xmin, region.ymin, region.xmax - region.xmin, region.ymax - region.ymin);
    // With blending and tests off, the quad replaces the pixels instead of mixing with what the
    // window holds.
    api.Disable(GL_BLEND);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_STENCIL_TEST);
    api.UseProgram(downsampleProgram_);
    // With no buffer bound, the attribute pointers refer to the two local arrays, which must
    // therefore live until DrawArrays returns.
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    api.VertexAttribPointer(static_cast<GLuint>(downsamplePosition_), 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    api.VertexAttribPointer(static_cast<GLuint>(downsampleTexCoord_), 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    api.EnableVertexAttribArray(static_cast<GLuint>(downsamplePosition_));
    api.EnableVertexAttribArray(static_cast<GLuint>(downsampleTexCoord_));
    api.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    api.DisableVertexAttribArray(static_cast<GLuint>(downsamplePosition_));
    api.DisableVertexAttribArray(static_cast<GLuint>(downsampleTexCoord_));
    api.Disable(GL_SCISSOR_TEST);
    return true;
}

void GLFramebuffer::release() { dropObjects(true); }

void GLFramebuffer::forget() { dropObjects(false); }

void GLFramebuffer::dropObjects(bool mayIssueGLCalls) {
    GLDispatch& api = gl();
    for (GLuint& name : framebuffers_) {
        if (name == 0) continue;
        // The owner is told even when nothing is deleted, since its record of the name is outdated
        // either way.
        owner_.markFramebufferDirty(name);
        if (mayIssueGLCalls) api.DeleteFramebuffers(1, &name);
        name = 0;
    }
    for (size_t slot = 0; slot < kRenderbufferSlots; ++slot) {
        // The window's renderbuffer is left in its slot because it is not owned here; the next
        // build still finds it.
        if (slot == kWindow || renderbuffers_[slot] == 0) continue;
        if (mayIssueGLCalls) api.DeleteRenderbuffers(1, &renderbuffers_[slot]);
        renderbuffers_[slot] = 0;
    }
    for (GLuint& name : colourTextures_) {
        if (name != 0 && mayIssueGLCalls) api.DeleteTextures(1, &name);
        name = 0;
    }
    releaseDownsampleProgram(mayIssueGLCalls);
    renderbufferSizes_ = {};
    textureSizes_ = {};
    builtLevel_ = -1;
    // Only the GL objects go. The wanted size, level and texture stay, so the next bind can
    // rebuild the same target.
    dirty_ = true;
}

}  // namespace lumio
