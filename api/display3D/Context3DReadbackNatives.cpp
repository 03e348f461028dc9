// Context3D's drawToBitmapData: the back buffer read into a BitmapData's pixels.
#include <algorithm>
#include <cmath>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// A Rectangle or Point argument's fields (x, y, width, height); absent for null.
struct ReadbackArgument {
    bool given = false;
    double field[4] = {0, 0, 0, 0};
};

ReadbackArgument readbackArgument(Atom value, uint32_t fields) {
    ReadbackArgument argument;
    if (!isObjectAtom(value)) return argument;
    argument.given = true;
    for (uint32_t slot = 0; slot < fields; ++slot) {
        argument.field[slot] = lumio::script_geometry::numberField(atomObject(value), slot);
    }
    return argument;
}

// Read-back pixels keep the bitmap's form: an opaque bitmap's alpha is 255, a transparent one's is
// raised to its largest colour byte so that every word is a valid premultiplied colour.
void settleReadbackAlpha(lumio::BitmapSurface& surface, bool transparent) {
    uint8_t* rows = surface.lockedBits();
    for (int32_t y = 0; y < surface.height(); ++y) {
        auto* word = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * surface.rowBytes());
        for (int32_t x = 0; x < surface.width(); ++x, ++word) {
            const uint32_t colour = *word;
            const uint32_t largest = std::max({(colour >> 16) & 0xFFu, (colour >> 8) & 0xFFu, colour & 0xFFu});
            const uint32_t alpha = transparent ? std::max(colour >> 24, largest) : 0xFFu;
            *word = (alpha << 24) | (colour & 0x00FFFFFFu);
        }
    }
}

}  // namespace

void Context3D_drawToBitmapData(MethodEnv* /*env*/, Context3DObject* self, Atom destination, Atom srcRect,
                                Atom destPoint) {
    Toplevel& toplevel = self->scriptToplevel();
    self->checkNotDisposed(toplevel);
    BitmapDataObject* bitmap =
        isObjectAtom(destination) ? BitmapDataObject::fromObject(atomObject(destination)) : nullptr;
    lumio::native::checkNull(toplevel, bitmap, "destination");
    lumio::Context3DCore& core = self->context3DCore();
    lumio::NativeBitmapData* pixels = bitmap->native().get();
    const double backWidth = core.backBufferWidth(), backHeight = core.backBufferHeight();
    const double destinationWidth = pixels != nullptr ? pixels->width() : 0;
    const double destinationHeight = pixels != nullptr ? pixels->height() : 0;
    const ReadbackArgument source = readbackArgument(srcRect, 4);
    const ReadbackArgument offset = readbackArgument(destPoint, 2);
    lumio::ToplevelStage3DErrors errors(toplevel);
    // Negated comparisons also refuse NaN.
    if ((source.given && (std::isnan(source.field[2]) || std::isnan(source.field[3]) ||
                          !(source.field[0] >= 0 && source.field[0] <= backWidth) ||
                          !(source.field[1] >= 0 && source.field[1] <= backHeight))) ||
        (offset.given && (!(offset.field[0] >= 0 && offset.field[0] <= destinationWidth) ||
                          !(offset.field[1] >= 0 && offset.field[1] <= destinationHeight)))) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::OffsetOutsideStageCoordinate);
    }
    // An empty source or a destination point on the far edge copies nothing.
    if ((source.given && (source.field[0] == backWidth || source.field[1] == backHeight || source.field[2] <= 0 ||
                          source.field[3] <= 0)) ||
        (offset.given && (offset.field[0] == destinationWidth || offset.field[1] == destinationHeight)) ||
        !self->backBufferConfigured()) {
        return;
    }
    if (pixels == nullptr || !pixels->isValid())
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::InvalidBitmapData);
    if (!core.prepareReadback(&errors)) return;
    // A bitmap still sharing a decoded image gets its own pixels first.
    (void)pixels->refresh();
    lumio::BitmapSurface* surface = pixels->surface();
    if (surface == nullptr) errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::InvalidBitmapData);
    if (!surface->lock()) return;
    const bool placed = core.lmvVersionCeiling() > 60;
    if (placed && source.given) {
        core.setReadBackRect(lumio::saturatingTruncate(source.field[0]), lumio::saturatingTruncate(source.field[1]),
                             lumio::saturatingTruncate(source.field[2]), lumio::saturatingTruncate(source.field[3]));
    }
    if (placed && offset.given) {
        core.setReadBackOffset(lumio::saturatingTruncate(offset.field[0]), lumio::saturatingTruncate(offset.field[1]));
    }
    if (core.readBackToBitmap(*surface)) {
        settleReadbackAlpha(*surface, pixels->isTransparent());
        // The offset may place pixels anywhere in the bitmap: all of it is marked changed.
        pixels->invalidateAll(true);
    }
    if (placed && source.given) core.setReadBackRect(0, 0, 0, 0);
    if (placed && offset.given) core.setReadBackOffset(0, 0);
    surface->unlock();
    core.resetDrawCallCount();
}

}  // namespace vexcore
