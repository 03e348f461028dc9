#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Whether a JPEG XR file's container is sound enough to hand to jxrlib: the byte-order mark and
// signature, a first directory inside the file, an orientation entry one of the eight orientations,
// and its descriptive metadata entries of the types and counts the format gives them, their text inside
// the file and NUL-terminated.
// jxrlib asserts on an orientation past the last, on metadata of another type and on unterminated
// text, which ends the decode process it runs in; such files are refused here, before any process sees
// them. The pixel data is not looked at.
[[nodiscard]] bool jxrContainerIsSound(const uint8_t* data, size_t length);

}  // namespace lumio
