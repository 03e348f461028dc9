#pragma once

#include "render/bitmap/BitmapCache.h"

namespace lumio {

class ImageDecodeHost;
class ImageMovie;
class SBitmapCore;

// Bitmap cache kinds of the pixel store's own items.
inline constexpr int32_t kCacheKindDecodedImage = 1;
inline constexpr int32_t kCacheKindReducedLevel = 2;

// The pixels of a store decoded from its image record; built again by decoding.
class DecodedImageItem final : public BitmapCacheItem {
public:
    DecodedImageItem(ImageDecodeHost& player, SBitmapCore& store, ImageMovie* movie);
    [[nodiscard]] uint32_t byteSize() const override;
    [[nodiscard]] bool canPurge() const override;
    void purge() override;
    void build() override;

private:
    ImageDecodeHost& player_;
    SBitmapCore& store_;
    ImageMovie* movie_;
    bool building_ = false;
};

// The pixels of a half-size level; built again from the level above or the image record.
class ReducedLevelItem final : public BitmapCacheItem {
public:
    ReducedLevelItem(BitmapCache& cache, SBitmapCore& level);
    [[nodiscard]] uint32_t byteSize() const override;
    [[nodiscard]] bool canPurge() const override;
    void purge() override;
    void build() override;

private:
    SBitmapCore& level_;
    bool building_ = false;
};

}  // namespace lumio
