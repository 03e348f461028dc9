#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLPictureTexture.h"
#include "render/gpu/renderer/GLTexture.h"

#include "base/geom/BlendMode.h"
#include "base/geom/SaturatingConversion.h"
#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/renderer/GPUFilterEffect.h"
#include "render/gpu/renderer/GlyphAtlas.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>

namespace lumio {

GLRenderInterface::GLRenderInterface(OpenGLDisplayContext& device)
    : GPUResourceLink(device.resources()),
      device_(device),
      formats_(defaultPixelFormatTable()),
      blend_(device.platformContext() != nullptr &&
             device.platformContext()->caps().framebufferFetch != ExtensionPrefix::None),
      ramps_(device.platformContext() != nullptr && device.platformContext()->caps().vendor == GLVendor::Qualcomm) {
    programOptions_.shaderBlending = blend_.shaderBlending();
    if (device.platformContext() != nullptr) {
        const GLCapabilities& caps = device.platformContext()->caps();
        coverageClears_ = caps.coverageSample != ExtensionPrefix::None;
        unpackSubimage_ = caps.unpackSubimage != ExtensionPrefix::None;
        programOptions_.projectiveLookup = caps.quirk133;
    }
}

void attachGLRenderInterface(OpenGLDisplayContext& device, const GPUPlayerState* player) {
    device.setGpuRendererFactory([player](OpenGLDisplayContext& context) -> std::unique_ptr<IGPURenderInterface> {
        auto renderer = std::make_unique<GLRenderInterface>(context);
        renderer->setPlayer(player);
        renderer->initialise();
        return renderer;
    });
}

GLRenderInterface::~GLRenderInterface() {
    destroying_ = true;
    const bool current = device_.platformContext() != nullptr && device_.makeCurrent();
    // The atlas pages and filter targets hold GL objects made through this renderer: a context
    // that cannot be made current has their names forgotten before they go.
    if (!current) {
        if (glyphAtlas_) glyphAtlas_->forget();
        if (filterPasses_) filterPasses_->releaseAll(false);
    }
    glyphAtlas_.reset();
    filterPasses_.reset();
    releaseGL(current);
}

std::unique_ptr<GPUTexture> GLRenderInterface::createTexture() {
    auto texture = std::make_unique<GLTexture>(*this);
    registerResource(*texture);
    return texture;
}

void GLRenderInterface::registerResource(GPURendererResource& resource) {
    // Each resource registers once, when it is made.
    resources_.push_back(&resource);
}

void GLRenderInterface::unregisterResource(GPURendererResource& resource) {
    flushBatches();
    // From the end: short-lived resources are the recent ones.
    const auto at = std::find(resources_.rbegin(), resources_.rend(), &resource);
    if (at != resources_.rend()) resources_.erase(std::next(at).base());
}

bool GLRenderInterface::isResourceRegistered(const GPURendererResource& resource) const {
    return std::find(resources_.begin(), resources_.end(), &resource) != resources_.end();
}

std::unique_ptr<GPUPictureTexture> GLRenderInterface::createPictureTexture() {
    auto picture = std::make_unique<GLPictureTexture>(*this);
    registerResource(*picture);
    return picture;
}

bool GLRenderInterface::drawIntoPicture(GPUPictureTexture& picture, uint32_t argb, const std::function<void()>& draw) {
    flushBatches();
    auto* texture = dynamic_cast<GLPictureTexture*>(&picture);
    // Only an upside-down drawing leaves the rows bottom first, as pictures keep them.
    if (texture == nullptr || !texture->isValid() || targets_.empty() || !upsideDown_ || drawingMask_) return false;
    return drawIntoTexture(texture->name(), texture->width(), texture->height(), [&] {
        // The picture starts uncut (the target below may have left a scissor on) and over: its
        // colour is cleared, its depth too; its stencil is cleared by the first level opened in it.
        applyScissorTop();
        targets_.back().enabledClears |= GLTargetState::kColourBit;
        requestColourClear(nullptr, argb);
        requestDepthClear(nullptr, false);
        draw();
    }, true);
}

bool GLRenderInterface::drawIntoTexture(GLuint texture, int32_t width, int32_t height,
                                        const std::function<void()>& draw, bool picture) {
    flushBatches();
    if (texture == 0 || width < 1 || height < 1) return false;
    makeCurrent();
    // A target of its own: it never makes a texture, so resizing it drops only its framebuffer.
    if (picture && pictureDrawTargets_.size() <= picturesOpen_) pictureDrawTargets_.emplace_back();
    std::unique_ptr<GLTextureTarget>& shared = picture ? pictureDrawTargets_[picturesOpen_] : textureDrawTarget_;
    if (!shared) {
        shared = std::make_unique<GLTextureTarget>(device_, width, height);
        shared->setDisplayModes(picture);
    } else {
        shared->resize(width, height);
    }
    GLTextureTarget& target = *shared;
    target.setAntialiasLevel(antialiasLevel_);
    target.attachTexture(texture);
    const bool pushed = pushTarget(target);
    if (pushed) {
        if (picture) ++picturesOpen_;
        draw();
        if (picture) --picturesOpen_;
        popTarget();
        // Resolving a multisampled drawing binds framebuffers of its own, uncut by the scissor the
        // target below set: that target is bound again after it.
        device_.setScissor(nullptr);
        target.end();
        if (!targets_.empty()) bindTopTarget();
    }
    target.attachTexture(0);
    return pushed;
}

void GLRenderInterface::clearRect(const SRECT& rect, uint32_t argb) {
    if (targets_.empty()) return;
    // The scissor stays on the rectangle until the clear has run.
    pushClipRect(rect);
    targets_.back().enabledClears |= GLTargetState::kColourBit;
    requestColourClear(nullptr, argb);
    flushClears();
    popClip();
}

const GLCapabilities& GLRenderInterface::capabilities() const { return device_.platformContext()->caps(); }

void GLRenderInterface::makeCurrent() {
    if (!frameActive_) (void)device_.makeCurrent();
}

void GLRenderInterface::initialise() {
    makeCurrent();
    if (device_.platformContext() == nullptr) return;
    const GLCapabilities& caps = capabilities();
    formats_ = adaptPixelFormatTable(caps.texturesRGBA4444, caps.bgraTexture != ExtensionPrefix::None);
    maxTextureSize_ = caps.maxTextureSize;
}

bool GLRenderInterface::formatNeedsSwap(int32_t formatIndex) const {
    if (formatIndex < 0 || formatIndex >= kGLPixelFormatCount) return false;
    return formats_[static_cast<size_t>(formatIndex)].swap != 0;
}

void GLRenderInterface::clampTextureSize(int32_t& width, int32_t& height) const {
    if (maxTextureSize_ <= 0) return;
    width = std::min(width, maxTextureSize_);
    height = std::min(height, maxTextureSize_);
}

bool GLRenderInterface::blendNeedsLayer(const BlendStack* stack, uint8_t mode, bool force) const {
    if (force) return true;
    switch (resolveBlend(stack, mode)) {
        case 0:
        case 1:
        case 2:
        case 11:
        case 12: return false;
        default: return true;
    }
}

void GLRenderInterface::setRenderScale(int32_t scale) {
    // The screen is drawn at the anti-aliasing level of the scale, as the layers are.
    (void)device_.followRenderScale(scale);
    applyRenderScale(scale);
}

void GLRenderInterface::applyRenderScale(int32_t scale) {
    flushBatches();
    renderScale_ = std::max(scale, 1);
    const int32_t maxLevel = device_.platformContext() != nullptr ? capabilities().maxAntialiasLevel : 0;
    antialiasLevel_ = std::min(renderScale_ <= 1 ? 0 : renderScale_ == 2 ? 1 : 2, maxLevel);
    // The number of halvings down to at most 3, counting the first step.
    scaleShift_ = 0;
    if (renderScale_ > 1) {
        int32_t s = renderScale_;
        do {
            s /= 2;
            ++scaleShift_;
        } while (s > 3);
    }
}

uint32_t GLRenderInterface::drainGLErrors() { return device_.drainGLErrors(); }

SRECT GLRenderInterface::targetRect() const {
    const GPURenderTarget* t = targets_.back().target;
    return SRECT{0, t->width(), 0, t->height()};
}

SRECT GLRenderInterface::toTargetPixels(const SRECT& rect) const {
    if (rect.isEmpty() || !upsideDown_ || targets_.empty()) return rect;
    const int32_t h = targets_.back().target->height();
    return SRECT{rect.xmin, rect.xmax, h - rect.ymax, h - rect.ymin};
}

bool GLRenderInterface::pushTarget(GPURenderTarget& target) {
    flushBatches();
    GLTargetState state;
    state.target = &target;
    state.hasDepth = target.hasDepth();
    targets_.push_back(std::move(state));
    if (!target.begin(false)) {
        targets_.pop_back();
        return false;
    }
    // A target with fewer stencil bits than eight holds fewer levels: the walk asks for the frame
    // target's, and levels past a target's are refused rather than wrapped. Desktop GL's core
    // profiles have no such query: there the eight bits every config is asked for stand. Without a
    // platform context the API is unknown: the query is made, and where it is refused its error is
    // drained and the eight bits stand.
    GLint bits = 8;
    if (device_.platformContext() == nullptr) {
        gl().GetIntegerv(GL_STENCIL_BITS, &bits);
        if (device_.drainGLErrors() != GL_NO_ERROR) bits = 8;
    } else if (capabilities().apiKind != 1) {
        gl().GetIntegerv(GL_STENCIL_BITS, &bits);
    }
    targets_.back().stencilLevels = stencilLevelsOfBits(bits);
    if (device_.platformContext() != nullptr && capabilities().shadedEdgeCoverage) {
        GLint samples = 0;
        gl().GetIntegerv(GL_SAMPLES, &samples);
        // Edges are anti-aliased where the quality asks for it.
        targets_.back().shadesEdges = samples < 2 && antialiasLevel_ > 0;
    }
    setTargetViewport(target);
    resetState();
    return true;
}

void GLRenderInterface::setTargetViewport(const GPURenderTarget& target) {
    // A supersampled target renders at its scale: the viewport spans its render size, and the
    // device scales scissor rectangles by the same factor.
    const float scale = target.scale();
    const int32_t w = saturatingRound(static_cast<float>(target.width()) * scale);
    const int32_t h = saturatingRound(static_cast<float>(target.height()) * scale);
    device_.setViewport(SRECT{0, w, 0, h}, scale);
}

void GLRenderInterface::bindTopTarget() {
    GPURenderTarget& top = *targets_.back().target;
    (void)top.begin(true);
    setTargetViewport(top);
    applyScissorTop();
    // The inner target left its own depth and stencil state behind: send this one's again.
    applyTargetState();
}

GPURenderTarget* GLRenderInterface::popTarget() {
    flushBatches();
    if (targets_.empty()) return nullptr;
    // Only a pending colour clear survives: it tells the caller the target was never drawn into.
    targets_.back().pendingClears &= GLTargetState::kColourBit;
    flushClears();
    GPURenderTarget* popped = targets_.back().target;
    targets_.pop_back();
    if (!targets_.empty()) {
        bindTopTarget();
    } else {
        device_.setScissor(nullptr);
    }
    return popped;
}

bool GLRenderInterface::beginTarget(GPURenderTarget& target, const SRECT& rect, bool keep) {
    return beginTargetWith(target, &rect, 1, keep, false, 0);
}

bool GLRenderInterface::beginTargetClear(GPURenderTarget& target, const SRECT* rects, int32_t count, uint32_t argb) {
    if (!beginTargetWith(target, rects, count, false, true, argb)) return false;
    // The frame's target, as the walk begins it; a texture drawn into between frames (filled or
    // copied, beginning its target without a clear) leaves the frame's count as it was.
    if (targets_.size() == 1) frameStencilLevels_ = targets_.back().stencilLevels;
    return true;
}

bool GLRenderInterface::beginTargetWith(GPURenderTarget& target, const SRECT* rects, int32_t count, bool keep,
                                        bool clear, uint32_t argb) {
    makeCurrent();
    multiRectMask_ = false;
    // The union of the non-empty rectangles.
    SRECT unionRect;
    for (int32_t i = 0; i < count; ++i) {
        const SRECT& r = rects[i];
        if (r.isEmpty() || r.xmin >= r.xmax || r.ymin >= r.ymax) continue;
        if (unionRect.isEmpty()) {
            unionRect = r;
        } else {
            unionRect = SRECT{std::min(unionRect.xmin, r.xmin), std::max(unionRect.xmax, r.xmax),
                              std::min(unionRect.ymin, r.ymin), std::max(unionRect.ymax, r.ymax)};
        }
    }
    if (unionRect.isEmpty()) return false;
    auto lock = std::make_unique<DisplayGPULock::Scope>(device_.lock(), this, GPULockReason::Surface);
    if (targets_.empty() && device_.platformContext() != nullptr && capabilities().renderFlag118) {
        device_.markAllDirty();
    }
    if (!pushTarget(target)) return false;
    GLTargetState& state = targets_.back();
    state.lock = std::move(lock);
    dirtyRects_.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (!rects[i].isEmpty()) dirtyRects_.push_back(toTargetPixels(rects[i]));
    }
    state.enabledClears |= GLTargetState::kColourBit;
    // The target starts uncut: a scissor the target below left on (a frame's dirty rectangle, the
    // target begun mid-frame) would keep its clears and draws off part of it.
    applyScissorTop();
    const SRECT whole{0, target.width(), 0, target.height()};
    if (clear && dirtyRects_.size() == 1 && unionRect == whole && device_.platformContext() != nullptr &&
        capabilities().deviceClear) {
        // One rectangle over the whole target: the device clears every buffer at once, now.
        device_.clear(argb, !keep, 1.0f, !keep, 0);
        state.dirty &= keep ? ~GLTargetState::kColourBit : ~GLTargetState::kAllBuffers;
        applyTargetState();
        frameActive_ = true;
        return true;
    }
    if (!(unionRect == whole)) pushScissorClip(toTargetPixels(unionRect));
    if (!keep) {
        requestDepthClear(nullptr, false);
        if (device_.platformContext() != nullptr && capabilities().renderFlag122) {
            requestStencilClear(nullptr, stencilAllBits_);
        }
    }
    if (clear) {
        if (dirtyRects_.size() <= 1) {
            requestColourClear(nullptr, argb);
        } else {
            // Several rectangles: a stencil mask covering exactly them, filled with the colour.
            multiRectMask_ = true;
            colourDuringMask_ = true;
            beginMask(unionRect);
            maskFill_.setColor(argb);
            GPURenderRecord identity;
            for (int32_t i = 0; i < count; ++i) {
                const SRECT& r = rects[i];
                if (r.isEmpty()) continue;
                if (setupFill(identity, nullptr, 0, maskFill_, nullptr, 0, nullptr)) {
                    const auto s = static_cast<float>(renderScale_);
                    drawQuad(static_cast<float>(r.xmin) * s, static_cast<float>(r.ymin) * s,
                             static_cast<float>(r.xmax) * s, static_cast<float>(r.ymax) * s);
                }
            }
            endMaskContent();
            maskFill_.setColor(0xff000000);
        }
    }
    frameActive_ = true;
    return true;
}

void GLRenderInterface::endTarget() {
    if (targets_.empty()) return;
    if (multiRectMask_) {
        popMask();
        multiRectMask_ = false;
    }
    std::unique_ptr<DisplayGPULock::Scope> lock = std::move(targets_.back().lock);
    GPURenderTarget* popped = popTarget();
    if (popped != nullptr) popped->end();
    lock.reset();
    frameActive_ = !targets_.empty();
}

std::unique_ptr<GLTextureTarget> GLRenderInterface::takeLayerTarget(int32_t width, int32_t height) {
    // The pooled target whose size wastes least.
    int64_t best = 268435455;
    size_t bestIndex = layerPool_.size();
    for (size_t i = 0; i < layerPool_.size(); ++i) {
        const int64_t ew = layerPool_[i]->width();
        const int64_t eh = layerPool_[i]->height();
        const int64_t score =
            std::max<int64_t>(ew, width) * std::max<int64_t>(eh, height) * 3 - int64_t{width} * height - 2 * (ew * eh);
        if (score < best) {
            best = score;
            bestIndex = i;
        }
    }
    std::unique_ptr<GLTextureTarget> target;
    if (bestIndex < layerPool_.size()) {
        target = std::move(layerPool_[bestIndex]);
        layerPool_[bestIndex] = std::move(layerPool_.back());
        layerPool_.pop_back();
        target->resize(width, height);
    } else {
        target = std::make_unique<GLTextureTarget>(device_, width, height);
    }
    target->setAntialiasLevel(antialiasLevel_);
    return target;
}

bool GLRenderInterface::beginLayer(const SRECT* clip) {
    if (targets_.empty()) return false;
    const SRECT currentClip = targets_.back().clipRects.empty() ? targetRect() : targets_.back().clipRects.back();
    std::unique_ptr<GLTextureTarget> layer =
        takeLayerTarget(targets_.back().target->width(), targets_.back().target->height());
    if (!pushTarget(*layer)) {
        layerPool_.push_back(std::move(layer));
        return false;
    }
    activeLayers_.push_back(std::move(layer));
    // The layer clips to the parent's clip and the given rectangle.
    SRECT layerClip = currentClip;
    if (clip != nullptr) {
        const SRECT pixels = toTargetPixels(*clip);
        layerClip = SRECT{std::max(layerClip.xmin, pixels.xmin), std::min(layerClip.xmax, pixels.xmax),
                          std::max(layerClip.ymin, pixels.ymin), std::min(layerClip.ymax, pixels.ymax)};
    }
    pushScissorClip(layerClip);
    targets_.back().enabledClears |= GLTargetState::kColourBit;
    requestColourClear(nullptr, 0);
    requestDepthClear(nullptr, false);
    return true;
}

void GLRenderInterface::endLayer(uint8_t blend, const ColorTransform& transform) {
    if (activeLayers_.empty() || targets_.size() < 2) return;
    // Quads still gathered draw into the layer first: they run its clear.
    flushBatches();
    std::unique_ptr<GLTextureTarget> layer = std::move(activeLayers_.back());
    activeLayers_.pop_back();
    // A layer whose clear never ran was never drawn into: nothing to composite.
    const bool untouched = (targets_.back().pendingClears & GLTargetState::kColourBit) != 0;
    // The layer's own clip, the first it took: the parent's cut to what the layer holds.
    const SRECT rect = targets_.back().clipRects.empty() ? targetRect() : targets_.back().clipRects.front();
    popTarget();
    layer->end();
    if (!untouched && !rect.isEmpty() && rect.xmin < rect.xmax && rect.ymin < rect.ymax) {
        // Clip rectangles are stored mirrored; the texture copy takes unmirrored rectangles.
        const int32_t h = targets_.back().target->height();
        const SRECT unmirrored{rect.xmin, rect.xmax, h - rect.ymax, h - rect.ymin};
        GPURenderRecord record;
        record.colorTransform = transform;
        if (blendReadsBackdrop(blend)) {
            // The backdrop copied is what the composite can write: the layer's clip.
            pushScissorClip(rect);
            (void)drawLayerOverBackdrop(*layer, unmirrored, record, blend);
            popClip();
        } else if (drawTexture(*layer, unmirrored, unmirrored, &record, blend)) {
            drawUnitQuad();
        }
    }
    layerPool_.push_back(std::move(layer));
}

bool GLRenderInterface::blendReadsBackdrop(uint8_t blend) {
    return blend >= static_cast<uint8_t>(BlendMode::Multiply) && blend < static_cast<uint8_t>(BlendMode::Shader);
}

bool GLRenderInterface::drawLayerOverBackdrop(GLTextureTarget& layer, const SRECT& rect, const GPURenderRecord& record,
                                              uint8_t blend) {
    // The destination's pending clears run before its pixels are copied.
    if (!prepareDraw()) return false;
    // The framebuffer pixels the composite can write: the viewport, cut by the scissor box.
    GLDispatch& api = gl();
    std::array<GLint, 4> box{};
    api.GetIntegerv(GL_VIEWPORT, box.data());
    if (device_.scissor() != nullptr) {
        std::array<GLint, 4> scissor{};
        api.GetIntegerv(GL_SCISSOR_BOX, scissor.data());
        const GLint x0 = std::max(box[0], scissor[0]);
        const GLint y0 = std::max(box[1], scissor[1]);
        const GLint x1 = std::min(box[0] + box[2], scissor[0] + scissor[2]);
        const GLint y1 = std::min(box[1] + box[3], scissor[1] + scissor[3]);
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    if (box[2] <= 0 || box[3] <= 0) return true;
    const GLPlatformContext* platform = device_.platformContext();
    GLBackdropCopy::ResolveEntryPoints entryPoints;
    if (platform != nullptr) entryPoints = {platform->blitFramebuffer(), platform->resolveMultisample()};
    if (!backdrop_.copy(box, entryPoints)) return false;
    // The layer's texture through the copy program's blend variant, written over the destination
    // unblended: the program's result is the blended pixel.
    const bool drawn = drawTextureQuads(layer, rect, rect, &record, blend, ProgramKey::kBackdropBlendVariant) &&
                       drawUnitQuad();
    unbindTexture2D(1);
    api.ActiveTexture(GL_TEXTURE0);
    return drawn;
}

std::unique_ptr<GPUTextureSource> GLRenderInterface::copyIntoAtlas(GPUPictureTexture& picture,
                                                                   std::unique_ptr<GPUTextureSource> previous) {
    flushBatches();
    const auto* texture = dynamic_cast<const GLPictureTexture*>(&picture);
    if (texture == nullptr || targets_.empty()) return nullptr;
    makeCurrent();
    return pictureAtlas_.place(*texture, std::move(previous));
}

GLuint GLRenderInterface::takeBufferName() {
    if (!freeBufferNames_.empty()) {
        const GLuint name = freeBufferNames_.back();
        freeBufferNames_.pop_back();
        return name;
    }
    GLuint name = 0;
    gl().GenBuffers(1, &name);
    return name;
}

void GLRenderInterface::returnBufferName(GLuint name) {
    if (name != 0) freeBufferNames_.push_back(name);
}

void GLRenderInterface::prepareForLoss() {
    flushBatches();
    for (size_t i = resources_.size(); i-- > 0;) {
        if (i < resources_.size()) resources_[i]->prepareForLoss();
    }
    releaseAll();
}

void GLRenderInterface::releaseAll() {
    releaseGL(device_.platformContext() != nullptr && device_.makeCurrent());
}

void GLRenderInterface::releaseGL(bool current) {
    // Quads not drawn yet go with the textures they sample.
    quadBatch_.clear();
    // Registered resources, the last registered first; going away, the renderer forgets them.
    for (size_t i = resources_.size(); i-- > 0;) {
        if (i < resources_.size()) resources_[i]->dropGLObjects(destroying_ ? nullptr : this, current);
    }
    if (destroying_) resources_.clear();
    ramps_.clear(current);
    // Without a current context every name is forgotten before its holder goes, so that no
    // destructor deletes an object of whatever context is current instead.
    if (!current) {
        programs_.forgetNames();
        for (const std::unique_ptr<GLTextureTarget>& target : layerPool_) target->forgetGL();
        if (textureDrawTarget_) textureDrawTarget_->forgetGL();
        for (const std::unique_ptr<GLTextureTarget>& target : pictureDrawTargets_) {
            if (target) target->forgetGL();
        }
    }
    programs_.clear();
    currentProgram_ = nullptr;
    if (current && !freeBufferNames_.empty()) {
        gl().DeleteBuffers(static_cast<GLsizei>(freeBufferNames_.size()), freeBufferNames_.data());
    }
    freeBufferNames_.clear();
    if (current && unitQuadBuffer_ != 0) gl().DeleteBuffers(1, &unitQuadBuffer_);
    unitQuadBuffer_ = 0;
    layerPool_.clear();
    textureDrawTarget_.reset();
    pictureDrawTargets_.clear();
    if (filterPasses_) filterPasses_->releaseAll(current);
    backdrop_.release(current);
    pictureAtlas_.release(current);
    clearAttributeCache();
}

}  // namespace lumio
