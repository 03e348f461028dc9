/*
 * Converts frame sizes, frame rates, versions, colours and coordinates into the integers that
 * header fields hold. Text is parsed in full first, so trailing characters are an error, and the
 * number is range-checked before it is narrowed. The text parsers for size and rate end in the
 * numeric functions, which therefore hold the only range checks for those values. Failures throw a
 * ComposeError that quotes the value.
 */
#include "tools/lmvc/compose/HeaderValues.h"

#include <cmath>
#include <charconv>
#include <stdexcept>
#include <string>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// Largest stage side in pixels whose twips still fit the 31-bit fields of a rectangle.
constexpr std::int64_t kMaxStagePixels = ((std::int64_t{1} << 30) - 1) / kTwipsPerPixel;

// std::from_chars skips no blanks and takes no plus sign, and the end check refuses leftovers such
// as "550px". A minus sign does parse, so negative sizes are left to frameOfSize.
std::int64_t parseCount(std::string_view text, std::string_view what) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw ComposeError("bad " + std::string(what) + " \"" + std::string(text) + "\"");
  }
  return value;
}

}  // namespace

// The limit is checked before multiplying, so the casts cannot lose bits. 550x400 pixels gives
// 0..11000 by 0..8000 twips.
Rect frameOfSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > kMaxStagePixels || height > kMaxStagePixels) {
    throw ComposeError("frame size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 0.." +
                       std::to_string(kMaxStagePixels) + " pixels");
  }
  return {0, static_cast<std::int32_t>(width * kTwipsPerPixel), 0, static_cast<std::int32_t>(height * kTwipsPerPixel)};
}

Rect parseFrameSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) throw ComposeError("bad frame size \"" + std::string(text) + "\" (WxH)");
  // Only the first 'x' splits the text; in "550x400x2" the height text is "400x2", which
  // parseCount refuses.
  return frameOfSize(parseCount(text.substr(0, x), "frame width"), parseCount(text.substr(x + 1), "frame height"));
}

std::uint16_t frameRateField(double framesPerSecond) {
  const double field = std::round(framesPerSecond * 256);
  // Tested after rounding and written as a negated range so that NaN fails too. 24 gives 6144,
  // 29.97 gives 7672, and 0.001 rounds to 0 and is refused.
  if (!(field >= 1 && field <= 0xFFFF)) {
    throw ComposeError("frame rate " + std::to_string(framesPerSecond) + " is outside 1/256..255.99");
  }
  return static_cast<std::uint16_t>(field);
}

std::uint8_t parseVersionOption(std::string_view text) {
  const std::string value(text);
  std::size_t used = 0;
  int version = 0;
  try {
    version = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // A failed conversion leaves `used` at 0, which differs from the size of a non-empty text. An
  // empty text matches it, but then the version is still 0 and fails the range test.
  if (used != value.size() || version < 1 || version > 255) throw ComposeError("bad --version \"" + value + "\" (1..255)");
  return static_cast<std::uint8_t>(version);
}

std::uint16_t parseFrameRateOption(std::string_view text) {
  const std::string value(text);
  std::size_t used = 0;
  double fps = 0;
  try {
    fps = std::stod(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // An empty text passes this test with a rate of 0, which frameRateField then refuses.
  if (used != value.size()) throw ComposeError("bad --fps \"" + value + "\"");
  return frameRateField(fps);
}

std::uint32_t parseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if ((text.size() != 6 && text.size() != 8) || error != std::errc() || end != text.data() + text.size()) {
    throw ComposeError("bad colour \"" + std::string(text) + "\" (RRGGBB or RRGGBBAA)");
  }
  // With eight digits the alpha is the low byte and moves to the top: 3366CC80 becomes 0x803366CC.
  // Six digits, 3366CC, become 0xFF3366CC.
  return text.size() == 6 ? 0xFF000000u | value : (value >> 8) | (value << 24);
}

std::int32_t pixelsToTwips(double pixels) {
  const double twips = std::round(pixels * kTwipsPerPixel);
  // Checked while still a double, because converting an out-of-range double to an integer is
  // undefined. NaN fails as well.
  if (!(twips >= -2147483648.0 && twips <= 2147483647.0)) {
    throw ComposeError("coordinate " + std::to_string(pixels) + " px does not fit a 32-bit twips field");
  }
  return static_cast<std::int32_t>(twips);
}

}  // namespace lmvc
