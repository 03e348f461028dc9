/*
 * Recognises PNG and JPEG data by its first bytes and decodes it to packed 8-bit RGBA rows. PNG
 * goes through libpng's simplified interface in one pass. JPEG is decoded in two calls of one
 * function, the first for the size and the second for the pixels, so that the buffer is allocated
 * outside the region that a libjpeg error can jump out of. Both paths turn the library's message
 * into a ComposeError with the caller's name.
 */
#include "tools/lmvc/compose/ImageFiles.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

Pixels decodePng(std::span<const std::uint8_t> file, const std::string& name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    throw ComposeError(name, std::string("not a readable PNG: ") + image.message);
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the byte count from the format as well as
  // the size. libpng converts other colour types to it.
  image.format = PNG_FORMAT_RGBA;
  Pixels pixels{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  // A row stride of 0 means tightly packed rows, width * 4 bytes each, which is the layout the
  // buffer was sized for.
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw ComposeError(name, "the PNG does not decode: " + message);
  }
  return pixels;
}

// libjpeg reports errors through a callback that must not return: it jumps back to the decode.
// Only plain C data lives in the frames it skips.
struct JpegErrors {
  // Must stay the first member: jpegFailed gets a pointer to the manager and casts it to the whole
  // struct.
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void jpegFailed(j_common_ptr info) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

// Decodes into `rgba` (already sized by the header pass); false with the message on failure.
bool decodeJpegInto(std::span<const std::uint8_t> file, Pixels& pixels, JpegErrors& errors, bool headerOnly) {
  jpeg_decompress_struct info;
  // The error manager and the jump target have to be in place before the decompressor is created,
  // since creating it can already report an error.
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegFailed;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // jpeg_read_header chooses a default output colour space, so this has to come after it and
  // before the start call.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  // libjpeg fills in the output size during jpeg_start_decompress, so even the header pass has to
  // start decompressing.
  pixels.width = info.output_width;
  pixels.height = info.output_height;
  if (!headerOnly) {
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
    // row's address.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.rgba.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
      jpeg_read_scanlines(&info, &row, 1);
    }
    // Finishing before the last row has been read is an error in libjpeg, so the header pass goes
    // straight to destroy.
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

Pixels decodeJpeg(std::span<const std::uint8_t> file, const std::string& name) {
  Pixels pixels;
  JpegErrors errors{};
  if (!decodeJpegInto(file, pixels, errors, true)) throw ComposeError(name, std::string("not a readable JPEG: ") + errors.message);
  // The first factor is widened so that the product is not computed in 32 bits.
  pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
  if (!decodeJpegInto(file, pixels, errors, false)) throw ComposeError(name, std::string("the JPEG does not decode: ") + errors.message);
  return pixels;
}

}  // namespace

ImageKind imageKindOf(std::span<const std::uint8_t> file) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The size tests come first, so a short or empty file is Unknown and is not read past its end.
  if (file.size() >= 8 && std::equal(std::begin(kPng), std::end(kPng), file.begin())) return ImageKind::Png;
  if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

Pixels decodeImage(std::span<const std::uint8_t> file, const std::string& name) {
  switch (imageKindOf(file)) {
    case ImageKind::Png:
      return decodePng(file, name);
    case ImageKind::Jpeg:
      return decodeJpeg(file, name);
    case ImageKind::Unknown:
      break;
  }
  throw ComposeError(name, "neither a PNG nor a JPEG file");
}

}  // namespace lmvc
