#pragma once

#include "player/vm/NativeBinding.h"

namespace lumio::context3dnames {

// The enumeration strings of Context3D's natives and the codes the context core keeps, one table per
// kind of argument (each ends in a null row).
extern const native::EnumEntry kFillModes[];
extern const native::EnumEntry kVertexStreamFormats[];
extern const native::EnumEntry kProgramTypes[];
extern const native::EnumEntry kBufferUsages[];
extern const native::EnumEntry kTextureFormats[];
extern const native::EnumEntry kTriangleFaces[];
extern const native::EnumEntry kCompareModes[];
extern const native::EnumEntry kStencilActions[];
extern const native::EnumEntry kWrapModes[];
extern const native::EnumEntry kTextureFilters[];
extern const native::EnumEntry kMipFilters[];
extern const native::EnumEntry kBlendFactors[];

}  // namespace lumio::context3dnames
