#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class ImageFileDecoder;
class NativeBitmapData;
struct ImageRecord;

// The pixels of an image record (a movie's bitmap tag, header included), decoded now under the size
// limits and gamma handling of the content version (ZUD data through zudDecoder, none without one), as
// a bitmap that shares the decoded image; null when the record does not decode or the image passes the
// limits.
[[nodiscard]] std::shared_ptr<NativeBitmapData> decodeImageRecordPixels(const ImageRecord& record, int32_t contentVersion,
                                                                        const ImageFileDecoder* zudDecoder);

// The size of an image file that decoder reads (a ZUD file's preview), under the same limits; false
// when its header does not read or the size passes them.
[[nodiscard]] bool readImageFileSize(const ImageFileDecoder& decoder, const uint8_t* data, int32_t length,
                                     int32_t contentVersion, int32_t& width, int32_t& height);

}  // namespace lumio
