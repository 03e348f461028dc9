#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/containers/StringKeyHashTable.h"

namespace lumio {

// The clip event handler names, by event index; index 17 has no handler name.
inline constexpr std::array<std::string_view, 26> kClipEventNames = {
    "onLoad",         "onEnterFrame",  "onUnload",        "onMouseMove",   "onMouseDown",  "onMouseUp",
    "onKeyDown",      "onKeyUp",       "onData",          "onInitialize",  "onPress",      "onRelease",
    "onReleaseOutside", "onRollOver",  "onRollOut",       "onDragOver",    "onDragOut",    "",
    "onConstruct",    "onChanged",     "onScroller",      "onLoadStart",   "onLoadComplete", "onLoadError",
    "onLoadProgress", "onLoadInit",
};

// The clip properties of legacy script, numbered from 1 in this order.
inline constexpr std::array<const char*, 22> kLegacyPropertyNames = {
    "_x",           "_y",          "_xscale",   "_yscale",      "_currentframe", "_totalframes",
    "_alpha",       "_visible",    "_width",    "_height",      "_rotation",     "_target",
    "_framesloaded", "_name",      "_droptarget", "_url",       "_highquality",  "_focusrect",
    "_soundbuftime", "_quality",   "_xmouse",   "_ymouse",
};

// The player's table of legacy clip property names: a name (ASCII case ignored) to its number.
class LegacyPropertyNames {
public:
    LegacyPropertyNames();
    // 1 to 22, or 0 for a name that is no clip property.
    [[nodiscard]] int32_t indexOf(const char* name) const;

private:
    static constexpr int32_t kBuckets = 16;
    // The keys are the table's own literals: not owned.
    StringKeyHashTable table_{kBuckets};
};

}  // namespace lumio
