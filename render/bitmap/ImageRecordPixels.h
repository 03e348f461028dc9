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

}  // namespace lumio
