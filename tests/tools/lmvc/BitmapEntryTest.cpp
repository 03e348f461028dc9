// Bitmap entries from images made by ImageMagick: the generated image movie of a 1x1 PNG byte for
// byte, lossless pixels that decode to the source pixels (premultiplied when transparent), and
// image-data tags that carry the file and its alpha plane.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <sstream>

#include "tests/tools/lmvc/ComposeFailure.h"
#include "tests/tools/lmvc/LmvcCommand.h"
#include "tools/lmvc/dump/MovieReader.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
// Writes the low byte first, so 0x0102 becomes 02 01 00 00, the order the movie's length fields
// use.
void appendU32(Bytes& out, std::uint32_t v) { append(out, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}); }

// Overwrites movie.json on each call, so one test can compose several manifests in turn. A
// ComposeError is not caught here and fails the calling test.
Bytes composeBytes(const std::filesystem::path& folder, const std::string& manifest) {
  writeText(folder / "movie.json", manifest);
  return serialize(composeManifestMovie({folder / "movie.json", {}, false}).movie);
}

// The first tag's body after the 21-byte header of a 550x400 movie, with its code.
std::pair<std::uint16_t, Bytes> firstTag(const Bytes& movie) {
  // The 21 bytes are 8 for signature, version and length, 9 for the stage rectangle, and 2 each
  // for frame rate and frame count. Callers must therefore keep the default stage size and set
  // "attributes" to false, or the first tag would not be the bitmap.
  MovieReader in(movie, 21, movie.size());
  const std::uint16_t word = in.u16();
  // The low six bits hold the length and the upper ten the code: 0x154D is code 85 with 13 bytes.
  // A length of 0x3F means that the real one follows in 32 bits.
  std::uint32_t length = word & 0x3F;
  if (length == 0x3F) length = in.u32();
  const auto body = in.bytes(length);
  // Copies the body into its own vector, so the result does not depend on the movie's storage.
  return {static_cast<std::uint16_t>(word >> 6), Bytes(body.begin(), body.end())};
}

// Checks the size in both directions: uncompress takes the capacity in produced and fails if the
// data needs more, then stores the count written there, which exposes a stream that is too short.
Bytes inflateAll(std::span<const std::uint8_t> data, std::size_t size) {
  Bytes out(size);
  uLongf produced = static_cast<uLongf>(size);
  EXPECT_EQ(uncompress(out.data(), &produced, data.data(), static_cast<uLong>(data.size())), Z_OK);
  EXPECT_EQ(produced, size);
  return out;
}

// libpng's own reading of a PNG file as RGBA.
Bytes pngPixels(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Set between the two read calls, so libpng converts whatever the file holds: grey is repeated
  // in red, green and blue, and a missing alpha becomes 255. PNG_IMAGE_SIZE depends on this
  // format, so the buffer is sized after it.
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  width = image.width;
  height = image.height;
  return pixels;
}

class BitmapEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The images differ on purpose: half.png mixes one opaque pixel with translucent ones,
    // solid.png has no transparency, and mask.png has the 4x4 size of photo.jpg while one.png does
    // not.
    const CommandResult made = runIn(folder_,
        "convert -size 1x1 xc:'#336699' one.png && "
        "convert -size 3x2 xc:'rgba(200,100,50,0.5)' -fill '#00ff00' -draw 'point 0,0' half.png && "
        "convert -size 3x2 xc:'#123456' solid.png && "
        "convert -size 4x4 gradient:red-blue photo.jpg && convert -size 4x4 gradient:white-black mask.png");
    ASSERT_EQ(made.status, 0) << made.err;
  }
  ScratchFolder folder_{"bitmaps"};
};

TEST_F(BitmapEntry, TheImageMovieOfAOnePixelPng) {
  const Bytes png = readBytes(folder_ / "one.png");
  // Automatic attributes and the End tag are switched off, so the movie holds just the listed tags
  // and the frame's ShowFrame.
  const Bytes movie = composeBytes(folder_, R"({"version": 10, "size": [1, 1], "fps": 12, "attributes": false,
      "end": false, "frames": [[
        {"raw": {"code": "FileAttributes", "hex": "08000000", "long": true}},
        {"bitmap": {"id": 1, "file": "one.png", "form": "jpeg4"}},
        {"placeBitmap": {"id": 1, "depth": 1, "bounds": [0, 1, 0, 1]}}]]})");
  // A pixel is 20 units. Five bits give the field width and four 15-bit fields follow, 65 bits in
  // all, padded to 9 bytes.
  const std::initializer_list<std::uint8_t> rect = {0x78, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x0A, 0x00};  // {0,20,0,20}, 15 bits
  Bytes expected = {'F', 'W', 'S', 0x0A};
  // The length comes from the composed movie itself, so this field proves that the header states
  // the real size; the final comparison covers the rest.
  appendU32(expected, static_cast<std::uint32_t>(movie.size()));
  append(expected, rect);
  append(expected, {0x00, 0x0C, 0x01, 0x00});              // 12 frames a second, one frame
  append(expected, {0x7F, 0x11, 4, 0, 0, 0, 8, 0, 0, 0});  // FileAttributes, long header, script version 3
  append(expected, {0xBF, 0x16});                          // DefineBitsJPEG4 (90), long header
  // Id, alpha offset, deblocking field and file. Nothing follows the PNG, so the alpha offset
  // below points at the end of the tag.
  appendU32(expected, static_cast<std::uint32_t>(2 + 4 + 2 + png.size()));
  append(expected, {0x01, 0x00});                          // id 1
  appendU32(expected, static_cast<std::uint32_t>(png.size() + 2));  // alpha offset: the PNG and the deblocking field
  append(expected, {0x00, 0x00});                          // deblocking 0
  expected.insert(expected.end(), png.begin(), png.end());
  append(expected, {0x4D, 0x15, 0x01, 0x00, 0x01, 0x00});  // tag 85, 13 bytes: id 1, depth 1
  append(expected, rect);
  append(expected, {0x40, 0x00});                          // ShowFrame; no End
  EXPECT_EQ(movie, expected);
}

TEST_F(BitmapEntry, LosslessPixelsDecodeToTheSource) {
  struct Case {
    const char* file;
    std::uint16_t code;  // 20 opaque, 36 with transparency (premultiplied)
  };
  // The manifest names no form, so the tag code has to follow from the image's own transparency.
  for (const Case c : {Case{"solid.png", 20}, Case{"half.png", 36}}) {
    const Bytes movie = composeBytes(folder_, std::string(R"({"attributes": false, "frames": [[{"bitmap": {"id": 3, "file": ")") +
                                                  c.file + R"("}}]]})");
    const auto [code, body] = firstTag(movie);
    ASSERT_EQ(code, c.code) << c.file;
    std::uint32_t width = 0, height = 0;
    const Bytes source = pngPixels(folder_ / c.file, width, height);
    MovieReader in(body, 0, body.size());
    EXPECT_EQ(in.u16(), 3);
    EXPECT_EQ(in.u8(), 5);  // 32-bit pixels
    EXPECT_EQ(in.u16(), width);
    EXPECT_EQ(in.u16(), height);
    // Rows are packed without padding, four bytes a pixel with alpha first, while libpng gives
    // alpha last. Hence rows[i] is compared with source[i + 3] and the colours are shifted by one.
    const Bytes rows = inflateAll(in.rest(), std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < source.size(); i += 4) {
      const int alpha = source[i + 3];
      const int expectedAlpha = c.code == 36 ? alpha : 0xFF;
      EXPECT_EQ(rows[i], expectedAlpha) << c.file << " pixel " << i / 4;
      for (int k = 0; k < 3; ++k) {
        // Adding 127 rounds the division to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At
        // alpha 255 the colour stays unchanged, as for the opaque pixel of half.png.
        const int colour = c.code == 36 ? (source[i + k] * alpha + 127) / 255 : source[i + k];
        EXPECT_EQ(rows[i + 1 + k], colour) << c.file << " pixel " << i / 4 << " channel " << k;
      }
    }
  }
}

TEST_F(BitmapEntry, ImageDataTagsCarryTheFileAndItsAlphaPlane) {
  const Bytes jpeg = readBytes(folder_ / "photo.jpg");
  std::uint32_t width = 0, height = 0;
  const Bytes mask = pngPixels(folder_ / "mask.png", width, height);
  struct Case {
    const char* form;
    std::uint16_t code;
    bool deblock;
  };
  for (const Case c : {Case{"jpeg3", 35, false}, Case{"jpeg4", 90, true}}) {
    const Bytes movie = composeBytes(folder_, std::string(R"({"attributes": false, "frames": [[{"bitmap": {"id": 2, "file": "photo.jpg", "alpha": "mask.png", "form": ")") +
                                                  c.form + R"("}}]]})");
    const auto [code, body] = firstTag(movie);
    ASSERT_EQ(code, c.code);
    MovieReader in(body, 0, body.size());
    EXPECT_EQ(in.u16(), 2);
    // The offset counts from just after itself, so the two deblocking bytes of jpeg4 are part of
    // it.
    EXPECT_EQ(in.u32(), jpeg.size() + (c.deblock ? 2 : 0));
    if (c.deblock) {
      EXPECT_EQ(in.u16(), 0);
    }
    const auto image = in.bytes(jpeg.size());
    EXPECT_EQ(Bytes(image.begin(), image.end()), jpeg);
    // The alpha plane has one byte a pixel, and inflateAll fails if it does not fill the image
    // exactly.
    const Bytes plane = inflateAll(in.rest(), std::size_t{width} * height);
    for (std::size_t i = 0; i < plane.size(); ++i) EXPECT_EQ(plane[i], mask[4 * i]) << i;  // the mask's grey level
  }
  const Bytes whole = composeBytes(folder_, R"({"attributes": false, "frames": [[{"bitmap": {"id": 2, "file": "photo.jpg", "form": "image"}}]]})");
  const auto [code, body] = firstTag(whole);
  EXPECT_EQ(code, 21);
  // Skips the two-byte id; the file fills the rest of the body, with no offset or alpha plane.
  EXPECT_EQ(Bytes(body.begin() + 2, body.end()), jpeg);
}

TEST_F(BitmapEntry, BadImagesNameTheFile) {
  // Starts with a full PNG signature but has no valid chunks, so recognising the type is not
  // enough to accept it. text.txt lacks even the signature.
  writeText(folder_ / "fake.png", "\x89PNG\r\n\x1a\nnot really");
  writeText(folder_ / "text.txt", "hello");
  const char* const manifests[] = {
      R"({"frames": [[{"bitmap": {"id": 1, "file": "fake.png"}}]]})",
      R"({"frames": [[{"bitmap": {"id": 1, "file": "text.txt"}}]]})",
      R"({"frames": [[{"bitmap": {"id": 1, "file": "photo.jpg", "form": "jpeg3", "alpha": "one.png"}}]]})",
  };
  for (const char* manifest : manifests) {
    // Returns an empty text if the manifest composes, which then fails the check below as well.
    const std::string text = composeFailure(folder_, manifest);
    EXPECT_TRUE(text.find("fake.png") != std::string::npos || text.find("text.txt") != std::string::npos ||
                text.find("frames[0][0].bitmap.alpha: the alpha image is 1x1") != std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace lmvc::testing
