#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumio::fonts::testing {

// Big-endian bytes for table fixtures built in code.
class Bytes {
public:
    Bytes& u8(uint32_t v) {
        data_.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& s16(int32_t v) { return u16(static_cast<uint16_t>(v)); }
    Bytes& u24(uint32_t v) { return u8(v >> 16).u16(v); }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    Bytes& tag(const char* t) { return u8(t[0]).u8(t[1]).u8(t[2]).u8(t[3]); }
    Bytes& zeros(size_t n) {
        data_.insert(data_.end(), n, 0);
        return *this;
    }
    Bytes& append(const std::vector<uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Writes a u16 over the bytes at offset.
    Bytes& patch16(size_t offset, uint32_t v) {
        data_[offset] = static_cast<uint8_t>(v >> 8);
        data_[offset + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    [[nodiscard]] size_t size() const { return data_.size(); }
    [[nodiscard]] const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// A single-font file from its tables, in tag order, each at a 4-byte aligned offset.
inline std::vector<uint8_t> sfnt(const std::map<std::string, std::vector<uint8_t>>& tables,
                                 uint32_t version = 0x00010000) {
    Bytes file;
    file.u32(version).u16(static_cast<uint32_t>(tables.size())).u16(0).u16(0).u16(0);
    uint32_t offset = 12 + 16 * static_cast<uint32_t>(tables.size());
    for (const auto& [tag, bytes] : tables) {
        file.tag(tag.c_str()).u32(0).u32(offset).u32(static_cast<uint32_t>(bytes.size()));
        offset += (static_cast<uint32_t>(bytes.size()) + 3) & ~3u;
    }
    for (const auto& [tag, bytes] : tables) file.append(bytes).zeros((4 - bytes.size() % 4) % 4);
    return file.data();
}

// A font header of version 1 with the given units per em and mac style.
inline std::vector<uint8_t> headTable(uint32_t unitsPerEm, uint32_t macStyle = 0) {
    Bytes head;
    head.u16(1).u16(0).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0).u16(unitsPerEm).zeros(16);
    head.s16(-10).s16(-20).s16(900).s16(800).u16(macStyle).u16(8).s16(2).s16(0).s16(0);
    return head.data();
}

// A character map with one Windows Unicode format 4 subtable mapping [first, last] from glyph 1.
inline std::vector<uint8_t> cmapTable(uint32_t first, uint32_t last, uint32_t platform = 3, uint32_t encoding = 1) {
    Bytes cmap;
    cmap.u16(0).u16(1).u16(platform).u16(encoding).u32(12);
    // Two segments: [first, last] by delta, then the 0xFFFF end segment.
    cmap.u16(4).u16(16 + 2 * 8).u16(0).u16(4).u16(4).u16(1).u16(0);
    cmap.u16(last).u16(0xFFFF).u16(0).u16(first).u16(0xFFFF);
    cmap.s16(static_cast<int32_t>(1 - first)).s16(1).u16(0).u16(0);
    return cmap.data();
}

}  // namespace lumio::fonts::testing
