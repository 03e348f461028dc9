/*
 * Finds the pixels behind a character record: a bitmap object's own reference is returned as it
 * stands, while a movie bitmap is decoded from its record bytes and then kept in decodedBitmap for
 * later calls.
 */
#include "player/movie/display/CharacterBitmaps.h"

#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/ImageRecordPixels.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

std::optional<ImageRecord> characterImageRecord(const CharacterRecord& record) {
    DataBlock* block = record.movie != nullptr ? record.movie->dataBlock() : nullptr;
    if (record.kind != CharacterKind::Bitmap || record.span.empty() || block == nullptr) return std::nullopt;
    // Paired with the release in the deleter below, which runs when the last copy of keepAlive
    // goes.
    block->retain();
    const std::shared_ptr<const void> keepAlive(block, [](const void* held) {
        const_cast<DataBlock*>(static_cast<const DataBlock*>(held))->release();
    });
    return ImageRecord{record.span.data, static_cast<int32_t>(record.span.length), keepAlive};
}

// The returned shared_ptr is a temporary, so the raw pointer lasts only while the record or
// another holder keeps the reference.
const BitmapRef* characterBitmap(const CharacterRecord& record) { return sharedCharacterBitmap(record).get(); }

std::shared_ptr<BitmapRef> sharedCharacterBitmap(const CharacterRecord& record) {
    if (record.kind == CharacterKind::BitmapObject) return record.bitmap;
    if (record.decodedBitmap != nullptr) return record.decodedBitmap;
    const std::optional<ImageRecord> image = characterImageRecord(record);
    // Past this point record.movie is not null, which the decode relies on.
    if (!image) return nullptr;
    // ZUD data is decoded by the 3D layer's reader, which the player installs in the movie's host.
    std::shared_ptr<NativeBitmapData> pixels =
        decodeImageRecordPixels(*image, record.movie->lmvVersion(), record.movie->host().zudDecoder());
    // A failed decode stores nothing, so the next call tries again.
    if (pixels == nullptr) return nullptr;
    record.decodedBitmap = std::make_shared<BitmapRef>(std::move(pixels), nullptr);
    return record.decodedBitmap;
}

std::shared_ptr<NativeBitmapData> characterBitmapCopy(const CharacterRecord& record) {
    const BitmapRef* shown = characterBitmap(record);
    return shown != nullptr ? shown->bitmap().clone() : nullptr;
}

}  // namespace lumio
