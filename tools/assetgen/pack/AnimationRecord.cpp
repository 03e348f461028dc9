/*
 * Lays out a packed animation as bytes: animationFile puts the name before the body made by
 * animationBody, and placeholderFrames supplies filler frame data.
 */
#include "tools/assetgen/pack/AnimationRecord.h"

#include "tools/assetgen/pack/PackBytes.h"
#include "tools/assetgen/pack/TreeRecords.h"

namespace assetgen {

std::string animationBody(const Animation& animation) {
    if (animation.frames.size() > kMostTreeFrames) throw std::invalid_argument("has more than the 16383 frames a record indexes");
    PackBytes body;
    body.u8(animation.rate);
    // 16383 frames give 65532, which still fits the uint16; one frame more would wrap to 0, hence
    // the check above.
    body.u16le(static_cast<uint32_t>(animation.frames.size() * 4));
    uint32_t offset = 0;
    for (const std::string& frame : animation.frames) {
        body.u32le(offset);
        offset += static_cast<uint32_t>(frame.size());
    }
    // Frames of 3 and 5 bytes give the offsets 0 and 3, then 8 here, which is also where the last
    // frame ends.
    body.u32le(offset);
    for (const std::string& frame : animation.frames) body.append(frame);
    return body.take();
}

std::string animationFile(const Animation& animation) {
    PackBytes file;
    file.append(text8(animation.name));
    file.append(animationBody(animation));
    return file.take();
}

std::vector<std::string> placeholderFrames(uint32_t count, uint32_t bytes) {
    std::vector<std::string> frames(count);
    for (uint32_t k = 0; k < count; ++k) {
        for (uint32_t i = 0; i < bytes; ++i) frames[k].push_back(static_cast<char>((31 * k + i) & 0xFF));
    }
    return frames;
}

}  // namespace assetgen
