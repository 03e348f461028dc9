// The natives of lumio.filters' BlurFilter, ColorMatrixFilter, ConvolutionFilter and
// DisplacementMapFilter: each property read from and written into the object's native filter, which
// clamps and converts the values.
#include <memory>
#include <vector>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/filters/BitmapFilterObject.h"
#include "api/filters/FilterArguments.h"
#include "render/filters/BitmapDisplacementMap.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

using lumio::NativeBlurFilter;
using lumio::NativeColorMatrixFilter;
using lumio::NativeConvolutionFilter;
using lumio::NativeDisplacementMapFilter;

// Sets a filter's re-entry guard while a matrix Array is read (its elements' conversions may run script
// that sets the matrix again) and clears it however the reading ends.
template <class Filter>
class MatrixReadGuard {
public:
    explicit MatrixReadGuard(Filter& filter) : filter_(filter) { filter_.setBusy(true); }
    ~MatrixReadGuard() { filter_.setBusy(false); }
    MatrixReadGuard(const MatrixReadGuard&) = delete;
    MatrixReadGuard& operator=(const MatrixReadGuard&) = delete;

private:
    Filter& filter_;
};

// The mode names of DisplacementMapFilter, compared by identity once interned.
constexpr lumio::native::ConstantEnumEntry kDisplacementModes[] = {
    {static_cast<int32_t>(lumio::ConstantString::Clamp), static_cast<int32_t>(lumio::DisplacementMode::Clamp)},
    {static_cast<int32_t>(lumio::ConstantString::Color), static_cast<int32_t>(lumio::DisplacementMode::Color)},
    {static_cast<int32_t>(lumio::ConstantString::Ignore), static_cast<int32_t>(lumio::DisplacementMode::Ignore)},
    {static_cast<int32_t>(lumio::ConstantString::Wrap), static_cast<int32_t>(lumio::DisplacementMode::Wrap)},
    {0, 0},
};

}  // namespace

// ---- lumio.filters::BlurFilter --------------------------------------------------------------------------

double BlurFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return self->filterAs<NativeBlurFilter>().blurX(); }
void BlurFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeBlurFilter>().setBlurX(value);
}
double BlurFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return self->filterAs<NativeBlurFilter>().blurY(); }
void BlurFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeBlurFilter>().setBlurY(value);
}
int32_t BlurFilter_get_quality(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeBlurFilter>().quality();
}
void BlurFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) {
    self->filterAs<NativeBlurFilter>().setQuality(value);
}

// ---- lumio.filters::ColorMatrixFilter -------------------------------------------------------------------

Atom ColorMatrixFilter_get_matrix(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), self->filterAs<NativeColorMatrixFilter>().matrix());
}

void ColorMatrixFilter_set_matrix(MethodEnv* env, BitmapFilterObject* self, Atom matrix) {
    Toplevel& toplevel = *env->toplevel();
    if (filterArgumentMissing(matrix)) lumio::display_errors::nullParameter(toplevel, "matrix");
    auto& filter = self->filterAs<NativeColorMatrixFilter>();
    if (filter.busy()) return;
    const MatrixReadGuard guard(filter);
    NativeColorMatrixFilter::Matrix factors{};
    lumio::native::readColorMatrix(toplevel, matrix, factors.data(), static_cast<int32_t>(factors.size()));
    filter.setMatrix(factors);
}

// ---- lumio.filters::ConvolutionFilter -------------------------------------------------------------------

double ConvolutionFilter_get_matrixX(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().matrixX();
}
void ConvolutionFilter_set_matrixX(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeConvolutionFilter>().setMatrixX(value);
}
double ConvolutionFilter_get_matrixY(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().matrixY();
}
void ConvolutionFilter_set_matrixY(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeConvolutionFilter>().setMatrixY(value);
}

Atom ConvolutionFilter_get_matrix(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), self->filterAs<NativeConvolutionFilter>().weights());
}

void ConvolutionFilter_set_matrix(MethodEnv* env, BitmapFilterObject* self, Atom matrix) {
    Toplevel& toplevel = *env->toplevel();
    if (filterArgumentMissing(matrix)) lumio::display_errors::nullParameter(toplevel, "matrix");
    auto& filter = self->filterAs<NativeConvolutionFilter>();
    if (filter.busy()) return;
    const MatrixReadGuard guard(filter);
    // Every stored weight is filled, however many the sizes use.
    std::vector<float> weights(static_cast<size_t>(filter.capacity()));
    lumio::native::readColorMatrix(toplevel, matrix, weights.data(), filter.capacity());
    filter.setMatrix(std::vector<double>(weights.begin(), weights.end()));
}

double ConvolutionFilter_get_divisor(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().divisor();
}
void ConvolutionFilter_set_divisor(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeConvolutionFilter>().setDivisor(value);
}
double ConvolutionFilter_get_bias(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().bias();
}
void ConvolutionFilter_set_bias(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeConvolutionFilter>().setBias(value);
}
bool ConvolutionFilter_get_preserveAlpha(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().preserveAlpha();
}
void ConvolutionFilter_set_preserveAlpha(MethodEnv*, BitmapFilterObject* self, bool value) {
    self->filterAs<NativeConvolutionFilter>().setPreserveAlpha(value);
}
bool ConvolutionFilter_get_clamp(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().clamp();
}
void ConvolutionFilter_set_clamp(MethodEnv*, BitmapFilterObject* self, bool value) {
    self->filterAs<NativeConvolutionFilter>().setClamp(value);
}
uint32_t ConvolutionFilter_get_color(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeConvolutionFilter>().color() & 0xffffffu;
}
void ConvolutionFilter_set_color(MethodEnv*, BitmapFilterObject* self, uint32_t value) {
    self->filterAs<NativeConvolutionFilter>().setColor(value);
}
double ConvolutionFilter_get_alpha(MethodEnv*, BitmapFilterObject* self) {
    return (self->filterAs<NativeConvolutionFilter>().color() >> 24) / 255.0;
}
void ConvolutionFilter_set_alpha(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeConvolutionFilter>().setAlpha(value);
}

// ---- lumio.filters::DisplacementMapFilter ---------------------------------------------------------------

// A new BitmapData around the map's pixels, so every read gives another object showing the same pixels.
Atom DisplacementMapFilter_get_mapBitmap(MethodEnv* env, BitmapFilterObject* self) {
    const auto* map =
        dynamic_cast<const lumio::BitmapDisplacementMap*>(self->filterAs<NativeDisplacementMapFilter>().mapBitmap().get());
    if (map == nullptr) return kNullObjectAtom;
    return BitmapDataObject::createWithNative(static_cast<lumio::PlayerVmCore&>(*env->core()), map->bitmap())->toAtom();
}

// Takes a reference on the BitmapData's native, disposed or not; one without a native is refused.
void DisplacementMapFilter_set_mapBitmap(MethodEnv* env, BitmapFilterObject* self, Atom bitmap) {
    Toplevel& toplevel = *env->toplevel();
    if (filterArgumentMissing(bitmap)) lumio::display_errors::nullParameter(toplevel, "mapBitmap");
    BitmapDataObject* data = BitmapDataObject::fromObject(atomObject(bitmap));
    if (data == nullptr || data->native() == nullptr) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    }
    self->filterAs<NativeDisplacementMapFilter>().setMapBitmap(
        std::make_shared<lumio::BitmapDisplacementMap>(data->native()));
}

Atom DisplacementMapFilter_get_mapPoint(MethodEnv* env, BitmapFilterObject* self) {
    const auto& filter = self->filterAs<NativeDisplacementMapFilter>();
    return lumio::native::newPoint(*env->toplevel(), filter.mapPointX(), filter.mapPointY())->toAtom();
}

void DisplacementMapFilter_set_mapPoint(MethodEnv* env, BitmapFilterObject* self, Atom point) {
    if (filterArgumentMissing(point)) lumio::display_errors::nullParameter(*env->toplevel(), "mapPoint");
    ScriptObject* object = atomObject(point);
    self->filterAs<NativeDisplacementMapFilter>().setMapPoint(lumio::script_geometry::numberField(object, 0),
                                                              lumio::script_geometry::numberField(object, 1));
}

double DisplacementMapFilter_get_componentX(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeDisplacementMapFilter>().componentX();
}
void DisplacementMapFilter_set_componentX(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeDisplacementMapFilter>().setComponentX(VmCore::doubleToUint32(value));
}
double DisplacementMapFilter_get_componentY(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeDisplacementMapFilter>().componentY();
}
void DisplacementMapFilter_set_componentY(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeDisplacementMapFilter>().setComponentY(VmCore::doubleToUint32(value));
}
double DisplacementMapFilter_get_scaleX(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeDisplacementMapFilter>().scaleX();
}
void DisplacementMapFilter_set_scaleX(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeDisplacementMapFilter>().setScaleX(value);
}
double DisplacementMapFilter_get_scaleY(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeDisplacementMapFilter>().scaleY();
}
void DisplacementMapFilter_set_scaleY(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeDisplacementMapFilter>().setScaleY(value);
}

String* DisplacementMapFilter_get_mode(MethodEnv* env, BitmapFilterObject* self) {
    return env->core()->internStringLatin1(self->filterAs<NativeDisplacementMapFilter>().scriptModeName());
}

void DisplacementMapFilter_set_mode(MethodEnv* env, BitmapFilterObject* self, String* mode) {
    const int32_t value = lumio::native::checkConstantEnumValue(*env->toplevel(), kDisplacementModes, "mode", mode);
    self->filterAs<NativeDisplacementMapFilter>().setMode(static_cast<lumio::DisplacementMode>(value));
}

uint32_t DisplacementMapFilter_get_color(MethodEnv*, BitmapFilterObject* self) {
    return self->filterAs<NativeDisplacementMapFilter>().color() & 0xffffffu;
}
void DisplacementMapFilter_set_color(MethodEnv*, BitmapFilterObject* self, uint32_t value) {
    self->filterAs<NativeDisplacementMapFilter>().setColor(value);
}
double DisplacementMapFilter_get_alpha(MethodEnv*, BitmapFilterObject* self) {
    return (self->filterAs<NativeDisplacementMapFilter>().color() >> 24) / 255.0;
}
void DisplacementMapFilter_set_alpha(MethodEnv*, BitmapFilterObject* self, double value) {
    self->filterAs<NativeDisplacementMapFilter>().setAlpha(value);
}

}  // namespace vexcore
