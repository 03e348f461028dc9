#pragma once

#include <memory>

namespace lumio {

class NativeBitmapData;
struct ImageRecord;

// The bitmaps whose image records decode on a worker (the "onLoad" decoding policy), known for as long
// as they live: a later decode of an image record with the same bytes takes the image they decode
// instead of decoding it a second time.
namespace background_image_decodes {

// Notes a bitmap decoding record on a worker.
void add(const ImageRecord& record, const std::shared_ptr<NativeBitmapData>& bitmap);
// A live bitmap decoding a record with the same bytes, or null.
[[nodiscard]] std::shared_ptr<NativeBitmapData> find(const ImageRecord& record);

}  // namespace background_image_decodes

}  // namespace lumio
