/*
 * Computes the matrix that maps a frame in twips to supersampled device pixels. The scale is
 * chosen first, by mode; the translation follows from it by making a frame point land on a device
 * point picked by the alignment flags. Letterboxing then rescales both, and snapping the
 * translation comes last. Float and 16.16 forms run the same steps, and intermediate sizes are
 * 64-bit so that large rectangles do not overflow.
 */
#include "render/window/StageScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

int32_t stageSaturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// 16.16 quotient of two sizes (both at least 16), rounded half up on the last bit.
int32_t stageFixedQuotient(int64_t numerator, int64_t denominator) {
    // The quotient carries one extra bit for the rounding: 550 pixels over 11000 twips give 6553,
    // and (6553 + 1) >> 1 is 3277, the nearest 16.16 value to 1/20.
    const uint64_t q = ((static_cast<uint64_t>(numerator) << 17) / static_cast<uint64_t>(denominator) + 1) >> 1;
    return q > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(q);
}

// Whether the view's aspect matches the frame's within 2 supersampled pixels.
bool stageNearExactAspect(int64_t vw, int64_t vh, int64_t fw, int64_t fh) {
    // The longer view side sets the scale and the other side is compared. A 1024 by 511 view of a
    // 10240 by 5120 frame predicts a height of 512, which is 1 off and matches; a height of 510 is
    // 2 off and does not.
    if (fh < 1 || vw < 1 || vh < 1 || fw < 1) return false;
    int64_t t, other;
    if (vw > vh) {
        t = saturatingTruncate(static_cast<float>(vw) / static_cast<float>(fw) * static_cast<float>(fh));
        other = vh;
    } else {
        t = saturatingTruncate(static_cast<float>(vh) / static_cast<float>(fh) * static_cast<float>(fw));
        other = vw;
    }
    return std::llabs(t - other) < 2;
}

// deviceRef − scale × frameRef in the matrix's arithmetic.
int32_t stageTranslation(int64_t deviceRef, int32_t frameRef, const MATRIX& m, bool xAxis) {
    int64_t product;
    if (m.isFloat()) {
        const float s = xAxis ? m.real.a : m.real.d;
        product = saturatingTruncate(s * static_cast<float>(frameRef));
    } else {
        const int64_t s = xAxis ? m.fixed.a : m.fixed.d;
        // Adding 0x8000 rounds to the nearest unit: 3277 × 5500 gives 275. With a device reference
        // of 275 the translation is 0.
        product = (s * frameRef + 0x8000) >> 16;
    }
    return stageSaturate(deviceRef - product);
}

}  // namespace

// The matrix's form follows floatForm, and the letterbox values of the result change only when
// letterboxing applies.
StageLayout computeStageLayout(const StageScalingInput& in) {
    StageLayout out;
    const int32_t shift = std::clamp(in.shift, 0, 4);
    const int64_t factor = int64_t{1} << shift;

    // The device rectangle: the view when it has extent, else the frame in pixels.
    SRECT device = in.view;
    // Without a view the frame is shown at its own size, 20 twips to the pixel: 0 to 11000 becomes
    // 0 to 550.
    if (device.isEmpty() || device.xmax == device.xmin || device.ymax == device.ymin) {
        device = SRECT{in.frame.xmin / 20, in.frame.xmax / 20, in.frame.ymin / 20, in.frame.ymax / 20};
    }
    const int64_t p = device.xmin * factor, q = device.xmax * factor;
    const int64_t r = device.ymin * factor, s = device.ymax * factor;
    const int64_t vw = q - p, vh = s - r;
    const int64_t fw = static_cast<int64_t>(in.frame.xmax) - in.frame.xmin;
    const int64_t fh = static_cast<int64_t>(in.frame.ymax) - in.frame.ymin;

    uint32_t mode = in.flags & kScaleModeMask;
    // A nearly matching aspect lets each axis keep its own scale, so the stage fills the view
    // without a thin strip left by rounding.
    if (mode == kScaleModeShowAll && stageNearExactAspect(vw, vh, fw, fh)) mode = kScaleModeExactFit;

    // Raw scales treat every size as at least 16 units.
    const int64_t vw16 = std::max<int64_t>(vw, 16), vh16 = std::max<int64_t>(vh, 16);
    const int64_t fw16 = std::max<int64_t>(fw, 16), fh16 = std::max<int64_t>(fh, 16);
    MATRIX& m = out.matrix;
    if (in.floatForm) {
        float sx = static_cast<float>(vw16) / static_cast<float>(fw16);
        float sy = static_cast<float>(vh16) / static_cast<float>(fh16);
        if (mode == kScaleModeNoScale) {
            // The view's size plays no part here: factor 4 with both other scales at 1 gives 4 /
            // 20 = 0.2.
            sx = sy = static_cast<float>(factor) * in.viewScale * in.contents.product / 20.0f;
        } else if (mode == kScaleModeNoBorder) {
            // The larger scale covers the view on both axes and lets the frame overhang on one.
            sx = sy = std::max(sx, sy);
        } else if (mode == kScaleModeShowAll) {
            // The smaller scale keeps the whole frame inside the view.
            sx = sy = std::min(sx, sy);
        }
        m.real = {sx, 0.0f, 0.0f, sy};
        m.form = MATRIX::kFloatForm;
    } else {
        int32_t sx = stageFixedQuotient(vw16, fw16);
        int32_t sy = stageFixedQuotient(vh16, fh16);
        if (mode == kScaleModeNoScale) {
            const int64_t base = static_cast<int64_t>(saturatingTruncate(in.viewScale * 65536.0)) << shift;
            // The same 0.2 in 16.16: 65536 << 2 is 262144, and a twentieth of it is 13107.
            sx = sy = stageSaturate(std::lrint(in.contents.product * static_cast<float>(base)) / 20);
        } else if (mode == kScaleModeNoBorder) {
            sx = sy = std::max(sx, sy);
        } else if (mode == kScaleModeShowAll) {
            sx = sy = std::min(sx, sy);
        }
        m.fixed = {sx, 0, 0, sy};
        m.form = MATRIX::kFixedForm;
    }

    // Reference points: the device point the frame point lands on.
    int64_t deviceRefX, deviceRefY;
    int32_t frameRefX, frameRefY;
    // A forced rectangle ignores the alignment flags and takes the frame's minimum corner as its
    // reference.
    if (in.flags & kLayoutForcedRect) {
        deviceRefX = -p;
        deviceRefY = -r;
        frameRefX = in.frame.xmin;
        frameRefY = in.frame.ymin;
    } else {
        // Left wins when both horizontal flags are set, as top does below; with neither flag the
        // centres are matched.
        if (in.flags & kAlignLeft) {
            deviceRefX = p;
            frameRefX = in.frame.xmin;
        } else if (in.flags & kAlignRight) {
            deviceRefX = q;
            frameRefX = in.frame.xmax;
        } else {
            deviceRefX = (p + q) >> 1;
            frameRefX = static_cast<int32_t>((static_cast<int64_t>(in.frame.xmin) + in.frame.xmax) >> 1);
        }
        if (in.flags & kAlignTop) {
            deviceRefY = r;
            frameRefY = in.frame.ymin;
        } else if (in.flags & kAlignBottom) {
            deviceRefY = s;
            frameRefY = in.frame.ymax;
        } else {
            deviceRefY = (r + s) >> 1;
            frameRefY = static_cast<int32_t>((static_cast<int64_t>(in.frame.ymin) + in.frame.ymax) >> 1);
        }
    }
    // The scale and the form must already be in the matrix, as the translation is computed from
    // them.
    m.tx = stageTranslation(deviceRefX, frameRefX, m, true);
    m.ty = stageTranslation(deviceRefY, frameRefY, m, false);

    // Letterboxing into a client surface of another aspect ratio.
    const int32_t viewWidth = in.view.isEmpty() ? 0 : in.view.xmax - in.view.xmin;
    const int32_t viewHeight = in.view.isEmpty() ? 0 : in.view.ymax - in.view.ymin;
    // The sizes come from the given view, not from the frame standing in for it, so an empty view
    // is not letterboxed.
    if (in.letterbox && in.surfaceWidth >= 1 && in.surfaceHeight >= 1 && viewWidth >= 1 && viewHeight >= 1) {
        const float rw = static_cast<float>(in.surfaceWidth) / static_cast<float>(viewWidth);
        const float rh = static_cast<float>(in.surfaceHeight) / static_cast<float>(viewHeight);
        // A 400 by 300 view in a 1600 by 600 surface has ratios 4 and 2, so k is 2. The picture is
        // 800 wide, leaving a margin of (1600 - 800) / 2 = 400 on each side.
        const float k = std::min(rw, rh);
        if (m.isFloat()) {
            m.real.a *= k;
            m.real.d *= k;
        } else {
            m.fixed.a = saturatingTruncate(static_cast<float>(m.fixed.a) * k);
            m.fixed.d = saturatingTruncate(static_cast<float>(m.fixed.d) * k);
        }
        out.letterboxScale = k;
        const int32_t scaledTx = saturatingTruncate(k * static_cast<float>(m.tx));
        const int32_t scaledTy = saturatingTruncate(k * static_cast<float>(m.ty));
        if (rw < rh) {
            out.letterboxY = (in.surfaceHeight - saturatingTruncate(k * static_cast<float>(viewHeight))) / 2;
            m.tx = scaledTx;
            m.ty = stageSaturate(scaledTy + (static_cast<int64_t>(out.letterboxY) << shift));
        } else {
            out.letterboxX = (in.surfaceWidth - saturatingTruncate(k * static_cast<float>(viewWidth))) / 2;
            // The margin is in device pixels and the translation in supersampled ones, hence the
            // shift: 400 at shift 2 adds 1600.
            m.tx = stageSaturate(scaledTx + (static_cast<int64_t>(out.letterboxX) << shift));
            m.ty = scaledTy;
        }
    }

    // The translation snaps down to the supersampling grid.
    m.tx &= -static_cast<int32_t>(factor);
    // The mask rounds towards minus infinity: at factor 4, 7 becomes 4 and -3 becomes -4, so the
    // stage origin falls on a whole device pixel.
    m.ty &= -static_cast<int32_t>(factor);
    return out;
}

}  // namespace lumio
