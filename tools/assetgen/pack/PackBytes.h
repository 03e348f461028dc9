#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace assetgen {

// A file's bytes as they are built, with the integer forms the packs use: little-endian in the image
// collections, animations and expansion packs, big-endian (the script byte array's default) in the
// sound collections and the menu pack.
class PackBytes {
public:
    void u8(uint32_t value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    void u16le(uint32_t value) { u8(value); u8(value >> 8); }
    void u32le(uint32_t value) { u16le(value); u16le(value >> 16); }
    void u16be(uint32_t value) { u8(value >> 8); u8(value); }
    void u32be(uint32_t value) { u16be(value >> 16); u16be(value); }
    void append(std::string_view bytes) { bytes_.append(bytes); }
    // A name of at most 65,535 bytes after its uint16 length.
    void name16le(std::string_view name) { u16le(nameLength(name)); append(name); }
    void name16be(std::string_view name) { u16be(nameLength(name)); append(name); }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] const std::string& bytes() const { return bytes_; }
    [[nodiscard]] std::string take() { return std::move(bytes_); }

private:
    static uint32_t nameLength(std::string_view name) {
        if (name.size() > 0xFFFF) throw std::runtime_error("a name holds at most 65535 bytes");
        return static_cast<uint32_t>(name.size());
    }
    std::string bytes_;
};

}  // namespace assetgen
