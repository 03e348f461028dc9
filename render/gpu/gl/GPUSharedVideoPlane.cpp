/*
 * Shows video frames written by another thread, using two CPU buffers that each carry a texture.
 * The writer calls setFrameSize, fills the memory it gets from writeBuffer and then calls publish,
 * which flips front_ and stores the rectangles. draw later uploads the front buffer if it is
 * marked and draws one quad for each stored pair of rectangles.
 */
#include "render/gpu/gl/GPUSharedVideoPlane.h"

#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/window/DirtyRectList.h"

#include <algorithm>

namespace lumio {

namespace {

// Needs at least one rectangle, as rects[0] seeds the edges. {0, 0, 10, 10} and {20, 5, 10, 10}
// give {0, 0, 30, 15}, which takes in the gap between them too.
VideoRect boundingRect(const VideoRect* rects, size_t count) {
    int32_t x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].width, y1 = y0 + rects[0].height;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, rects[i].x);
        y0 = std::min(y0, rects[i].y);
        x1 = std::max(x1, rects[i].x + rects[i].width);
        y1 = std::max(y1, rects[i].y + rects[i].height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GPUSharedVideoPlane::GPUSharedVideoPlane(OpenGLDisplayContext& context)
    : GPUResourceLink(context.resources()), context_(context) {}

GPUSharedVideoPlane::~GPUSharedVideoPlane() {
    context_.detachVideoPlane(this);
    dropTextures(context_.makeCurrent());
}

// The CPU pixels stay, and reallocate makes the next draw build a full texture from them; that is
// why restore has nothing to do.
void GPUSharedVideoPlane::dropTextures(bool mayIssueGLCalls) {
    for (Buffer& b : buffers_) {
        if (b.texture != 0 && mayIssueGLCalls) gl().DeleteTextures(1, &b.texture);
        b.texture = 0;
        b.reallocate = true;
    }
}

// A negative size counts as 0, for which writeBuffer returns null. The buffers keep their own
// sizes until the writer next asks for one, so the published frame still draws at its old size.
void GPUSharedVideoPlane::setFrameSize(int32_t width, int32_t height) {
    const std::lock_guard<std::mutex> hold(lock_);
    wantedWidth_ = std::max(width, 0);
    wantedHeight_ = std::max(height, 0);
}

uint8_t* GPUSharedVideoPlane::writeBuffer(int32_t x, int32_t y, int32_t& stride) {
    const std::lock_guard<std::mutex> hold(lock_);
    Buffer& back = buffers_[1 - front_];
    const size_t wanted = static_cast<size_t>(wantedWidth_) * 4 * static_cast<size_t>(wantedHeight_);
    if (wanted == 0 || x < 0 || y < 0 || x >= wantedWidth_ || y >= wantedHeight_) return nullptr;
    if (back.pixels.size() < wanted) back.pixels.resize(wanted);
    // Sizes are compared, not byte counts: going from 640x360 to 360x640 needs the same bytes but
    // another texture.
    if (back.width != wantedWidth_ || back.height != wantedHeight_) {
        back.width = wantedWidth_;
        back.height = wantedHeight_;
        back.reallocate = true;
    }
    stride = 4 * back.width;
    // With a width of 640 the stride is 2560, so (8, 2) is at byte 5120 + 32 = 5152.
    return back.pixels.data() + static_cast<size_t>(stride) * static_cast<size_t>(y) + 4 * static_cast<size_t>(x);
}

// A count of 0 still swaps the buffers but hides the plane.
void GPUSharedVideoPlane::publish(const VideoRect* sources, const VideoRect* destinations, size_t count) {
    const std::lock_guard<std::mutex> hold(lock_);
    front_ = 1 - front_;
    buffers_[front_].upload = true;
    if (count > kMaxRects) {
        sources_[0] = boundingRect(sources, count);
        destinations_[0] = boundingRect(destinations, count);
        count_ = 1;
        return;
    }
    std::copy(sources, sources + count, sources_.begin());
    std::copy(destinations, destinations + count, destinations_.begin());
    count_ = count;
}

void GPUSharedVideoPlane::setClip(const SRECT& clip) {
    const std::lock_guard<std::mutex> hold(lock_);
    clip_ = clip;
}

// No GL call is made here, so the texture names stay until draw replaces them or dropTextures
// runs. The wanted size also stays, so the writer can go on without a new setFrameSize.
void GPUSharedVideoPlane::clear() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (Buffer& b : buffers_) {
        b.pixels = {};
        b.width = b.height = 0;
        b.reallocate = true;
    }
    count_ = 0;
}

bool GPUSharedVideoPlane::drawFrame(GLBlitPrograms& /*programs*/, const std::array<float, 4>& projection) {
    // The quads go through the display context's programs, the ones the underlay passes.
    if (rectCount() == 0) return false;
    draw(planeRect().xmin, planeRect().ymin, projection);
    return true;
}

size_t GPUSharedVideoPlane::rectCount() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return count_;
}

GLuint GPUSharedVideoPlane::frontTexture() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return buffers_[front_].texture;
}

void GPUSharedVideoPlane::draw(int32_t originX, int32_t originY, const std::array<float, 4>& projection) {
    // Held until the quads are drawn, so a publish waits and cannot swap the buffers or replace
    // the rectangles halfway.
    const std::lock_guard<std::mutex> hold(lock_);
    Buffer& front = buffers_[front_];
    if (count_ == 0 || front.width == 0 || front.height == 0) return;
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0);
    // TexImage2D sends the pixels as well, so this path also settles a pending upload.
    if (front.reallocate || front.texture == 0) {
        if (front.texture != 0) api.DeleteTextures(1, &front.texture);
        api.GenTextures(1, &front.texture);
        api.BindTexture(GL_TEXTURE_2D, front.texture);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, front.width, front.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       front.pixels.data());
    } else {
        api.BindTexture(GL_TEXTURE_2D, front.texture);
        if (front.upload) {
            api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, front.width, front.height, GL_RGBA, GL_UNSIGNED_BYTE,
                              front.pixels.data());
        }
    }
    front.reallocate = false;
    front.upload = false;
    const auto fw = static_cast<float>(front.width);
    const auto fh = static_cast<float>(front.height);
    // The clip goes in GL's rows, which run bottom up, cut to the scissor the frame has on (its
    // changed area), through the display context so that its record of the scissor stays true;
    // the frame's scissor is back after the quads.
    const std::optional<SRECT> frameScissor =
        context_.scissor() != nullptr ? std::optional<SRECT>(*context_.scissor()) : std::nullopt;
    if (clip_) {
        const SRECT& c = *clip_;
        SRECT rows;
        if (isValidRect(c)) {
            // The flip makes the lower stage edge the first GL row: with a context height of 600,
            // originY 100 and a clip from y 20 to 120, the rows run from 380 to 480.
            rows = SRECT{originX + c.xmin, originX + c.xmax, context_.height() - (originY + c.ymax),
                         context_.height() - (originY + c.ymin)};
        }
        if (frameScissor) rows = intersectionOf(rows, *frameScissor);
        context_.setScissor(&rows);
    }
    for (size_t i = 0; i < count_; ++i) {
        const VideoRect& s = sources_[i];
        const VideoRect& d = destinations_[i];
        const auto x0 = static_cast<float>(originX + d.x);
        const auto y0 = static_cast<float>(originY + d.y);
        const auto x1 = x0 + static_cast<float>(d.width);
        const auto y1 = y0 + static_cast<float>(d.height);
        // 320 pixels from x 160 in a frame 640 wide run from u 0.25 to 0.75. The early return on a
        // zero size keeps these divisions valid.
        const float u0 = static_cast<float>(s.x) / fw;
        const float v0 = static_cast<float>(s.y) / fh;
        const float u1 = static_cast<float>(s.x + s.width) / fw;
        const float v1 = static_cast<float>(s.y + s.height) / fh;
        const BlitQuad quad{{{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}}};
        context_.blitPrograms().drawQuad(BlitKind::SwapRedBlue, projection, quad, nullptr, 1, 0.0f);
    }
    if (clip_) context_.setScissor(frameScissor ? &*frameScissor : nullptr);
    api.BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace lumio
