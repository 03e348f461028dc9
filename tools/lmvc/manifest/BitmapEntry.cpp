// The bitmap entry: a PNG or JPEG file as a bitmap character, whole in an image-data tag
// (DefineBitsJPEG2, DefineBitsJPEG3 and DefineBitsJPEG4 with an optional alpha plane) or decoded
// into the lossless tags (32-bit pixels; DefineBitsLossless2 with premultiplied colours when the
// image has transparency).

#include <algorithm>
#include <cmath>

#include "tools/lmvc/compose/ImageFiles.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

// The lossless tags' 32-bit pixel format.
constexpr std::uint32_t kLossless32Bit = 5;

std::vector<std::uint8_t> alphaPlane(const JsonValue& value, EntryContext& context, const Pixels& image) {
  const JsonValue alpha = value["alpha"];
  const Pixels mask = decodeImage(context.readFile(alpha), context.pathOf(alpha).string());
  if (mask.width != image.width || mask.height != image.height) {
    alpha.fail("the alpha image is " + std::to_string(mask.width) + "x" + std::to_string(mask.height) +
               ", the image " + std::to_string(image.width) + "x" + std::to_string(image.height));
  }
  // The mask's alpha where it has transparency, else its grey level (its red channel).
  bool transparent = false;
  for (std::size_t i = 3; i < mask.rgba.size(); i += 4) transparent |= mask.rgba[i] != 0xFF;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(mask.width) * mask.height);
  for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = mask.rgba[4 * i + (transparent ? 3 : 0)];
  return zlibCompress(plane);
}

void writeLossless(const Pixels& image, const JsonValue& value, MovieWriter& body, bool& withAlpha) {
  if (image.width > 0xFFFF || image.height > 0xFFFF) value.fail("a lossless bitmap is at most 65535 pixels a side");
  withAlpha = false;
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) withAlpha |= image.rgba[i] != 0xFF;
  body.u8(kLossless32Bit);
  body.u16(image.width);
  body.u16(image.height);
  // Rows of alpha, red, green, blue; with transparency the colours are premultiplied by alpha.
  std::vector<std::uint8_t> rows(image.rgba.size());
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const std::uint32_t alpha = image.rgba[i + 3];
    const auto channel = [&](std::size_t c) {
      return withAlpha ? static_cast<std::uint8_t>((image.rgba[i + c] * alpha + 127) / 255) : image.rgba[i + c];
    };
    rows[i] = withAlpha ? static_cast<std::uint8_t>(alpha) : 0xFF;
    rows[i + 1] = channel(0);
    rows[i + 2] = channel(1);
    rows[i + 3] = channel(2);
  }
  body.bytes(zlibCompress(rows));
}

}  // namespace

void writeBitmap(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "file", "form", "alpha", "deblock"});
  MovieWriter body;
  body.u16(context.defineId(value));
  const JsonValue file = value["file"];
  const std::vector<std::uint8_t> bytes = context.readFile(file);
  const std::string name = context.pathOf(file).string();
  const Pixels image = decodeImage(bytes, name);  // every form checks that the file decodes
  const std::string form = value.stringOr("form", "lossless");
  if (value.has("alpha") && form != "jpeg3" && form != "jpeg4") value["alpha"].fail("only the jpeg3 and jpeg4 forms carry an alpha plane");
  if (value.has("deblock") && form != "jpeg4") value["deblock"].fail("only the jpeg4 form has a deblocking value");
  TagCode code = TagCode::DefineBitsJPEG2;
  if (form == "lossless") {
    bool withAlpha = false;
    writeLossless(image, value, body, withAlpha);
    code = withAlpha ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless;
  } else if (form == "image") {
    body.bytes(bytes);
  } else if (form == "jpeg3" || form == "jpeg4") {
    const bool four = form == "jpeg4";
    // The alpha offset counts the bytes from after itself to the alpha plane: for the fourth
    // form the deblocking field too.
    body.u32(bytes.size() + (four ? 2 : 0));
    if (four) {
      const double deblock = value.has("deblock") ? value["deblock"].number() : 0;
      if (!(deblock >= 0 && deblock < 256)) value["deblock"].fail("a deblocking value lies in 0..255");
      body.u16(static_cast<std::uint32_t>(std::lround(deblock * 256)));
    }
    body.bytes(bytes);
    if (value.has("alpha")) body.bytes(alphaPlane(value, context, image));
    code = four ? TagCode::DefineBitsJPEG4 : TagCode::DefineBitsJPEG3;
  } else {
    value["form"].fail("expected \"lossless\", \"image\", \"jpeg3\" or \"jpeg4\"");
  }
  out.push_back({static_cast<std::uint16_t>(code), body.take(), false});
}

}  // namespace lmvc
