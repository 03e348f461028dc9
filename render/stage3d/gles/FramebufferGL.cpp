/*
 * Creates, draws into, reads and frees one OpenGL ES render target together with its colour,
 * sample and depth-stencil storage. A configuration is first rounded to a storage size, and GL
 * objects are made again only when the present storage differs; the drawn size is kept apart and
 * limits blits and reads. Textures are attached to slots before drawing and detached after it, and
 * a multisampled target hands its pixels over at the detach. The context's shadow records what GL
 * has bound, so code that changes GL state directly must also update or invalidate the shadow.
 * Failed creation leaves the target without an allocation, and the next configuration tries again.
 */
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/gpu/gl/GLTextureSurface.h"

#include "render/stage3d/TextureResources.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/Stage3DHost.h"
#include "render/stage3d/gles/TextureGL.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace lumio {

namespace {

// GL keeps error flags until they are read, and several may be pending. Emptying them first means
// that a later GetError speaks only of the calls made in between.
void drainFramebufferErrors() {
    while (gl().GetError() != GL_NO_ERROR) {
    }
}

// The six cube face targets are consecutive enum values, so face 2 gives
// GL_TEXTURE_CUBE_MAP_POSITIVE_Y. A face above 5 is taken as 5, and a 2D texture ignores the face.
GLenum faceTargetOf(const GLTextureRecord& record, uint32_t face) {
    return record.target() == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::min(face, 5u) : GL_TEXTURE_2D;
}

// The name is zeroed even when GL may not be called, so the same renderbuffer is not deleted a
// second time.
void deleteRenderbuffer(GLuint& name, bool mayIssueGLCalls) {
    if (name != 0 && mayIssueGLCalls) gl().DeleteRenderbuffers(1, &name);
    name = 0;
}

}  // namespace

FramebufferGL::FramebufferGL(Context3DGL& context, bool isBackBufferRole)
    : context_(context), isBackBufferRole_(isBackBufferRole) {}

// Both the permission to call GL and the shadow are reached through the context reference, so the
// context must outlive this object.
FramebufferGL::~FramebufferGL() { releaseAll(context_.glCallsAllowed()); }

RenderTargetConfiguration FramebufferGL::allocationFor(const RenderTargetConfiguration& configuration) const {
    RenderTargetConfiguration allocation = configuration;
    const bool powerOfTwo = context_.host().requiresPowerOfTwo();
    // A back buffer the host shows from its own texture is sized as the host's texture surfaces are
    // (growing in steps of 32, so that small size changes keep the storage).
    if (isBackBufferRole_ && !context_.host().drawsIntoView()) {
        allocation.width = glTextureDimension(std::max(allocation.width, 1), powerOfTwo);
        allocation.height = glTextureDimension(std::max(allocation.height, 1), powerOfTwo);
    } else if (powerOfTwo) {
        // bit_ceil works on unsigned values, so zero and negative sizes are raised to 1 first. A
        // 300 x 200 request gets 512 x 256 storage, while 256 stays 256.
        const auto side = [](int32_t value) { return static_cast<uint32_t>(std::max(value, 1)); };
        allocation.width = static_cast<int32_t>(std::bit_ceil(side(allocation.width)));
        allocation.height = static_cast<int32_t>(std::bit_ceil(side(allocation.height)));
    }
    return allocation;
}

bool FramebufferGL::storageServes(const RenderTargetConfiguration& configuration) const {
    // Both sides are rounded sizes: with powers of two, 300 x 200 and 400 x 250 share 512 x 256.
    // The flag is tested too because create() stores allocated_ before it knows whether the
    // storage can be made.
    return hasAllocation_ && allocated_ == allocationFor(configuration);
}

// The drawn size must match as well: a new size whose storage rounds alike is still configured, so
// that it draws and presents at its own size.
bool FramebufferGL::matchesConfiguration(const RenderTargetConfiguration& configuration) const {
    return storageServes(configuration) && width_ == configuration.width && height_ == configuration.height;
}

bool FramebufferGL::configure(const RenderTargetConfiguration& configuration, bool) {
    // The drawn size and the depth-stencil choice are taken over before the early return, since
    // reused storage may serve a different drawn size, and blits and reads go by width_ and
    // height_.
    width_ = configuration.width;
    height_ = configuration.height;
    depthStencil_ = configuration.depthAndStencil;
    if (storageServes(configuration)) return true;
    // Reached only when new storage is made; reused storage leaves the flag as it was.
    needsFirstClear = isBackBufferRole_;
    return create(allocationFor(configuration));
}

bool FramebufferGL::create(const RenderTargetConfiguration& configuration) {
    // This also empties the attachment slots without resolving them, so samples still waiting for
    // a detach are lost here.
    releaseAll(true);
    allocated_ = configuration;
    context_.shadow().forgetViewportAndScissor();
    GLDispatch& api = gl();
    drainFramebufferErrors();
    const GLTextureFormat format = glTextureFormatOf(configuration.format, context_.device().apiMajor);
    // From here on a failure simply returns: hasAllocation_ is still false, and whatever objects
    // exist by then are deleted by the next releaseAll(), from create() or the destructor.
    if (format.internalFormat == 0) return false;

    api.GenFramebuffers(1, &framebuffer_);
    if (framebuffer_ == 0) return false;
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    context_.shadow().framebuffer = framebuffer_;

    // The target's own colour texture: the back buffer's pixels, or the place holder of a
    // render-to-texture target until a texture is attached.
    api.GenTextures(1, &colorTexture_);
    if (colorTexture_ == 0) return false;
    // BindTexture acts on the active unit, and forgetUnitZero() below gives up the record of unit
    // 0 alone. Binding on another unit would leave the shadow wrong about that unit.
    if (context_.shadow().activeUnit != 0) {
        api.ActiveTexture(GL_TEXTURE0);
        context_.shadow().activeUnit = 0;
    }
    api.BindTexture(GL_TEXTURE_2D, colorTexture_);
    api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), configuration.width, configuration.height,
                   0, format.format, format.type, nullptr);
    // The default minifying filter expects mipmaps, and this texture has level 0 only, so it could
    // not be sampled without this. ES 2 also needs clamped edges for sizes that are not powers of
    // two.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindTexture(GL_TEXTURE_2D, 0);
    context_.forgetUnitZero();
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

    // Anti-aliasing: 2^antiAlias samples (at most the device's), through the ES 3 entry points.
    msaaOn_ = false;
    samples_ = 0;
    if (configuration.antiAlias > 0 && configuration.format == 1 && context_.device().apiMajor >= 3) {
        GLint maxSamples = 0;
        drainFramebufferErrors();
        api.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (api.GetError() != GL_NO_ERROR) maxSamples = 0;
        // The shift is capped at 4, so at most 16 samples are asked for. With antiAlias 2 and a
        // device maximum of 8 this gives min(8, 4) = 4; with antiAlias 4 it gives min(8, 16) = 8.
        // A failed query leaves 0 and no anti-aliasing.
        const uint32_t wanted = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, maxSamples)),
                                                   1u << std::min(configuration.antiAlias, 4u));
        // Failure here is not fatal: the colour texture is attached again and the target goes on
        // with a single sample.
        if (wanted > 0) msaaOn_ = createMultisampledColor(wanted);
    }
    // Must follow the colour samples, because the depth-stencil storage takes its sample count
    // from msaaOn_ and samples_, and a framebuffer with differing counts is incomplete.
    if (configuration.depthAndStencil && !createDepthStencil()) return false;
    if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    hasAllocation_ = true;
    // New storage has undefined depth and stencil, so the next bind() has to clear them again.
    initialClearDone_ = false;
    // This is the state GL gives a new framebuffer object, so nothing needs sending until a slot
    // above 0 changes.
    drawBuffers_ = {GL_COLOR_ATTACHMENT0, GL_NONE, GL_NONE, GL_NONE};
    drawBuffersDirty_ = false;
    return true;
}

GLuint FramebufferGL::newColorRenderbuffer() const {
    GLuint name = 0;
    gl().GenRenderbuffers(1, &name);
    return name;
}

// Expects the target's framebuffer to be bound and allocated_ to be set, as create() leaves them.
// msaaColor_ and samples_ are written only on success.
bool FramebufferGL::createMultisampledColor(uint32_t wantedSamples) {
    GLDispatch& api = gl();
    GLuint renderbuffer = newColorRenderbuffer();
    if (renderbuffer == 0) return false;
    api.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Fewer samples until the driver accepts the storage; none at all when even one fails.
    for (uint32_t samples = wantedSamples; samples >= 1; samples /= 2) {
        drainFramebufferErrors();
        api.RenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_RGBA8, allocated_.width,
                                            allocated_.height);
        // A refused count is halved, for example 8, 4, 2, 1; after 1 the division gives 0 and the
        // loop ends.
        if (api.GetError() != GL_NO_ERROR) continue;
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            msaaColor_[0] = renderbuffer;
            samples_ = samples;
            return true;
        }
        // The storage was accepted but the framebuffer is incomplete: the search stops here and
        // does not try fewer samples.
        break;
    }
    // A renderbuffer attached in the loop has displaced the colour texture from attachment 0, so
    // the texture is put back before the renderbuffer is deleted.
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    api.DeleteRenderbuffers(1, &renderbuffer);
    return false;
}

bool FramebufferGL::createDepthStencil() {
    GLDispatch& api = gl();
    drainFramebufferErrors();
    // Packed depth and stencil first (multisampled like the colour).
    api.GenRenderbuffers(1, &depthStencilRenderbuffer_);
    if (depthStencilRenderbuffer_ == 0) return false;
    api.BindRenderbuffer(GL_RENDERBUFFER, depthStencilRenderbuffer_);
    if (msaaOn_) {
        api.RenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples_), GL_DEPTH24_STENCIL8,
                                            allocated_.width, allocated_.height);
    } else {
        api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, allocated_.width, allocated_.height);
    }
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilRenderbuffer_);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilRenderbuffer_);
    // Only GL errors are judged here; create() checks afterwards whether the framebuffer is
    // complete.
    if (api.GetError() == GL_NO_ERROR) return true;

    // Separate depth and stencil, then depth alone.
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    deleteRenderbuffer(depthStencilRenderbuffer_, true);
    drainFramebufferErrors();
    api.GenRenderbuffers(1, &depthRenderbuffer_);
    if (depthRenderbuffer_ == 0) return false;
    api.BindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, allocated_.width, allocated_.height);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    api.GenRenderbuffers(1, &stencilRenderbuffer_);
    if (stencilRenderbuffer_ != 0) {
        api.BindRenderbuffer(GL_RENDERBUFFER, stencilRenderbuffer_);
        api.RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, allocated_.width, allocated_.height);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilRenderbuffer_);
        // A driver may accept each buffer but not the pair. Stencil is then given up and the depth
        // buffer stays attached.
        if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            deleteRenderbuffer(stencilRenderbuffer_, true);
        }
    }
    return api.GetError() == GL_NO_ERROR;
}

void FramebufferGL::bindOwnFramebuffer() {
    Context3DGLShadow& shadow = context_.shadow();
    // Skips the GL call when the shadow already names this framebuffer, which is why each direct
    // bind elsewhere must be written into the shadow.
    if (shadow.framebuffer == framebuffer_) return;
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    shadow.framebuffer = framebuffer_;
    // Viewport and scissor belong to the context, not to the framebuffer, so values set for a
    // target of another size would otherwise still count as current.
    shadow.forgetViewportAndScissor();
}

bool FramebufferGL::bind() {
    if (framebuffer_ == 0) return false;
    bindOwnFramebuffer();
    GLDispatch& api = gl();
    // attach() and detach() only mark the list, so several slot changes cost one call here. ES 2
    // has no DrawBuffers in its core, so there the list is not sent.
    if (drawBuffersDirty_ && context_.device().apiMajor >= 3) {
        api.DrawBuffers(static_cast<GLsizei>(drawBuffers_.size()), drawBuffers_.data());
        drawBuffersDirty_ = false;
    }
    // A new depth-stencil target starts with depth 0.0 and stencil 0 until the script clears it.
    if (!initialClearDone_ && depthStencil_) {
        Context3DGLShadow& shadow = context_.shadow();
        // Clear obeys the write masks and the scissor rectangle. They are opened first, or parts
        // of the buffers would keep undefined values, and the shadow is changed alongside so that
        // the script's own state is sent again later.
        api.ClearStencil(0);
        api.StencilMask(0xFF);
        shadow.stencilWriteMask = 0xFF;
        shadow.stencilMode = 4;
        api.ClearDepthf(0.0f);
        api.DepthMask(GL_TRUE);
        shadow.depthWrite = true;
        shadow.depthCompare = Context3DGLShadow::kInvalidNumber;
        api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        shadow.colorMask = 15;
        api.Disable(GL_SCISSOR_TEST);
        shadow.scissor = {Context3DGLShadow::kInvalidSize, 0, Context3DGLShadow::kInvalidSize, 0};
        api.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Set once per allocation; later binds keep the depth and stencil already drawn.
        initialClearDone_ = true;
    }
    return true;
}

void FramebufferGL::present() {
    // Framebuffer 0 is already bound, so there is nothing to do. No buffers are swapped here.
    if (context_.shadow().framebuffer == 0) return;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    context_.shadow().framebuffer = 0;
}

// Works on whichever framebuffer is bound, so callers bind their own first. Mip level 0 is the one
// attached.
void FramebufferGL::attachTexture(GLenum attachment, TextureResourceBase* texture, uint32_t face) {
    GLTextureRecord* record = glTextureRecordOf(texture);
    if (record == nullptr) return;
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, faceTargetOf(*record, face), record->name(), 0);
}

void FramebufferGL::attach(TextureResourceBase* texture, uint32_t face, uint32_t slot) {
    GLTextureRecord* record = glTextureRecordOf(texture);
    // An occupied slot is not replaced: the earlier texture must be detached first, or this call
    // does nothing.
    if (slot >= attached_.size() || attached_[slot] != nullptr || record == nullptr || framebuffer_ == 0) return;
    // Asked before the slot is recorded, so a refusal leaves the slot free and the framebuffer
    // unchanged.
    if (!record->prepareRenderTarget(face)) return;
    attached_[slot] = texture;
    attachedFace_[slot] = face;
    bindOwnFramebuffer();
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + slot;
    // Without samples the texture itself becomes the attachment and draws land in it directly.
    // With samples the renderbuffer stays attached and the texture gets its pixels only in
    // detach().
    if (!msaaOn_) {
        attachTexture(attachment, texture, face);
    } else if (slot == 0) {
        // A texture drawn into before any clear keeps its pixels under the draws.
        if (!texture->clearedSinceRender) copyFaceIntoSamples(faceTargetOf(*record, face), record->name());
        if (texture->clearedSinceRender && !initialClearDone_) initialClearDone_ = true;
        // The mark is used up by this attach, so an old clear does not stop a later attach from
        // copying the texture's pixels into the samples.
        texture->clearedSinceRender = false;
    } else {
        // Made on the first use of the slot and then kept through detaches until releaseAll(),
        // with the same sample count as slot 0, since all attachments must agree.
        if (msaaColor_[slot] == 0) {
            msaaColor_[slot] = newColorRenderbuffer();
            gl().BindRenderbuffer(GL_RENDERBUFFER, msaaColor_[slot]);
            gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples_), GL_RGBA8, allocated_.width,
                                               allocated_.height);
        }
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, msaaColor_[slot]);
    }
    if (slot > 0) {
        // ES 3 allows entry i to be only GL_NONE or colour attachment i, so slot 2 is written at
        // index 2. Slot 0 is enabled from the start and needs no change.
        drawBuffers_[slot] = attachment;
        drawBuffersDirty_ = true;
    }
    record->samplerKnown = false;
    context_.forgetUnitZero();
    context_.shadow().viewportWidth = Context3DGLShadow::kInvalidSize;
}

void FramebufferGL::detach(TextureResourceBase* texture, uint32_t face, uint32_t slot) {
    // Texture, face and slot must all match the attach. After releaseAll() the slots are null, so
    // a late detach of a texture ends here.
    if (slot >= attached_.size() || attached_[slot] != texture || attachedFace_[slot] != face) return;
    GLTextureRecord* record = glTextureRecordOf(texture);
    // When the record cannot finish, the slot stays taken.
    if (record == nullptr || !record->finishRenderTarget(face)) return;
    attached_[slot] = nullptr;
    if (framebuffer_ == 0) return;
    if (msaaOn_) {
        // The samples are resolved while msaaColor_ still holds this slot's drawing. For slot 0
        // the renderbuffer then remains attached, ready for the next texture.
        resolveIntoAttached(slot, *record, face);
        if (slot > 0) {
            bindOwnFramebuffer();
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + slot, GL_RENDERBUFFER, 0);
        }
    } else {
        bindOwnFramebuffer();
        gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + slot, faceTargetOf(*record, face), 0, 0);
        // Slot 0 gets the target's own colour texture back, so the framebuffer keeps a colour
        // attachment between textures.
        if (slot == 0) gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    }
    if (slot > 0) {
        drawBuffers_[slot] = GL_NONE;
        drawBuffersDirty_ = true;
    }
}

void FramebufferGL::attachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) { attach(texture, surfaceSelector, 0); }
void FramebufferGL::detachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) { detach(texture, surfaceSelector, 0); }
void FramebufferGL::attachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) {
    attach(texture, surfaceSelector, slot);
}
void FramebufferGL::detachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) {
    detach(texture, surfaceSelector, slot);
}

void FramebufferGL::resolveInto(GLuint renderbuffer, GLenum textureTarget, GLuint textureName) {
    blitInto(GL_RENDERBUFFER, renderbuffer, textureTarget, textureName);
}

void FramebufferGL::resolveIntoAttached(uint32_t slot, const GLTextureRecord& record, uint32_t face) {
    // Samples resolve only into a texture of their own format (RGBA8): a texture the driver keeps as
    // BGRA takes them through the target's own colour texture, which a multisampled target does not
    // draw into.
    if (record.glFormat().internalFormat == kGLBgraExt) {
        resolveInto(msaaColor_[slot], GL_TEXTURE_2D, colorTexture_);
        blitInto(GL_TEXTURE_2D, colorTexture_, faceTargetOf(record, face), record.name());
    } else {
        resolveInto(msaaColor_[slot], faceTargetOf(record, face), record.name());
    }
}

void FramebufferGL::blitInto(GLenum sourceTarget, GLuint source, GLenum textureTarget, GLuint textureName) {
    // Name 0 means there is no such object, for example a slot whose renderbuffer was not made;
    // nothing is copied or bound then.
    if (source == 0 || textureName == 0) return;
    GLDispatch& api = gl();
    Context3DGLShadow& shadow = context_.shadow();
    GLuint temporaries[2] = {0, 0};
    // A blit reads from one framebuffer and draws into another, so each image gets a temporary one
    // and the target's own attachments stay untouched. The separate read and draw bindings need ES
    // 3, which msaaOn_ implies for the callers.
    api.GenFramebuffers(2, temporaries);
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, temporaries[0]);
    if (sourceTarget == GL_RENDERBUFFER) {
        api.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, source);
    } else {
        api.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, sourceTarget, source, 0);
    }
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, temporaries[1]);
    api.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textureTarget, textureName, 0);
    // A blit is cut by the scissor rectangle. The shadow's scissor is made invalid so that the
    // script's rectangle is sent again.
    api.Disable(GL_SCISSOR_TEST);
    shadow.scissor = {Context3DGLShadow::kInvalidSize, 0, Context3DGLShadow::kInvalidSize, 0};
    // Covers the drawn size, not the rounded storage. The two rectangles are equal because ES 3
    // does not allow scaling or shifting when samples are resolved.
    api.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so both leave the temporaries
    // before these are deleted.
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api.DeleteFramebuffers(2, temporaries);
    shadow.framebuffer = framebuffer_;
}

GLuint FramebufferGL::resolvedColorTexture() {
    // Each call resolves again, so draws made since the last call are included. The target's own
    // framebuffer is bound afterwards.
    if (msaaOn_) resolveInto(msaaColor_[0], GL_TEXTURE_2D, colorTexture_);
    return colorTexture_;
}

GLuint FramebufferGL::plainColourFramebuffer() const {
    if (!isBackBufferRole_ || msaaOn_ || framebuffer_ == 0) return 0;
    const GLTextureFormat format = glTextureFormatOf(allocated_.format, context_.device().apiMajor);
    // Unsized and sized RGBA both count, since the internal format may be either. The layout and
    // component type must also match.
    const bool rgba8 = (format.internalFormat == GL_RGBA || format.internalFormat == GL_RGBA8) && format.format == GL_RGBA &&
                       format.type == GL_UNSIGNED_BYTE;
    return rgba8 ? framebuffer_ : 0;
}

bool FramebufferGL::readPixels(uint8_t* destination, int32_t width, int32_t height, int32_t rowBytes, bool opaque) {
    const std::array<int32_t, 4> rect = readRect_;
    const std::array<int32_t, 2> offset = readOffset_;
    // Rectangle and offset serve one read only. They are cleared before the checks, so a refused
    // read uses them up too.
    readRect_ = {};
    readOffset_ = {};
    // Each destination row needs at least 4 bytes a pixel: for a width of 64, 256 bytes pass,
    // while 255 / 64 gives 3 and is refused.
    if (destination == nullptr || framebuffer_ == 0 || width <= 0 || height <= 0 || rowBytes / width < 4) return false;
    // The block to copy lies inside both the destination (from the offset) and the target (from
    // the rectangle's corner).
    const int32_t offsetX = std::clamp(offset[0], 0, width), offsetY = std::clamp(offset[1], 0, height);
    const int32_t rectX = std::clamp(rect[0], 0, width_), rectY = std::clamp(rect[1], 0, height_);
    // A width or height of zero or less in the rectangle means none was set, and the destination's
    // size is used.
    int32_t columns = rect[2] > 0 ? rect[2] : width;
    int32_t rows = rect[3] > 0 ? rect[3] : height;
    // With a 64 pixel wide destination, offset 10, a target 100 wide and a rectangle at x 80 with
    // no width, this is min(64, 54, 20) = 20 columns.
    columns = std::min({columns, width - offsetX, width_ - rectX});
    rows = std::min({rows, height - offsetY, height_ - rectY});
    // An empty overlap counts as success, and the destination is left unwritten.
    if (columns <= 0 || rows <= 0 || rowBytes < 4 * columns) return true;

    GLDispatch& api = gl();
    // A multisampled target is resolved into its colour texture and read from there.
    GLuint temporary = 0;
    // ReadPixels cannot read from a multisampled framebuffer, and the colour texture is not
    // attached to the target's own one, so a temporary framebuffer carries it for the read.
    if (msaaOn_) {
        resolveInto(msaaColor_[0], GL_TEXTURE_2D, colorTexture_);
        api.GenFramebuffers(1, &temporary);
        api.BindFramebuffer(GL_FRAMEBUFFER, temporary);
        api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    } else {
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    std::vector<uint8_t> block(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 4);
    // GL row 0 is the image's top row (the y-flip): the rectangle's rows are read as they are.
    drainFramebufferErrors();
    // Rows in the block are 4 * columns bytes long, already a multiple of 4, so GL adds no padding
    // between them.
    api.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA is the destination's order but an optional read format. If GL reports an error the
    // block is read again as RGBA, and red and blue change places in the loop below.
    api.ReadPixels(rectX, rectY, columns, rows, kGLBgraExt, GL_UNSIGNED_BYTE, block.data());
    const bool swap = api.GetError() != GL_NO_ERROR;
    if (swap) api.ReadPixels(rectX, rectY, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* out = destination + static_cast<std::size_t>(offsetY + y) * static_cast<std::size_t>(rowBytes) +
                       static_cast<std::size_t>(offsetX) * 4;
        const uint8_t* in = block.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) * 4;
        // With swap, RGBA bytes 10, 20, 30, 40 are written as 30, 20, 10, 40, and with opaque the
        // last one becomes 255.
        for (int32_t x = 0; x < columns; ++x, in += 4, out += 4) {
            out[0] = swap ? in[2] : in[0];
            out[1] = in[1];
            out[2] = swap ? in[0] : in[2];
            out[3] = opaque ? 0xFF : in[3];
        }
    }
    if (temporary != 0) api.DeleteFramebuffers(1, &temporary);
    // The binds above went past the shadow, and deleting the bound temporary leaves framebuffer 0
    // bound, so GL and the shadow are brought back together here.
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    context_.shadow().framebuffer = framebuffer_;
    return true;
}

// Can be called repeatedly, since every name is zeroed after use. Without permission to call GL
// the names are only forgotten.
void FramebufferGL::releaseAll(bool mayIssueGLCalls) {
    GLDispatch& api = gl();
    if (framebuffer_ != 0) {
        if (mayIssueGLCalls) api.DeleteFramebuffers(1, &framebuffer_);
        // GL may give a deleted name to a new object. Were the old name kept in the shadow,
        // bindOwnFramebuffer() could take the new framebuffer for one already bound and skip the
        // bind; the texture name below is forgotten likewise.
        if (context_.shadow().framebuffer == framebuffer_) context_.shadow().framebuffer = Context3DGLShadow::kNoIdentity;
    }
    framebuffer_ = 0;
    if (colorTexture_ != 0) {
        if (mayIssueGLCalls) api.DeleteTextures(1, &colorTexture_);
        context_.shadow().forgetTextureName(colorTexture_);
    }
    colorTexture_ = 0;
    if (sampleCopyProgram_ != 0 && mayIssueGLCalls) api.DeleteProgram(sampleCopyProgram_);
    sampleCopyProgram_ = 0;
    for (GLuint& renderbuffer : msaaColor_) deleteRenderbuffer(renderbuffer, mayIssueGLCalls);
    deleteRenderbuffer(depthStencilRenderbuffer_, mayIssueGLCalls);
    deleteRenderbuffer(depthRenderbuffer_, mayIssueGLCalls);
    deleteRenderbuffer(stencilRenderbuffer_, mayIssueGLCalls);
    // The textures are not owned here: their pointers are dropped with no resolve and no
    // finishRenderTarget().
    attached_.fill(nullptr);
    // allocated_ keeps its old sizes, but with this flag off storageServes() refuses them and the
    // next configure() creates new storage.
    hasAllocation_ = false;
    msaaOn_ = false;
    samples_ = 0;
}

}  // namespace lumio
