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
// limits. A record with the same bytes that a live bitmap decodes on a worker is not decoded again: its
// decode is waited for and shared.
[[nodiscard]] std::shared_ptr<NativeBitmapData> decodeImageRecordPixels(const ImageRecord& record, int32_t contentVersion,
                                                                        const ImageFileDecoder* zudDecoder);

// The same bitmap with the pixel decode on a worker thread: the header is read now (null when it does
// not read or passes the limits), the pixels are decoded from then on and taken, waiting for the worker,
// when they are first needed; a record whose pixels do not decode leaves the bitmap without pixels then.
[[nodiscard]] std::shared_ptr<NativeBitmapData> decodeImageRecordInBackground(const ImageRecord& record,
                                                                              int32_t contentVersion,
                                                                              const ImageFileDecoder* zudDecoder);

// The size of an image file that decoder reads (a ZUD file's preview), under the same limits; false
// when its header does not read or the size passes them.
[[nodiscard]] bool readImageFileSize(const ImageFileDecoder& decoder, const uint8_t* data, int32_t length,
                                     int32_t contentVersion, int32_t& width, int32_t& height);

}  // namespace lumio
