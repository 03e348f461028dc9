#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"
#include "vm/core/Atom.h"

namespace vexcore {
class MethodEnv;
}

namespace lumio {

class NativeBitmapData;

// The script arguments of BitmapData's natives as the pixel code takes them. Each raises TypeError
// 2007 naming the parameter for null.
namespace bitmap_arguments {

// A Rectangle rounded to whole pixels (saturating), not clipped.
[[nodiscard]] SRECT rectangle(vexcore::MethodEnv* env, vexcore::Atom value, const char* name);
// A Point truncated toward zero (saturating).
[[nodiscard]] PixelPoint point(vexcore::MethodEnv* env, vexcore::Atom value, const char* name);
// A BitmapData's pixels, made its own; ArgumentError 2015 when it has none.
[[nodiscard]] NativeBitmapData& bitmap(vexcore::MethodEnv* env, vexcore::Atom value, const char* name);
}  // namespace bitmap_arguments
}  // namespace lumio
