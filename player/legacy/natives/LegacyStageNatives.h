#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// "Stage" (class 666), over the player's main stage (FrameStages): 1 and 2 the scale mode ("showAll",
// "noBorder", "exactFit", "noScale"; set without regard to case, anything else is "showAll"), 3 and 4
// the alignment letters (read in the order L, T, R, B; set from any of them in either case, other
// characters ignored), 5 and 7 the stage width and height, 9 and 10 the context menu switch (a change
// sends "QSCommand:showmenu" to the host), 11 and 12 the display state ("normal" or "fullScreen"),
// 100 and 101 the full-screen source rectangle (an object of "xMin", "xMax", "yMin", "yMax", or null;
// set from an object's "x", "y", "width", "height"), 102 and 104 the full-screen height and width, 106
// whether the display surface offers a hardware surface. The setters act only for code that may
// script the root movie; a player without a stage does nothing. No script errors.
void legacyStageNative(NativeCallRecord* call);

// The stage view's host query (class 1999): 0 answers false while the calling timeline's stage shows
// through a view, else undefined.
void legacyViewHostNative(NativeCallRecord* call);

// Redraw-region outlining (class 1021): 1 switches it by the first argument's truth value, where the
// platform allows it, in the second argument's colour (its alpha made opaque) or opaque red.
void legacyRedrawRegionsNative(NativeCallRecord* call);

}  // namespace lumio
