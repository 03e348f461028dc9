/*
 * Turns the text of an API number into a zero-based version index, encodes an index as a
 * three-byte UTF-8 marker, and decodes and removes such a marker from the end of a URI.
 */
#include "tools/lsc/compiler/ApiVersionMarker.h"

#include <charconv>
#include <cstdint>

namespace lsc::compiler {

namespace {

constexpr std::uint32_t kFirstMarker = 0xE294;
constexpr int kIndexCount = kLastApiNumber - kFirstApiNumber + 1;

}  // namespace

std::optional<int> apiVersionIndex(std::string_view number) {
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole text has to be one number: empty text, "680x" and a value too large for int all give
  // nothing.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  if (value < kFirstApiNumber || value > kLastApiNumber) return std::nullopt;
  return value - kFirstApiNumber;
}

std::string versionMarker(int index) {
  const auto unit = kFirstMarker + static_cast<std::uint32_t>(index);
  std::string text;
  // Index 20 gives unit 0xE2A8, written as the bytes EE 8A A8.
  text += static_cast<char>(0xE0 | (unit >> 12));
  text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (unit & 0x3F));
  return text;
}

int stripVersionMarker(std::string& uri) {
  if (uri.size() < 3) return -1;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(uri[i])); };
  const std::size_t at = uri.size() - 3;
  if ((byte(at) & 0xF0) != 0xE0 || (byte(at + 1) & 0xC0) != 0x80 || (byte(at + 2) & 0xC0) != 0x80) return -1;
  const std::uint32_t unit = ((byte(at) & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
  // A URI may end in some other three-byte character; that gives -1 and leaves `uri` as it was.
  if (unit < kFirstMarker || unit >= kFirstMarker + kIndexCount) return -1;
  uri.resize(at);
  return static_cast<int>(unit - kFirstMarker);
}

}  // namespace lsc::compiler
