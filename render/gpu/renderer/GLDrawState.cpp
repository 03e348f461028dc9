// The renderer's draw state: GL blend, clip rectangles (scissor or stencil), nested masks as
// levels counted in the stencil value, depth layers and the deferred, merged clears.
#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/renderer/GLRenderInterface.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// SRECT takes xmin, xmax, ymin, ymax in that order. Rectangles that merely touch count as
// disjoint: 0 to 100 and 100 to 200 give xmin = xmax = 100, and the empty default is returned.
SRECT intersectClip(const SRECT& a, const SRECT& b) {
    if (a.isEmpty() || b.isEmpty()) return SRECT{};
    const SRECT r{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                  std::min(a.ymax, b.ymax)};
    if (r.xmin >= r.xmax || r.ymin >= r.ymax) return SRECT{};
    return r;
}

}  // namespace

// Drops what the renderer remembers about GL, so that the next draw sends it again. Queued draws
// go first, while the state they were gathered under is still known, and both buffer targets are
// unbound because most draws pass client memory.
void GLRenderInterface::resetState() {
    flushBatches();
    clearAttributeCache();
    // Other users of the context (the device's blit programs) may have bound their own program.
    currentProgram_ = nullptr;
    blend_.reset();
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    if (!targets_.empty()) applyTargetState();
}

// An empty stack of clip rectangles means the whole target and is not an empty clip; an empty
// rectangle on top is. Without a target the clip counts as empty, which makes the draws skip.
bool GLRenderInterface::clipEmpty() const {
    if (targets_.empty()) return true;
    const GLTargetState& t = targets_.back();
    return !t.clipRects.empty() && t.clipRects.back().isEmpty();
}

// Gathered draws belong to the old clip, so they are flushed before the scissor moves.
void GLRenderInterface::applyScissorTop() {
    flushBatches();
    if (targets_.empty()) return;
    const GLTargetState& t = targets_.back();
    if (t.clipRects.empty()) {
        device_.setScissor(nullptr);
    } else {
        device_.setScissor(&t.clipRects.back());
    }
}

// Needs a target. The rectangle is stored already intersected with the one below, so the top entry
// alone is the clip in force: pushing 50 to 150 over 0 to 100 stores 50 to 100. Rectangle and kind
// are pushed together and must be popped together.
void GLRenderInterface::pushScissorClip(const SRECT& pixels) {
    GLTargetState& t = targets_.back();
    const SRECT top = t.clipRects.empty() ? targetRect() : t.clipRects.back();
    t.clipRects.push_back(intersectClip(pixels, top));
    t.clipKinds.push_back(0);
    applyScissorTop();
}

// The kind tells popClip() how to undo the clip: 1 for one made as a stencil level, 0 for a plain
// scissor rectangle.
void GLRenderInterface::pushClipRect(const SRECT& rect) {
    if (targets_.empty()) return;
    if (device_.platformContext() != nullptr && capabilities().stencilClipping) {
        targets_.back().clipKinds.push_back(1);
        pushStencilClipRect(rect, nullptr);
        return;
    }
    pushScissorClip(toTargetPixels(rect));
}

void GLRenderInterface::popClip() {
    if (targets_.empty() || targets_.back().clipKinds.empty()) return;
    GLTargetState& t = targets_.back();
    const uint8_t kind = t.clipKinds.back();
    t.clipKinds.pop_back();
    // flushClears() sets the scissor to a clear's rectangle only while a clip rectangle exists, so
    // pending clears are issued before the clip goes.
    flushClears();
    if (kind == 1) {
        popMask();
        return;
    }
    if (!t.clipRects.empty()) t.clipRects.pop_back();
    applyScissorTop();
}

void GLRenderInterface::setCurrentBlend(const BlendStack* stack, uint8_t mode) {
    currentBlend_ = resolveBlend(stack, mode);
}

// Opens a mask level in the Raise pass. The caller must apply the state, draw the mask and then
// switch to Test. When the stencil has no level left it returns false and changes nothing but the
// count of dropped levels.
bool GLRenderInterface::pushLevel() {
    GLTargetState& t = targets_.back();
    if (t.maskDepth >= t.stencilLevels) {
        ++droppedLevels_;
        return false;
    }
    if (t.maskDepth == 0) {
        // The first level raises pixels from a cleared stencil (over the current clip: nothing
        // draws outside it while the level is open). A clear still pending may name an older clip.
        t.pendingClears &= ~GLTargetState::kStencilBit;
        // requestStencilClear() ignores a request while another is pending, which is why the bit
        // is dropped first.
        requestStencilClear(nullptr, stencilAllBits_);
    }
    t.maskDepth += 1;
    t.stencilPass = GLTargetState::StencilPass::Raise;
    // flushClears() skips buffers that are not enabled, so the clear just requested goes out with
    // the next draw, before any pixel is raised.
    t.enabledClears |= GLTargetState::kStencilBit;
    return true;
}

// Closes the innermost level and leaves it to the caller to apply the state. For two nested masks,
// pixels inside both hold 2; lowering them to 1 lets the outer level's test for 1 pass there
// again. Marking the stencil dirty keeps the next first level from skipping its clear.
void GLRenderInterface::popLevel() {
    GLTargetState& t = targets_.back();
    t.dirty |= GLTargetState::kStencilBit;
    t.stencilPass = GLTargetState::StencilPass::Test;
    if (t.maskDepth > 1 && !clipEmpty()) {
        // The level's pixels go back to the one below: a quad over the target (the scissor keeps it
        // to the clip, where the level was drawn) lowers every pixel at this level; none is above it.
        t.stencilPass = GLTargetState::StencilPass::Lower;
        // Drawing as a mask switches off colour and depth writes, so the quad changes the stencil
        // alone. The old flag is restored because a level can be closed in either state.
        const bool wasDrawingMask = drawingMask_;
        drawingMask_ = true;
        applyTargetState();
        // Identity coordinates are scaled by the render scale, as the dirty rectangles are drawn.
        const SRECT all = targetRect();
        const auto s = static_cast<float>(renderScale_);
        if (setupFill(GPURenderRecord{}, nullptr, 0, maskFill_, nullptr, 0, nullptr)) {
            drawQuad(static_cast<float>(all.xmin) * s, static_cast<float>(all.ymin) * s,
                     static_cast<float>(all.xmax) * s, static_cast<float>(all.ymax) * s);
        }
        drawingMask_ = wasDrawingMask;
        targets_.back().stencilPass = GLTargetState::StencilPass::Test;
    }
    GLTargetState& now = targets_.back();
    // Lowered after the quad, since the Lower pass compares pixels with the depth of the level
    // being closed.
    now.maskDepth -= 1;
    // Back at no level the stencil is left as it is: the next first level clears it.
    if (now.maskDepth == 0) now.enabledClears &= ~GLTargetState::kStencilBit;
}

// Starts a mask whose shapes go to the stencil; a call made while a mask is being drawn is
// ignored. The order is beginMask(), the shapes, endMaskContent(), the masked content, popMask().
void GLRenderInterface::beginMask(const SRECT& rect) {
    if (drawingMask_ || targets_.empty()) return;
    const bool stencilClip = device_.platformContext() != nullptr && capabilities().stencilClipping;
    // Pushed before the level, so that the first level's stencil clear covers the narrowed clip.
    if (!stencilClip) pushScissorClip(toTargetPixels(rect));
    // Recorded before the early exit, so that popMask() finds an entry even when the clip is empty
    // or no level was left.
    maskOwnsLevel_.push_back(false);
    drawingMask_ = true;
    if (clipEmpty()) return;
    // A mask past the last level cannot clip, but its shapes still write no colour.
    maskOwnsLevel_.back() = pushLevel();
    applyTargetState();
}

void GLRenderInterface::endMaskContent() {
    drawingMask_ = false;
    colourDuringMask_ = false;
    if (targets_.empty() || clipEmpty()) return;
    // Draws from here on pass where the stencil equals the depth. A mask that got no level leaves
    // the pass of the enclosing one alone.
    if (!maskOwnsLevel_.empty() && maskOwnsLevel_.back()) targets_.back().stencilPass = GLTargetState::StencilPass::Test;
    applyTargetState();
}

void GLRenderInterface::popMask() {
    if (targets_.empty() || maskOwnsLevel_.empty()) return;
    // The level is closed before its scissor rectangle is popped, because the lowering quad relies
    // on that scissor to stay within the clip.
    if (maskOwnsLevel_.back()) {
        popLevel();
        applyTargetState();
    }
    // The same test as in beginMask() and pushStencilClipRect(), so a scissor rectangle is popped
    // here just when one was pushed there.
    const bool stencilClip = device_.platformContext() != nullptr && capabilities().stencilClipping;
    if (!stencilClip) {
        GLTargetState& t = targets_.back();
        if (!t.clipRects.empty()) t.clipRects.pop_back();
        if (!t.clipKinds.empty()) t.clipKinds.pop_back();
        applyScissorTop();
    }
    maskOwnsLevel_.pop_back();
}

// Clips to a rectangle, transformed if a matrix is given, and is undone by popMask(). With scissor
// clipping, the scissor takes the bounding box, and a stencil level is added if the box is not the
// exact shape.
void GLRenderInterface::pushStencilClipRect(const SRECT& rect, const MATRIX* matrix) {
    if (targets_.empty()) return;
    flushClears();
    if (drawingMask_) return;
    const bool stencilClip = device_.platformContext() != nullptr && capabilities().stencilClipping;
    bool scissorExact = true;
    if (!stencilClip) {
        SRECT bounds = rect;
        if (matrix != nullptr) {
            // The bounding box of the transformed rectangle.
            float xs[4];
            float ys[4];
            const float corners[4][2] = {{static_cast<float>(rect.xmin), static_cast<float>(rect.ymin)},
                                         {static_cast<float>(rect.xmax), static_cast<float>(rect.ymin)},
                                         {static_cast<float>(rect.xmin), static_cast<float>(rect.ymax)},
                                         {static_cast<float>(rect.xmax), static_cast<float>(rect.ymax)}};
            for (int i = 0; i < 4; ++i) {
                float out[2];
                matrix->transformPointFloat(corners[i], out);
                xs[i] = out[0];
                ys[i] = out[1];
            }
            // Rounded outwards so that the box covers the whole shape: x values from 1.2 to 7.5
            // give 1 to 8.
            bounds = SRECT{static_cast<int32_t>(std::floor(*std::min_element(xs, xs + 4))),
                           static_cast<int32_t>(std::ceil(*std::max_element(xs, xs + 4))),
                           static_cast<int32_t>(std::floor(*std::min_element(ys, ys + 4))),
                           static_cast<int32_t>(std::ceil(*std::max_element(ys, ys + 4)))};
            const MATRIX::FloatLinear l = matrix->linearAsFloat();
            // Scaling alone (b and c zero) or a quarter turn (a and d zero) keeps the edges
            // parallel to the axes, so the box is the shape itself, up to rounding.
            scissorExact = (l.b == 0.0f && l.c == 0.0f) || (l.a == 0.0f && l.d == 0.0f);
        }
        pushScissorClip(toTargetPixels(bounds));
    }
    maskOwnsLevel_.push_back(false);
    if (!stencilClip && scissorExact) return;
    // If no level is left, the clip stays at whatever the scissor holds, and the false entry tells
    // popMask() that there is no level to close.
    if (clipEmpty() || !pushLevel()) return;
    // Not axis-aligned: the rectangle is drawn into the stencil as a mask level of its own.
    maskOwnsLevel_.back() = true;
    drawingMask_ = true;
    applyTargetState();
    GPURenderRecord record;
    if (matrix != nullptr) {
        record.matrix = *matrix;
    } else {
        // The scale is given in 16.16 fixed point: a render scale of 2 becomes 131072.
        record.matrix.setScale(renderScale_ << 16, renderScale_ << 16);
    }
    if (setupFill(record, nullptr, 0, maskFill_, nullptr, 0, nullptr)) {
        drawQuad(static_cast<float>(rect.xmin), static_cast<float>(rect.ymin), static_cast<float>(rect.xmax),
                 static_cast<float>(rect.ymax));
    }
    drawingMask_ = false;
    targets_.back().stencilPass = GLTargetState::StencilPass::Test;
    applyTargetState();
}

// Gives the layer a depth of its own, one step below the last, so that layers need no depth clear
// in between. With a step of 0.25 and a start at 0.75, the layers lie at 0.5, 0.25 and so on to
// -0.75; the next would reach -1 and wraps back to 0.5.
void GLRenderInterface::beginDepthLayer() {
    if (targets_.empty()) return;
    // Gathered draws are drawn before the layer's depth clear and tests reach them.
    flushBatches();
    GLTargetState& t = targets_.back();
    t.enabledClears |= GLTargetState::kDepthBit;
    t.screenDepth -= t.depthStep;
    if (t.screenDepth <= -1.0f) t.screenDepth = 1.0f - 2.0f * t.depthStep;
    depthLayer_ = true;
    applyTargetState();
}

// screenDepth is not restored, so the next layer gets a new depth.
void GLRenderInterface::endDepthLayer() {
    depthLayer_ = false;
    if (!targets_.empty()) applyTargetState();
}

// Sends colour, depth and stencil state for the top target, which must exist. Call it after
// changing drawingMask_, depthLayer_, maskDepth or stencilPass; those fields do nothing in GL
// until then. Gathered draws are flushed first, as they belong to the old state.
void GLRenderInterface::applyTargetState() {
    flushBatches();
    GLDispatch& api = gl();
    GLTargetState& t = targets_.back();
    // Colour and depth.
    if (drawingMask_) {
        const GLboolean colour = colourDuringMask_ ? GL_TRUE : GL_FALSE;
        api.ColorMask(colour, colour, colour, colour);
        api.DepthMask(GL_FALSE);
        api.Disable(GL_DEPTH_TEST);
    } else {
        api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (t.hasDepth || depthLayer_) {
            api.DepthMask(GL_TRUE);
            api.Enable(GL_DEPTH_TEST);
            // In a layer, a fragment whose depth is already stored is rejected, so shapes at one
            // depth cover a pixel once. Otherwise GL_ALWAYS lets every fragment pass; the test
            // stays enabled because GL writes no depth without it.
            api.DepthFunc(depthLayer_ ? GL_NOTEQUAL : GL_ALWAYS);
        } else {
            api.DepthMask(GL_FALSE);
            api.Disable(GL_DEPTH_TEST);
        }
    }
    // Stencil test and writes.
    if (t.maskDepth == 0) {
        api.Disable(GL_STENCIL_TEST);
        return;
    }
    api.Enable(GL_STENCIL_TEST);
    const auto all = static_cast<GLuint>(stencilAllBits_);
    switch (t.stencilPass) {
        case GLTargetState::StencilPass::Test:
            // A pixel equals the depth only if each open level raised it, so content shows inside
            // the intersection of the nested masks. The zero write mask keeps content from
            // changing the stencil.
            api.StencilFunc(GL_EQUAL, t.maskDepth, all);
            api.StencilMask(0);
            api.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case GLTargetState::StencilPass::Raise:
            // Overlapping content raises a pixel once: after the first it no longer matches.
            api.StencilFunc(GL_EQUAL, t.maskDepth - 1, all);
            api.StencilMask(all);
            api.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
        case GLTargetState::StencilPass::Lower:
            api.StencilFunc(GL_EQUAL, t.maskDepth, all);
            api.StencilMask(all);
            api.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
    }
}

// Records the clear for flushClears() to issue before the next draw.
void GLRenderInterface::requestColourClear(const SRECT* rect, uint32_t argb) {
    flushBatches();
    if (targets_.empty()) return;
    // A target holds one clear colour and one rectangle, so an earlier clear must go out before
    // they are overwritten.
    flushClears();
    GLTargetState& t = targets_.back();
    t.dirty |= GLTargetState::kColourBit;
    // Pushed for a moment so that the recorded rectangle is intersected with the clip in force.
    if (rect != nullptr) pushScissorClip(toTargetPixels(*rect));
    if (!clipEmpty()) {
        GLTargetState& now = targets_.back();
        now.enabledClears |= GLTargetState::kColourBit;
        now.pendingClears |= GLTargetState::kColourBit;
        now.clearColour = argb;
        now.colourClearRect = now.clipRects.empty() ? targetRect() : now.clipRects.back();
    }
    if (rect != nullptr) {
        GLTargetState& now = targets_.back();
        // Popped by hand, because popClip() would flush the clear that was just recorded.
        now.clipRects.pop_back();
        now.clipKinds.pop_back();
        applyScissorTop();
    }
}

// Needs a target, and does nothing if the depth buffer is not dirty. The clear stays pending until
// beginDepthLayer() has enabled depth clears for the target.
void GLRenderInterface::requestDepthClear(const SRECT* rect, bool skip) {
    flushBatches();
    GLTargetState& t = targets_.back();
    if ((t.dirty & GLTargetState::kDepthBit) == 0) return;
    if (rect != nullptr) pushScissorClip(toTargetPixels(*rect));
    if (!clipEmpty()) {
        GLTargetState& now = targets_.back();
        now.pendingClears |= GLTargetState::kDepthBit;
        now.depthClearSkip = skip;
        now.depthClearRect = now.clipRects.empty() ? targetRect() : now.clipRects.back();
    }
    if (rect != nullptr) {
        GLTargetState& now = targets_.back();
        now.clipRects.pop_back();
        now.clipKinds.pop_back();
        applyScissorTop();
    }
}

// The first request wins: while one is pending, a later one changes neither its rectangle nor its
// mask.
void GLRenderInterface::requestStencilClear(const SRECT* rect, uint32_t mask) {
    flushBatches();
    GLTargetState& t = targets_.back();
    if ((t.dirty & GLTargetState::kStencilBit) == 0) return;
    if (clipEmpty() || (t.pendingClears & GLTargetState::kStencilBit) != 0) return;
    t.pendingClears |= GLTargetState::kStencilBit;
    t.stencilClearMask = mask;
    t.stencilClearRect = rect != nullptr       ? toTargetPixels(*rect)
                         : t.clipRects.empty() ? targetRect()
                                               : t.clipRects.back();
}

void GLRenderInterface::flushClears() {
    flushBatches();
    if (targets_.empty()) return;
    GLTargetState& t = targets_.back();
    // A buffer is cleared when it is dirty, has a clear pending and is enabled. Bits that fail the
    // test stay pending; a stencil clear, for example, waits until a mask level is open.
    uint32_t todo = t.dirty & t.pendingClears & t.enabledClears;
    if (todo == 0) return;
    GLDispatch& api = gl();
    const bool scissorOn = !t.clipRects.empty();
    // One glClear per distinct rectangle, merging the buffers whose rectangles agree.
    auto clearOnce = [&](uint32_t bits, const SRECT& rect) {
        if (scissorOn) device_.setScissor(&rect);
        if ((bits & GLTargetState::kColourBit) != 0) {
            // GL applies the write masks to clears as well, so they are opened here; a mask being
            // drawn may have closed them.
            api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            const uint32_t c = t.clearColour;
            // The colour is packed as ARGB: 0x80ff0000 gives red 1.0, green and blue 0 and alpha
            // 128 / 255, about 0.5.
            api.ClearColor(static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
                           static_cast<float>(c & 0xff) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
            if (coverageClears_) bits |= 0x8000;
        }
        if ((bits & GLTargetState::kDepthBit) != 0) {
            // Screen depth runs from -1 to 1 and is mapped to 0 to 1 for GL. With a step of 0.25,
            // skip gives x = 0.75 and clears to 0.875; otherwise the clear value is 1. Drawing
            // then restarts one step below x.
            const float x = t.depthClearSkip ? 1.0f - t.depthStep : 1.0f;
            api.Enable(GL_DEPTH_TEST);
            api.DepthFunc(GL_ALWAYS);
            api.DepthMask(GL_TRUE);
            api.ClearDepthf((x + 1.0f) * 0.5f);
            t.screenDepth = x - t.depthStep;
        }
        if ((bits & GLTargetState::kStencilBit) != 0) {
            api.StencilMask(t.stencilClearMask);
            api.ClearStencil(0);
        }
        api.Clear(bits);
        const uint32_t buffers = bits & GLTargetState::kAllBuffers;
        // The bits are dropped before applyTargetState(), which flushes batches: a draw reached
        // from there must not find the same clear still pending.
        t.dirty &= ~buffers;
        t.pendingClears &= ~buffers;
        todo &= ~buffers;
        // Puts back the write masks and the depth and stencil state changed for the clear.
        applyTargetState();
    };
    if ((todo & GLTargetState::kColourBit) != 0) {
        uint32_t bits = GLTargetState::kColourBit;
        if ((todo & GLTargetState::kDepthBit) != 0 && t.depthClearRect == t.colourClearRect)
            bits |= GLTargetState::kDepthBit;
        if ((todo & GLTargetState::kStencilBit) != 0 && t.stencilClearRect == t.colourClearRect) {
            bits |= GLTargetState::kStencilBit;
        }
        clearOnce(bits, t.colourClearRect);
    }
    if ((todo & GLTargetState::kDepthBit) != 0) {
        uint32_t bits = GLTargetState::kDepthBit;
        if ((todo & GLTargetState::kStencilBit) != 0 && t.stencilClearRect == t.depthClearRect) {
            bits |= GLTargetState::kStencilBit;
        }
        clearOnce(bits, t.depthClearRect);
    }
    if ((todo & GLTargetState::kStencilBit) != 0) clearOnce(GLTargetState::kStencilBit, t.stencilClearRect);
    // The clears moved the scissor to their own rectangles, so the top clip is set again.
    if (scissorOn) applyScissorTop();
}

}  // namespace lumio
