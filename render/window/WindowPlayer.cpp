/*
 * Checks a bitmap's sides against limits that loosen at content versions 10 and 13.
 */
#include "render/window/WindowPlayer.h"

namespace lumio {

bool WindowPlayer::isValidBitmapSize(int32_t width, int32_t height) const {
    if (width < 0 || height < 0) return false;
    const int32_t version = contentVersion();
    if (version <= 9) return width <= 2880 && height <= 2880;
    // Widened before multiplying, since two int32 sides can overflow a 32-bit product.
    const int64_t area = static_cast<int64_t>(width) * height;
    if (version >= 13 && width < 107374183 && height < 107374183 && area < 536870912) return true;
    return width < 8192 && height < 8192 && area < 16777216;
}

}  // namespace lumio
