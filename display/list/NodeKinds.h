#pragma once

#include <cstdint>

namespace lumio::node_kind {

// The character kinds of display-list nodes that the list's rules and walks tell apart.
inline constexpr int32_t kButton = 2;
inline constexpr int32_t kSprite = 6;
inline constexpr int32_t kEditText = 9;
inline constexpr int32_t kVideo = 10;
inline constexpr int32_t kTextLine = 14;
// A loaded movie's root.
inline constexpr int32_t kMovieRoot = 97;

}  // namespace lumio::node_kind
