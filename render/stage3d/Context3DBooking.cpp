/*
 * Does the memory accounting for a 3D context: bookings per resource kind, a separate tally for
 * compressed textures, and the telemetry that reports both. reserveResource is the step that can
 * refuse; the other booking methods adjust totals unconditionally. Since the totals are unsigned,
 * each release has to match an earlier booking in kind and bytes. The compressed tally is not
 * touched by reserving or releasing, so it has to be kept in step by its own pair of calls.
 */
#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/Stage3DTelemetry.h"

namespace lumio {

namespace {

// From this LMV version ceiling on, bookings are counted but never refused.
constexpr uint32_t kUnlimitedBookingCeiling = 77;

}  // namespace

// Both limits are tested before either total changes, so a refusal leaves the booking as it was.
// Reaching the memory limit exactly is allowed: with 1000 of 1024 bytes booked, 24 more fit and 25
// do not.
bool Context3DCore::reserveResource(ResourceKind kind, uint64_t bytes) {
    Booking& booking = booking_[kindIndex(kind)];
    if (lmvVersionCeiling_ < kUnlimitedBookingCeiling) {
        if (booking.bookedCount >= booking.countLimit) return false;
        if (booking.bookedMemory + bytes > booking.memoryLimit) return false;
    }
    // Also reached when the limits are skipped, so that later releases balance and the metrics
    // stay meaningful.
    booking.bookedMemory += bytes;
    booking.bookedCount += 1;
    return true;
}

void Context3DCore::releaseResourceBooking(ResourceKind kind, uint64_t bytes) {
    Booking& booking = booking_[kindIndex(kind)];
    booking.bookedMemory -= bytes;
    booking.bookedCount -= 1;
}

void Context3DCore::changeBookedMemory(ResourceKind kind, int64_t bytes) {
    // A negative change becomes a large unsigned number, and the wrapping addition then subtracts:
    // 1024 with -256 gives 768. Neither the count nor the limit is consulted.
    booking_[kindIndex(kind)].bookedMemory += static_cast<uint64_t>(bytes);
}

// The index must be 0, 1 or 2 from compressedSubKind; its -1 has to be filtered out before the
// call, as it would index far outside the array.
void Context3DCore::bookCompressed(uint32_t subKind, uint64_t bytes) {
    compressed_[subKind].memory += bytes;
    compressed_[subKind].count += 1;
}

void Context3DCore::unbookCompressed(uint32_t subKind, uint64_t bytes) {
    compressed_[subKind].memory -= bytes;
    compressed_[subKind].count -= 1;
}

uint64_t Context3DCore::textureBytes(uint32_t width, uint32_t height, uint32_t format, bool withoutMipLevels) {
    const TextureFormatInfo& info = textureFormatInfo(format);
    // A format without a block size counts as 0 bytes, which also avoids dividing by zero below.
    if (info.blockSize == 0) return 0;
    // Partial blocks count as whole ones: with a block size of 4, a width of 5 takes (5 + 3) / 4 =
    // 2 blocks. Widening to 64 bits first keeps the sum from wrapping.
    const uint64_t blocksAcross = (uint64_t{width} + info.blockSize - 1) / info.blockSize;
    const uint64_t blocksDown = (uint64_t{height} + info.blockSize - 1) / info.blockSize;
    // For 4 x 4 blocks of 8 bytes, a 16 x 16 texture takes 4 * 4 * 8 = 128 bytes, or 192 with mip
    // levels.
    const uint64_t size = blocksAcross * blocksDown * info.bytesPerBlock;
    // The mip chain below the base level adds at most half as much again.
    return withoutMipLevels ? size : size + size / 2;
}

// Picks the slot of the compressed tally, or -1 for a resource that does not belong there. The
// slots must agree with the order in which writeResourceMetrics reads them.
int32_t Context3DCore::compressedSubKind(ResourceKind kind, uint32_t format) {
    const bool blockCompressed = format == 6 || format == 8;
    const bool srgbCompressed = format == 12 || format == 13;
    switch (kind) {
    case ResourceKind::Texture: return blockCompressed || srgbCompressed ? 0 : -1;
    case ResourceKind::CubeTexture: return blockCompressed || srgbCompressed ? 1 : -1;
    // Formats 12 and 13 are not counted as compressed for rectangle textures.
    case ResourceKind::RectangleTexture: return blockCompressed ? 2 : -1;
    default: return -1;
    }
}

double Context3DCore::totalResourceMemory() const {
    double total = 0;
    // Relies on the order of the enumeration: VideoTexture and any kind after it are left out of
    // the sum.
    for (uint32_t kind = 0; kind < kindIndex(ResourceKind::VideoTexture); ++kind)
        total += static_cast<double>(booking_[kind].bookedMemory);
    return total;
}

void Context3DCore::writeResourceMetrics() {
    if (telemetry_ == nullptr || !telemetry_->capturing3D()) return;
    const auto count = [this](ResourceKind kind) { return static_cast<double>(bookedCount(kind)); };
    const auto memory = [this](ResourceKind kind) { return static_cast<double>(bookedMemory(kind)); };
    // One change-filter slot per value, in this order.
    const struct {
        const char* metric;
        double value;
    } values[] = {
        {".3d.resource.drawCalls", static_cast<double>(drawCallCount_)},
        {".3d.resource.count.texture", count(ResourceKind::Texture)},
        {".3d.resource.mem.texture", memory(ResourceKind::Texture)},
        {".3d.resource.count.cubetexture", count(ResourceKind::CubeTexture)},
        {".3d.resource.mem.cubetexture", memory(ResourceKind::CubeTexture)},
        {".3d.resource.count.program", count(ResourceKind::Program)},
        {".3d.resource.mem.program", memory(ResourceKind::Program)},
        {".3d.resource.count.indexbuffer", count(ResourceKind::IndexBuffer)},
        {".3d.resource.mem.indexbuffer", memory(ResourceKind::IndexBuffer)},
        {".3d.resource.count.vertexbuffer", count(ResourceKind::VertexBuffer)},
        {".3d.resource.mem.vertexbuffer", memory(ResourceKind::VertexBuffer)},
        {".3d.resource.count.texture.compressed", static_cast<double>(compressed_[0].count)},
        {".3d.resource.mem.texture.compressed", static_cast<double>(compressed_[0].memory)},
        {".3d.resource.count.cubetexture.compressed", static_cast<double>(compressed_[1].count)},
        {".3d.resource.mem.cubetexture.compressed", static_cast<double>(compressed_[1].memory)},
        {".3d.resource.count.rectangletexture", count(ResourceKind::RectangleTexture)},
        {".3d.resource.mem.rectangletexture", memory(ResourceKind::RectangleTexture)},
        {".3d.resource.count.rectangletexture.compressed", static_cast<double>(compressed_[2].count)},
        {".3d.resource.mem.rectangletexture.compressed", static_cast<double>(compressed_[2].memory)},
    };
    // Numbering restarts at 0 on each call, so a metric meets the same slot every time; inserting
    // an entry shifts the slots of all that follow it.
    uint32_t slot = 0;
    for (const auto& entry : values) telemetry_->writeIfChanged(slot++, entry.metric, entry.value);
}

}  // namespace lumio
