/*
 * Builds the record stream by appending to one buffer, so records stand in the order of the add
 * calls; finish pads and optionally compresses a copy.
 */
#include "tools/assetgen/pack/ImageCollection.h"

#include <stdexcept>

#include "tools/assetgen/pack/Deflate.h"
#include "tools/assetgen/pack/TreeRecords.h"

namespace assetgen {

void ImageCollection::addHead(uint32_t tag, std::string_view name) {
    if (name.size() > 255) throw std::runtime_error("a record name holds at most 255 bytes");
    stream_.u8(tag);
    stream_.u8(static_cast<uint32_t>(name.size()));
    stream_.append(name);
}

void ImageCollection::addFile(uint32_t tag, std::string_view name, std::string_view bytes) {
    addHead(tag, name);
    stream_.u32le(static_cast<uint32_t>(bytes.size()));
    stream_.append(bytes);
}

void ImageCollection::addAnimation(const Animation& animation) {
    // No total length follows the name, because the body carries the lengths of its own index and
    // data.
    stream_.u8(3);
    stream_.append(text8(animation.name));
    stream_.append(animationBody(animation));
}

std::string ImageCollection::finish(std::string_view padName, bool compress) const {
    ImageCollection padded = *this;
    // A text record costs its tag, its name's length byte and name, and its int32 length.
    const std::size_t overhead = 2 + padName.size() + 4;
    if (padded.size() < kLeastStream) {
        // A 1000-byte stream padded under an 8-character name is 24 short; the overhead is 14, so
        // 10 zero bytes bring it to 1024. A gap smaller than the overhead gets an empty text and
        // ends slightly above the minimum.
        const std::size_t missing = kLeastStream - padded.size();
        padded.addText(padName, std::string(missing > overhead ? missing - overhead : 0, '\0'));
    }
    return compress ? deflateRaw(padded.stream_.bytes()) : padded.stream_.bytes();
}

}  // namespace assetgen
