#pragma once
#include <string>
#include <string_view>

#include "tools/assetgen/pack/PackBytes.h"

namespace assetgen {

// A sound collection: records back to back, each the tag 3, the name as a big-endian uint16 length
// and UTF-8 bytes, the big-endian int32 length of the MP3 data and the data unchanged.
class SoundCollection {
public:
    void addSound(std::string_view name, std::string_view mp3) {
        stream_.u8(3);
        stream_.name16be(name);
        stream_.u32be(static_cast<uint32_t>(mp3.size()));
        stream_.append(mp3);
    }
    [[nodiscard]] const std::string& bytes() const { return stream_.bytes(); }

private:
    PackBytes stream_;
};

}  // namespace assetgen
