#pragma once
#include <string>
#include <string_view>

#include "tools/assetgen/pack/PackBytes.h"

namespace assetgen {

// An expansion pack: entries back to back, each the name as a little-endian uint16 length and UTF-8
// bytes, the little-endian uint32 length of the file and the file's bytes unchanged.
class ExpansionPack {
public:
    void addFile(std::string_view name, std::string_view bytes) {
        stream_.name16le(name);
        stream_.u32le(static_cast<uint32_t>(bytes.size()));
        stream_.append(bytes);
    }
    [[nodiscard]] const std::string& bytes() const { return stream_.bytes(); }

private:
    PackBytes stream_;
};

}  // namespace assetgen
