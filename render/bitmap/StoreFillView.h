#pragma once

#include <cstdint>
#include <memory>

#include "render/software/BitmapStore.h"

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;

// The software fills' view of a pixel store of format Indexed8, Rgb555 or Argb32: the store's pixels,
// read-locked (decoded or rebuilt first when they were released) for as long as the view lives, and as
// its half-size chain the store's reduced levels, at most halfLevels deep, each built through the
// player's cache when it has no pixels. Null for a store of another format or without pixels.
[[nodiscard]] std::shared_ptr<const BitmapStore> fillViewOfStore(SBitmapCore& store, ImageDecodeHost& player,
                                                                 int32_t halfLevels);

}  // namespace lumio
