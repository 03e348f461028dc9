#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The one-purpose player natives.

// The clipboard setter (class 1066, method 0, one argument): when the caller's content counts as
// acting for the user, the argument's text goes to the platform clipboard; otherwise security message
// 101 is reported and nothing changes.
void legacyClipboardNative(NativeCallRecord* call);

// Any call of class 9 asks the player to draw its stages when the running event's dispatch ends.
void legacyRedrawAfterEventNative(NativeCallRecord* call);

// Class 2: true when the innermost running script-defined function was entered by a construction
// call, else false.
void legacyConstructCallNative(NativeCallRecord* call);

// The signed library cache (class 2401), for a privileged caller only: 206 trims the cache to its
// size limit, 207 answers its size in bytes (nothing without a cache).
void legacyLibraryCacheNative(NativeCallRecord* call);

// Class 2198, method 101, for a privileged caller only: whether the page URL can be read (true unless
// the player's page-URL query reports an error).
void legacyPageUrlNative(NativeCallRecord* call);

}  // namespace lumio
