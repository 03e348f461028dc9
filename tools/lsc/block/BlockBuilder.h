#pragma once

// Crafts block bytes by hand, for tests that feed the VM malformed or unusual blocks:
// every encoding of the format, raw bytes, and lengths patched in once the bytes they
// measure are written. Nothing is checked; any byte sequence can be made.
//
//   BlockBuilder b;
//   b.version(46, 16).u30(1).u30(1).u30(1);     // empty int, uint, double pools
//   auto length = b.beginLength();               // a u30 length inserted later
//   b.u8(0x47);
//   b.endLength(length);                         // inserts 1 before the 0x47

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace lsc::block {

class BlockBuilder {
 public:
  class LengthMark {
   private:
    friend class BlockBuilder;
    explicit LengthMark(std::size_t at) : at_(at) {}
    std::size_t at_;
  };

  BlockBuilder& version(std::uint16_t major, std::uint16_t minor);
  BlockBuilder& u8(std::uint8_t value);
  BlockBuilder& u16(std::uint16_t value);
  // Any 32-bit value in the variable-length form, including ones a u30 field refuses.
  BlockBuilder& u30(std::uint32_t value);
  BlockBuilder& s32(std::int32_t value) { return u30(static_cast<std::uint32_t>(value)); }
  // The low 24 bits of value.
  BlockBuilder& s24(std::int32_t value);
  BlockBuilder& d64(double value);
  // A u30 byte length and the bytes.
  BlockBuilder& string(std::string_view text);
  BlockBuilder& bytes(std::initializer_list<std::uint8_t> bytes);
  BlockBuilder& bytes(const std::vector<std::uint8_t>& bytes);

  // Marks where a u30 length goes; endLength inserts the number of bytes written since.
  [[nodiscard]] LengthMark beginLength() const { return LengthMark(bytes_.size()); }
  BlockBuilder& endLength(LengthMark mark);

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] const std::vector<std::uint8_t>& build() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace lsc::block
