/*
 * Keeps two sets of pixel surfaces for a video plane, one addressed by index and one written as
 * decoder frames, and remembers for each set which store is on show. A user fills a surface,
 * selects it and presents it; the decoder sets a size, locks the buffer, hands in its descriptors
 * and presents the frame. A surface that drops its store while it is on show passes it back
 * through takePresentedStore, and it then lives until the next presentation of that set. The lock
 * is recursive because these calls nest.
 */
#include "render/bitmap/SoftwarePlane.h"

#include "render/bitmap/SBitmapCore.h"

#include <algorithm>

namespace lumio {

// An owned store arrives still locked, because its surface locked it at creation and hands it over
// that way, so the lock is undone before the bits are released. A store that still belongs to a
// surface is only forgotten here.
void SoftwarePlane::Presented::clear() {
    if (owned) {
        owned->unlockBits();
        owned->releaseBits(true);
        owned.reset();
    }
    store = nullptr;
}

SoftwarePlane::SoftwarePlane(BackgroundThreadManager* workers, bool hardwarePlanesDisabled)
    : workers_(workers), hardwarePlanesDisabled_(hardwarePlanesDisabled) {}

// The presented records must still name their stores while the surfaces go: each surface asks
// presents() as it dies and hands a shown store over. The two clears come last to unlock and
// release whatever was handed over.
SoftwarePlane::~SoftwarePlane() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    for (auto& surface : surfaces_) surface.reset();
    for (auto& frame : frames_) frame.reset();
    presentedSurface_.clear();
    presentedFrame_.clear();
}

bool SoftwarePlane::presents(const SBitmapCore& store) const {
    return presentedSurface_.store == &store || presentedFrame_.store == &store;
}

// The raw pointer is compared before the move empties the argument. A store that is not the
// presented surface's is taken to be the frame's, so callers must have asked presents() first.
void SoftwarePlane::takePresentedStore(std::unique_ptr<SBitmapCore> store) {
    Presented& presented = presentedSurface_.store == store.get() ? presentedSurface_ : presentedFrame_;
    presented.owned = std::move(store);
}

// Only rows converted afterwards use the new coefficients; pixels already in a store keep their
// colours.
void SoftwarePlane::setConversion(double blueCoefficient, bool fullRange) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    const YuvMatrix matrix = yuvMatrixForBlueCoefficient(blueCoefficient, fullRange ? 0 : 16);
    coefficients_ = yuvCoefficients(yuvDecodingMatrix(matrix, fullRange));
}

SoftwareVideoSurface* SoftwarePlane::createSurface(int32_t index, int32_t width, int32_t height) {
    if (index < 0 || index >= kSurfaceCount) return nullptr;
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    auto& slot = surfaces_[static_cast<size_t>(index)];
    // Replacing the slot destroys the surface that was there, so pointers handed out earlier for
    // this index become invalid.
    slot = std::make_unique<SoftwareVideoSurface>(surfaceOwner());
    slot->resize(width, height);
    return slot.get();
}

void SoftwarePlane::releaseSurface(int32_t index) {
    if (index < 0 || index >= kSurfaceCount) return;
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    surfaces_[static_cast<size_t>(index)].reset();
}

SoftwareVideoSurface* SoftwarePlane::surfaceFor(int32_t index, int32_t width, int32_t height) {
    if (index < 0 || index >= kSurfaceCount) return nullptr;
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    SoftwareVideoSurface* surface = surfaces_[static_cast<size_t>(index)].get();
    if (surface == nullptr) return createSurface(index, width, height);
    surface->resize(width, height);
    return surface;
}

bool SoftwarePlane::selectSurface(const SoftwareVideoSurface* surface) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    // The pointer is only compared with the live slots, so the address of a released surface is
    // simply not found and the selection stays as it was.
    const auto found = std::find_if(surfaces_.begin(), surfaces_.end(),
                                    [surface](const auto& slot) { return slot && slot.get() == surface; });
    if (surface == nullptr || found == surfaces_.end()) return false;
    currentSurface_ = static_cast<int32_t>(found - surfaces_.begin());
    return true;
}

void SoftwarePlane::presentCurrentSurface() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    // The store shown before goes now when its surface is gone.
    presentedSurface_.clear();
    // The index starts at -1, and the selected slot may have been emptied since; in both cases
    // nothing is presented.
    if (currentSurface_ < 0 || currentSurface_ >= kSurfaceCount) return;
    if (SoftwareVideoSurface* surface = surfaces_[static_cast<size_t>(currentSurface_)].get()) {
        presentedSurface_.store = surface->storeForPresentation();
    }
}

SBitmapCore* SoftwarePlane::presentedSurface() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    return presentedSurface_.store;
}

void SoftwarePlane::setFrameSize(int32_t width, int32_t height) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    frameWidth_ = width;
    frameHeight_ = height;
}

uint8_t* SoftwarePlane::lockFrameBuffer(int32_t x, int32_t y, int32_t& rowBytes) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    auto& frame = frames_[static_cast<size_t>(currentFrame_)];
    if (!frame) frame = std::make_unique<SoftwareVideoSurface>(surfaceOwner());
    // With an unchanged size this keeps the existing store, so repeated locks write into the same
    // pixels. A frame size of 0 x 0 leaves no store, and the lock below gives null.
    frame->resize(frameWidth_, frameHeight_);
    return frame->lockForWriting(x, y, rowBytes);
}

void SoftwarePlane::markFrame() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    if (SoftwareVideoSurface* current = frame()) current->drawMarkers();
}

void SoftwarePlane::setDescriptors(int32_t count, const Descriptor* first, const Descriptor* second) {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    // A count of 6 keeps four records and -1 keeps none. Both input arrays must hold at least the
    // clamped count.
    descriptorCount_ = std::clamp(count, 0, kFrameCount);
    for (int32_t i = 0; i < descriptorCount_; ++i) {
        descriptorsA_[static_cast<size_t>(i)] = first[i];
        descriptorsB_[static_cast<size_t>(i)] = second[i];
    }
}

// The pointers lead into the plane's own arrays, so a later setDescriptors changes what they show.
int32_t SoftwarePlane::descriptors(const Descriptor** first, const Descriptor** second) const {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    *first = descriptorsA_.data();
    *second = descriptorsB_.data();
    return descriptorCount_;
}

// A frame on show survives in presentedFrame_ until the next presentFrame, which then finds no
// records and returns null.
void SoftwarePlane::releaseFrames() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    for (auto& frame : frames_) frame.reset();
    descriptorCount_ = 0;
    currentFrame_ = 0;
}

SBitmapCore* SoftwarePlane::presentFrame() {
    const std::lock_guard<std::recursive_mutex> hold(lock_);
    presentedFrame_.clear();
    // Without records the decoder has no frame on show.
    if (descriptorCount_ != 0) {
        if (SoftwareVideoSurface* current = frame()) presentedFrame_.store = current->storeForPresentation();
    }
    return presentedFrame_.store;
}

}  // namespace lumio
