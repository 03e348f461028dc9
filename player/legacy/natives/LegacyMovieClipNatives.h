#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of native class 900 (the legacy MovieClip methods) by index.
enum class LegacyMovieClipMethod : int32_t {
    kAttachMovie = 0,
    kSwapDepths = 1,
    kLocalToGlobal = 2,
    kGlobalToLocal = 3,
    kHitTest = 4,
    kGetBounds = 5,
    kGetBytesTotal = 6,
    kGetBytesLoaded = 7,
    kGetDepth = 10,
    kSetMask = 11,
    kPlay = 12,
    kStop = 13,
    kNextFrame = 14,
    kPrevFrame = 15,
    kGotoAndPlay = 16,
    kGotoAndStop = 17,
    kDuplicateMovieClip = 18,
    kRemoveMovieClip = 19,
    kStartDrag = 20,
    kStopDrag = 21,
    kGetNextHighestDepth = 22,
    kGetInstanceAtDepth = 23,
    kGetMovieVersion = 24,
    kAttachBitmap = 25,
    kGetRect = 26,
    kGetTabIndex = 200,
    kSetTabIndex = 201,
    kGetBlendMode = 500,
    kSetBlendMode = 501,
    kGetCacheAsBitmap = 401,
    kSetCacheAsBitmap = 402,
    kGetOpaqueBackground = 403,
    kSetOpaqueBackground = 404,
    kGetScrollRect = 405,
    kSetScrollRect = 406,
    kGetFilters = 417,
    kSetFilters = 418,
    kGetTransform = 419,
    kSetTransform = 420,
};

// Class 900: this is a clip (a clip value or a clip's object). Arguments are converted first (texts,
// numbers and names as each method reads them, getters and all); the clip is looked up only after
// that, so a conversion that removes the clip or the calling timeline leaves the call without effect.
// Results are undefined except where a method answers (false for hitTest when nothing is hit); no
// script errors are raised.
void legacyMovieClipNative(NativeCallRecord* call);

class ScriptThread;
class SObject;
// The clip the call's this stands for, looked up again (after conversions or user code ran); null when
// it is gone, has no node, or the calling timeline went meanwhile. liveClipNode answers its node.
[[nodiscard]] ScriptThread* liveClip(NativeCallRecord& call);
[[nodiscard]] SObject* liveClipNode(NativeCallRecord& call);

}  // namespace lumio
