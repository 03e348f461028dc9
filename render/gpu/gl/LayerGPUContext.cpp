/*
 * Keeps a host view's picture in a colour renderbuffer and hands finished frames to the host.
 * setDrawableProperties picks a configuration and with it the storage format, updateStorage turns
 * that into GL objects of the surface's size, and bindTarget points the drawing framebuffer at the
 * renderbuffer to draw into: the layer's own, or a multisampled one. present then resolves the
 * samples, shows the layer, poisons it unless it is retained, and last applies a waiting change of
 * sample count. Two flags carry changes between calls: storageDirty_ makes the next updateStorage
 * reallocate, storageReallocated_ makes the next bindTarget force the attachment.
 */
#include "render/gpu/gl/LayerGPUContext.h"

#include "render/gpu/gl/GLFramebuffer.h"

#include <cstring>

namespace lumio {

namespace {

// Built at compile time. The position in the table is the index setDrawableProperties takes, so
// reordering the loops changes what an index means.
constexpr std::array<SurfaceConfig, kLayerConfigCount> layerMakeConfigurations() {
    std::array<SurfaceConfig, kLayerConfigCount> table{};
    constexpr std::array<std::array<int32_t, 2>, 6> levelRetainedPairs{{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}};
    for (int32_t group = 0; group < 4; ++group) {
        // Odd groups are RGB565 and the first two groups carry depth and stencil. Index 9 is group
        // 1, pair 3: RGB565 with 24 depth and 8 stencil bits, level 2, retained.
        const bool sixteenBit = group % 2 == 1;
        const bool depthStencil = group < 2;
        for (int32_t at = 0; at < 6; ++at) {
            SurfaceConfig& c = table[static_cast<size_t>(group * 6 + at)];
            c.redBits = sixteenBit ? 5 : 8;
            c.greenBits = sixteenBit ? 6 : 8;
            c.blueBits = sixteenBit ? 5 : 8;
            c.alphaBits = sixteenBit ? 0 : 8;
            c.colourBits = sixteenBit ? 16 : 32;
            c.depthBits = depthStencil ? 24 : 0;
            c.stencilBits = depthStencil ? 8 : 0;
            c.colourSamples = levelRetainedPairs[static_cast<size_t>(at)][0];
            c.retained = levelRetainedPairs[static_cast<size_t>(at)][1] != 0;
        }
    }
    // Records 24 to 27 have 8-bit channels, 28 to 31 have 5-6-5 ones. Even indices add depth and
    // stencil, and the last two of each four are retained: 30 is 5-6-5, with depth, retained.
    for (int32_t at = 24; at < 32; ++at) {
        SurfaceConfig& c = table[static_cast<size_t>(at)];
        const bool sixteenBitChannels = at >= 28;
        c.redBits = sixteenBitChannels ? 5 : 8;
        c.greenBits = sixteenBitChannels ? 6 : 8;
        c.blueBits = sixteenBitChannels ? 5 : 8;
        c.alphaBits = sixteenBitChannels ? 0 : 8;
        // This stays 32 for the 5-6-5 records too, and setDrawableProperties goes by colourBits,
        // so all eight get GL_RGBA8 storage.
        c.colourBits = 32;
        const bool depthStencil = at % 2 == 0;
        c.depthBits = depthStencil ? 24 : 0;
        c.stencilBits = depthStencil ? 8 : 0;
        c.colourSamples = 4;
        c.retained = (at % 4) >= 2;
    }
    for (int32_t at = 0; at < 32; ++at) table[static_cast<size_t>(at)].index = at;
    return table;
}

constexpr std::array<SurfaceConfig, kLayerConfigCount> kLayerConfigurations = layerMakeConfigurations();

// Entry points the platform hands out by name: each forwards through the counted dispatch table.
// The mobile multisample calls have no counterpart here; the blit path serves instead.
void GL_APIENTRY layerForwardStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei w, GLsizei h) {
    gl().RenderbufferStorageMultisample(target, samples, format, w, h);
}
void GL_APIENTRY layerForwardBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                  GLint dy1, GLbitfield mask, GLenum filter) {
    gl().BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
void GL_APIENTRY layerForwardInvalidate(GLenum target, GLsizei count, const GLenum* attachments) {
    gl().InvalidateFramebuffer(target, count, attachments);
}

// Lets callers put the renderbuffer binding back after binding their own; framebuffer bindings get
// no such treatment here.
GLint layerBoundRenderbuffer() {
    GLint bound = 0;
    gl().GetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    return bound;
}

}  // namespace

const std::array<SurfaceConfig, kLayerConfigCount>& layerConfigurations() { return kLayerConfigurations; }

// Releasing asks the host to make its context current, so the host must outlive this object.
LayerGPUContext::~LayerGPUContext() { releaseStorage(); }

std::span<const SurfaceConfig> LayerGPUContext::configurations(int32_t /*kind*/) { return kLayerConfigurations; }

bool LayerGPUContext::setDrawableProperties(int32_t kind, int32_t index) {
    // Both at calls throw std::out_of_range: kind must be 0 to 2 and index 0 to 31.
    configForKind_.at(static_cast<size_t>(kind)) = index;
    const SurfaceConfig& config = kLayerConfigurations.at(static_cast<size_t>(index));
    retained_ = config.retained;
    storageFormat_ = config.colourBits == 16 ? GL_RGB565 : GL_RGBA8;
    // Nothing is allocated yet: the new format takes effect at the next updateStorage.
    storageDirty_ = true;
    return true;
}

bool LayerGPUContext::attachToView() {
    storageDirty_ = true;
    return host_.makeCurrent();
}

// Fills in the capabilities of this platform. Some are fixed, others depend on the renderer
// string, the extensions and the surface description, so those must be known before this runs.
void LayerGPUContext::detectQuirks() {
    GLCapabilities& c = caps();
    c.maxAntialiasLevel = 2;
    c.exactColour = false;
    c.exactAlpha = false;
    c.displayTargetMultisample = true;
    c.displayTargetCoverage = false;
    c.textureTargetMultisample = false;
    c.textureTargetCoverage = false;
    c.supersampleFill = false;
    c.reservedFlagA = true;
    c.reservedFlagB = true;
    c.texturesRGBA4444 = false;
    c.colour16 = false;
    c.textureColourAttachment = true;
    c.packedDepthStencil = true;
    // A retained layer costs the host nothing (it reads every frame back): the host decides.
    c.retainedConfigsAllowed = currentDescription().retainedAllowed;
    c.deviceClear = true;
    const bool limitedNpot = findExtension(c.extensions.c_str(), "texture_2D_limited_npot") == ExtensionPrefix::Apple;
    const bool softwareRenderer = c.renderer.find("PowerVR") != std::string::npos ||
                                  c.renderer.find("Apple Software") != std::string::npos;
    // All three must hold: an API of major version 1 or lower, no Apple limited_npot extension,
    // and one of the two renderers named above.
    c.powerOfTwoTextures = c.apiMajor <= 1 && !limitedNpot && softwareRenderer;
    c.bgraTexture = ExtensionPrefix::None;
    // Mesa's software rasterisers shade and blend every sample: a multisampled display target costs
    // them several times a single-sampled one, and its resolve more than a frame's drawing.
    c.shadedEdgeCoverage =
        c.renderer.find("llvmpipe") != std::string::npos || c.renderer.find("softpipe") != std::string::npos;
    discardAfterResolve_ =
        c.discardFramebuffer == ExtensionPrefix::Core || c.discardFramebuffer == ExtensionPrefix::Ext;
    // The host's system is current: the workaround for old systems stays off.
    c.quirk133 = false;
}

// Answers for the few entry points this context supplies itself and gives null for any other name.
// The invalidate and discard names share one forwarder, as both take a target, a count and a list
// of attachments.
void* LayerGPUContext::glProcAddress(const char* name) {
    if (std::strcmp(name, "glRenderbufferStorageMultisample") == 0) {
        return reinterpret_cast<void*>(&layerForwardStorageMultisample);
    }
    if (std::strcmp(name, "glInvalidateFramebuffer") == 0 || std::strcmp(name, "glDiscardFramebufferEXT") == 0) {
        return reinterpret_cast<void*>(&layerForwardInvalidate);
    }
    if (std::strcmp(name, "glBlitFramebuffer") == 0) return reinterpret_cast<void*>(&layerForwardBlit);
    return nullptr;
}

// Creates the GL objects that are missing and reallocates storage only when it is marked dirty, so
// a call with nothing changed costs little. Needs a current context. The change bits are cleared
// only on success.
bool LayerGPUContext::updateStorage() {
    GLDispatch& api = gl();
    // The multisample objects, made once multisampling is asked for.
    if (samples_ >= 1 && msaaFramebuffer_ == 0) {
        api.GenFramebuffers(1, &resolveFramebuffer_);
        api.GenFramebuffers(1, &msaaFramebuffer_);
        api.GenRenderbuffers(1, &msaaColourRenderbuffer_);
        api.GenRenderbuffers(1, &msaaDepthStencilRenderbuffer_);
    }
    // The layer's colour renderbuffer and the framebuffer that shows it.
    if (colourRenderbuffer_ == 0) {
        api.GenRenderbuffers(1, &colourRenderbuffer_);
        api.GenFramebuffers(1, &layerFramebuffer_);
        if (api.GetError() != GL_NO_ERROR) return false;
        // A new renderbuffer has no storage, so the allocation below must run even if nothing else
        // changed.
        storageDirty_ = true;
    }
    if (storageDirty_) {
        storageDirty_ = false;
        const SurfaceDescription& description = currentDescription();
        const GLint previous = layerBoundRenderbuffer();
        api.BindRenderbuffer(GL_RENDERBUFFER, colourRenderbuffer_);
        api.RenderbufferStorage(GL_RENDERBUFFER, storageFormat_, description.width, description.height);
        api.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
        const GLenum error = api.GetError();
        if (error != GL_NO_ERROR) {
            if (error == GL_OUT_OF_MEMORY) setOutOfMemory();
            return false;
        }
        // Recorded before allocateMultisampleStorage runs, which sizes its renderbuffers from
        // these two so that they match the layer for the resolve.
        storageWidth_ = description.width;
        storageHeight_ = description.height;
        api.BindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourRenderbuffer_);
        // The renderbuffer name may be unchanged while its storage is new, so the next bindTarget
        // is told to force the attachment.
        storageReallocated_ = true;
        if (samples_ >= 1 && !allocateMultisampleStorage()) return false;
    }
    clearChangeBits();
    return true;
}

// Gives the multisampled colour and, where packed formats exist, depth-stencil renderbuffers the
// layer's size and attaches them. The renderbuffer binding is restored, but msaaFramebuffer_ stays
// bound. False means that the framebuffer is incomplete.
bool LayerGPUContext::allocateMultisampleStorage() {
    GLDispatch& api = gl();
    const GLint previous = layerBoundRenderbuffer();
    api.BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    api.BindRenderbuffer(GL_RENDERBUFFER, msaaColourRenderbuffer_);
    api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, storageWidth_, storageHeight_);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColourRenderbuffer_);
    if (caps().packedDepthStencil) {
        api.BindRenderbuffer(GL_RENDERBUFFER, msaaDepthStencilRenderbuffer_);
        api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, storageWidth_,
                                           storageHeight_);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                    msaaDepthStencilRenderbuffer_);
    }
    api.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    return api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void LayerGPUContext::releaseStorage() {
    GLDispatch& api = gl();
    // GL names belong to a context, so deleting them while another is current could hit that one's
    // objects. If the host cannot make its own current, the names are just forgotten.
    const bool current = host_.makeCurrent();
    for (GLuint* name : {&msaaColourRenderbuffer_, &msaaDepthStencilRenderbuffer_, &colourRenderbuffer_}) {
        if (*name != 0 && current) api.DeleteRenderbuffers(1, name);
        *name = 0;
    }
    for (GLuint* name : {&msaaFramebuffer_, &resolveFramebuffer_, &layerFramebuffer_}) {
        if (*name != 0 && current) api.DeleteFramebuffers(1, name);
        *name = 0;
    }
    // With every name zero and the storage dirty, the next updateStorage builds everything again.
    storageDirty_ = true;
}

// Does nothing until bindTarget has supplied a framebuffer; used by present to move that target to
// another renderbuffer after the sample count changes.
void LayerGPUContext::attachToTarget(bool force) {
    if (target_ == nullptr) return;
    const GLuint renderbuffer = samples_ >= 1 ? msaaColourRenderbuffer_ : colourRenderbuffer_;
    (void)target_->setWindowRenderbuffer(renderbuffer, force);
}

// Keeps a pointer to the framebuffer without owning it, and present uses it later, so it must stay
// alive while this context presents. The force flag is used up here: one reallocation forces one
// bind.
bool LayerGPUContext::bindTarget(GLFramebuffer& framebuffer) {
    target_ = &framebuffer;
    const bool force = storageReallocated_;
    storageReallocated_ = false;
    const GLuint renderbuffer = samples_ >= 1 ? msaaColourRenderbuffer_ : colourRenderbuffer_;
    return framebuffer.setWindowRenderbuffer(renderbuffer, force);
}

// Only records the wish, so a frame under way keeps its storage; present applies it. Of several
// requests before a present, the last counts.
void LayerGPUContext::requestSamples(int32_t samples) {
    requestedSamples_ = samples;
    samplesChangePending_ = true;
}

// Asks GL for the size actually allocated rather than using the recorded one. On false, width and
// height are left as they were.
bool LayerGPUContext::storageSize(int32_t& width, int32_t& height) {
    if (colourRenderbuffer_ == 0) return false;
    GLDispatch& api = gl();
    const GLint previous = layerBoundRenderbuffer();
    api.BindRenderbuffer(GL_RENDERBUFFER, colourRenderbuffer_);
    api.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    api.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    api.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    return true;
}

void LayerGPUContext::resolveMultisample() {
    GLDispatch& api = gl();
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    api.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourRenderbuffer_);
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    // Source and destination rectangles are identical because a multisample resolve cannot scale.
    api.BlitFramebuffer(0, 0, storageWidth_, storageHeight_, 0, 0, storageWidth_, storageHeight_,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    api.BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
}

void LayerGPUContext::readBackAndShow() {
    // An RGBA8 layer goes to a host that copies it on the GPU as it is; a 16-bit one is widened by the
    // read-back, which the host's copy would not do alike.
    if (storageFormat_ == GL_RGBA8 && host_.showFramebuffer(layerFramebuffer_, storageWidth_, storageHeight_, false)) {
        return;
    }
    GLDispatch& api = gl();
    // One buffer for the layer's life; rows go to the host as GL keeps them, bottom row first.
    readBack_.resize(static_cast<size_t>(storageWidth_) * 4 * static_cast<size_t>(storageHeight_));
    api.BindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_);
    api.PixelStorei(GL_PACK_ALIGNMENT, 4);
    api.ReadPixels(0, 0, storageWidth_, storageHeight_, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    host_.showFrame(storageWidth_, storageHeight_, readBack_);
}

void LayerGPUContext::poisonLayer() {
    GLDispatch& api = gl();
    api.BindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_);
    // The scissor test and colour mask also limit clears, so without these two lines parts or
    // channels of the old frame could survive. The state set here is not restored.
    api.Disable(GL_SCISSOR_TEST);
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.ClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    api.Clear(GL_COLOR_BUFFER_BIT);
}

// Shows a framebuffer directly, without passing through the layer, which is neither written nor
// poisoned. A false answer leaves the frame count alone.
bool LayerGPUContext::presentFramebuffer(GLuint framebuffer, int32_t width, int32_t height) {
    // A frame of another size, or a layer whose 16-bit colour the frame would be narrowed to, is drawn
    // into the layer and presented as usual.
    if (colourRenderbuffer_ == 0 || samplesChangePending_ || storageFormat_ != GL_RGBA8 || width != storageWidth_ ||
        height != storageHeight_) {
        return false;
    }
    if (!host_.showFramebuffer(framebuffer, width, height, true)) return false;
    ++presentedFrames_;
    return true;
}

bool LayerGPUContext::present(uint32_t /*flags*/) {
    GLDispatch& api = gl();
    if (colourRenderbuffer_ == 0 || storageWidth_ <= 0 || storageHeight_ <= 0) return false;
    // Resolve the multisampled picture into the layer.
    const bool multisampled = samples_ >= 1 && !samplesChangePending_;
    if (multisampled) resolveMultisample();
    if (discardAfterResolve_ && multisampled && discardFramebuffer() != nullptr) {
        const std::array<GLenum, 2> attachments{GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        discardFramebuffer()(GL_READ_FRAMEBUFFER, 2, attachments.data());
    }
    // Show the layer; a layer without retained backing keeps nothing of the frame.
    readBackAndShow();
    ++presentedFrames_;
    // Must follow readBackAndShow, or the host would be shown the poison colour instead of the
    // frame.
    if (!retained_) poisonLayer();
    if (multisampled) {
        api.BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        // Uses whatever clear colour is set: after poisonLayer that is opaque magenta, so the
        // multisampled picture is poisoned as well.
        api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Applied after the frame is shown, since reallocating discards the layer's contents. Going
    // from 0 to 4 samples, updateStorage creates the multisample objects and attachToTarget moves
    // the target from the layer's renderbuffer to the multisampled one.
    if (samplesChangePending_) {
        samples_ = requestedSamples_;
        samplesChangePending_ = false;
        storageDirty_ = true;
        // False here reports that the new storage failed; the frame itself has already gone to the
        // host and been counted.
        if (!updateStorage()) return false;
        if (target_ != nullptr) {
            target_->setWindowSamples(samples_);
            target_->markForWindow(true);
        }
        attachToTarget(true);
    }
    return true;
}

}  // namespace lumio
