#pragma once

#include <cstdint>

#include "media/camera/CameraFrameCopy.h"

namespace lumio::media {

// How alike two frames of one size are, 0 to 100: 100 when no 16 x 16 block changed, less the larger
// the share of changed pixels in the most-changed block (a pixel changed when a colour moved by more
// than 16 levels). -1 when the frames cannot be compared.
[[nodiscard]] int32_t frameSimilarity(const CameraFrameView& previous, const CameraFrameView& current);

// The activity level a similarity gives, 0 to 100; an unknown similarity (-1) gives 100.
[[nodiscard]] int32_t activityFromSimilarity(int32_t similarity);

}  // namespace lumio::media
