#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// MovieClip's attachBitmap(bitmap, depth, pixelSnapping, smoothing): the bitmap (a BitmapData, or a
// path naming a clip that shows one) shown by a new child of this clip at the script depth, after
// whatever sat there is removed. pixelSnapping is "auto", "always" or "never" (compared with its case;
// any other text is "auto"); smoothing is the fourth argument's truth (off by default). The child
// owns its character, which no dictionary holds (its movie is the clip's), and frees it on its
// teardown. The result stays undefined; nothing happens without two arguments, a bitmap with pixels,
// a calling timeline, or for a negative or reserved internal depth. Arguments are converted first,
// the clip found again afterwards.
void attachBitmapToClip(NativeCallRecord& call);

}  // namespace lumio
