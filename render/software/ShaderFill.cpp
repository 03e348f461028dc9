/*
 * Lets a fill record name a shader job while drawing nothing with it. setShader stores the job,
 * matrix and colour transform in the record's kind data, and prepareShaderFill derives the sample
 * offsets and colour table from that data and installs callbacks that leave the target alone.
 * Preparation therefore needs setShader and the inverse matrix first; releaseShaderFill drops only
 * the table.
 */
#include "render/software/ShaderFill.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

void shaderFillPaint(RColor&, int32_t, int32_t, bool) {}
void shaderFillComposite(RColor&, int32_t, int32_t, RPixel*) {}
void shaderFillPixel(RColor& fill, int32_t) { fill.color = {}; }

// Half the shortfall of a row of the inverse from unit length, lowered by the row's negative
// smaller element: the offset that moves samples to pixel centres.
int32_t pixelCentreOffset(int32_t first, int32_t second) {
    // In 16.16, a row (32768, 0) has length 32768 and gives -16384; (0, -32768) gives -16384 -
    // 32768 = -49152. A row of unit length with no negative element gives 0.
    const double length = std::hypot(static_cast<double>(first), static_cast<double>(second));
    int32_t offset = -saturatingRound((65536.0 - length) / 2.0);
    const int32_t smaller = std::min(first, second);
    if (smaller < 0) offset = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(offset) + smaller, INT32_MIN, INT32_MAX));
    return offset;
}

}  // namespace

void RColor::setShader(const ColorTransform* transform, const MATRIX& matrix, FillShaderJob* job) {
    releaseCache();
    setFillKind(FillKind::Shader);
    if (!kindData) kindData = std::make_shared<ShaderFill>();
    auto& fill = data<ShaderFill>();
    fill.matrix = matrix;
    fill.job = job;
    if (job) {
        job->resetRunSettings();
        for (ShaderInputSampler& sampler : job->inputSamplers()) {
            sampler.matrix = {1.0f, 0.0f, 0.0f, 1.0f};
            sampler.offset = {-0.5f, -0.5f};
            sampler.flags &= ~kShaderSamplerFlagBit1;
        }
    }
    fill.colorTransform = transform ? *transform : ColorTransform{};
    // Must not be opaque: compositeStack would then start the chunk from transparent instead of
    // the base layer, and the empty composite run would leave a hole.
    mode = kModeSourceOver;
}

void prepareShaderFill(RColor& record, int32_t contentVersion) {
    auto& fill = record.data<ShaderFill>();
    const BitmapInverse& m = fill.inverse;
    fill.offsetX = pixelCentreOffset(m.a, m.c);
    fill.offsetY = pixelCentreOffset(m.b, m.d);
    fill.colorTable = RColorTable::build(fill.colorTransform, true, contentVersion);
    record.paintRun = shaderFillPaint;
    record.compositeRun = shaderFillComposite;
    record.pixelColor = shaderFillPixel;
}

void releaseShaderFill(RColor& record) {
    // A record that never got kind data has nothing to release.
    if (!record.kindData) return;
    record.data<ShaderFill>().colorTable.reset();
}

}  // namespace lumio
