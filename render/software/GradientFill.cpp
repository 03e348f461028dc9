/*
 * Builds colour ramps from gradient stops and paints them by mapping each pixel centre through the
 * inverse matrix to a ramp position. setGradient stores stops, type and mode; once the inverse is
 * set, prepareGradientFill takes the byte ramp from the host's shared cache or builds it, adds a
 * float ramp when the rasteriser's factor is above 4, and installs the painters. Byte ramps with a
 * fixed inverse are stepped along the row as packed words, while the rest are worked out pixel by
 * pixel. releaseGradientFill gives back the cache reference that preparation took.
 */
#include "render/software/GradientFill.h"

#include <algorithm>
#include <cmath>

#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"
#include "render/software/FillCompositing.h"
#include "render/software/FillKinds.h"
#include "render/software/LinearLight.h"
#include "render/software/RasterHost.h"
#include "render/software/RasterTables.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

uint8_t channelOf(uint32_t argb, int32_t shift) { return static_cast<uint8_t>((argb >> shift) & 0xff); }

// Byte lanes of a stop colour in ramp order: blue, green, red, alpha.
std::array<double, 4> lanesOf(uint32_t argb) {
    return {static_cast<double>(channelOf(argb, 0)), static_cast<double>(channelOf(argb, 8)),
            static_cast<double>(channelOf(argb, 16)), static_cast<double>(channelOf(argb, 24))};
}

// The ramp position's stop segment: the colours at both ends and where i lies between them. Entries
// at a segment's end ratio belong to that segment.
struct Segment {
    uint32_t from, to;
    int32_t start, end;
};

// Outside the stops the segment is flat, with start and end both 0, which the ramp builders take
// as a plain colour instead of dividing by zero. Stops that share a ratio make a hard edge: with
// ratios 0, 100, 100, 255, position 100 takes the second stop's colour and 101 already blends from
// the third.
Segment segmentAt(const GradientStops& stops, int32_t i) {
    const int32_t last = std::max<int32_t>(stops.count, 1) - 1;
    if (i <= stops.ratios[0]) return {stops.colors[0], stops.colors[0], 0, 0};
    for (int32_t k = 0; k < last; ++k) {
        if (i <= stops.ratios[k + 1]) return {stops.colors[k], stops.colors[k + 1], stops.ratios[k], stops.ratios[k + 1]};
    }
    return {stops.colors[last], stops.colors[last], 0, 0};
}

// Where the middle of pixel (x, y) lies in gradient space.
SPOINT pixelCentre(const GradientFill& g, int32_t x, int32_t y) {
    // Device positions carry 8 fraction bits and 128 is half a pixel: x = 3 gives 896, which is
    // 3.5 pixels.
    return g.inverse.transformPoint({wrappingAdd(wrappingMul(x, 256), 128), wrappingAdd(wrappingMul(y, 256), 128)});
}

// The ramp position of a focal gradient at gradient-space point (u, v).
int32_t focalPosition(const GradientFill& g, double u, double v) {
    // The clamp keeps f short of 1 in size, where the division for k would be by zero.
    const double f = std::clamp<int32_t>(g.focal, -250, 250) / 256.0;
    const double gx = u / 4194304.0 - f, gy = v / 4194304.0;
    const double k = 1.0 / (1.0 - f * f);
    const double h = f * gx * k;
    // The result is 0 at the focal point and 256 on the circle. With f = 0.5 and the point u =
    // 2^22, v = 0: gx = 0.5, k = 4/3, h = 1/3, the root is 2/3, and the sum of 1 becomes 256.
    return saturatingRound((h + std::sqrt((gy * gy + gx * gx) * k + h * h)) * 256.0);
}

int32_t gradientPosition(const GradientFill& g, int32_t x, int32_t y, double& u, double& v) {
    const SPOINT p = pixelCentre(g, x, y);
    u = p.x;
    v = p.y;
    switch (g.gradientType) {
        case kGradientLinear:
            // The square's edges at -2^22 and 2^22 shift down to -128 and 128, so the added 128
            // puts them at positions 0 and 256.
            return (p.x >> 15) + 128;
        case kGradientRadial:
            // A distance of 2^22, the circle's edge, shifts down to 256.
            return pointLength(p) >> 14;
        default:
            return focalPosition(g, u, v);
    }
}

int32_t spreadIndex(int32_t t, uint8_t spreadInterp) {
    switch (spreadInterp & 0x0c) {
        case kSpreadReflect:
            // Bit 8 tells odd repeats from even ones, and odd ones run backwards: 300 is 256 + 44
            // and becomes 211. It holds below zero too, since two's complement -10 has the bit set
            // and becomes 9.
            if (t & 0x100) t ^= 0xff;
            return t & 0xff;
        case kSpreadRepeat:
            return t & 0xff;
        default:
            // Pad can reach index 256, the ramp's last entry; the two masked spreads stop at 255.
            return std::clamp(t, 0, 256);
    }
}

RPixel rampColor(const GradientFill& g, int32_t x, int32_t y) {
    double u, v;
    const auto& entry = (*g.ramp)[static_cast<size_t>(spreadIndex(gradientPosition(g, x, y, u, v), g.spreadInterp))];
    return {entry[0], entry[1], entry[2], entry[3]};
}

// Keeps the position as a fraction, blends the two ramp entries around it and dithers the result
// to whole levels, so slow gradients show less banding than with the byte ramp.
RPixel floatRampColor(const GradientFill& g, int32_t x, int32_t y) {
    double u, v;
    double t;
    if (g.gradientType == kGradientLinear) {
        const SPOINT p = pixelCentre(g, x, y);
        t = p.x / 8388608.0 + 0.5;
    } else {
        (void)gradientPosition(g, x, y, u, v);
        // With f = 0, k is 1 and h is 0, so the focal formula reduces to the distance from the
        // centre and serves radial gradients as well.
        const double f = g.gradientType == kGradientRadial ? 0.0 : std::clamp<int32_t>(g.focal, -250, 250) / 256.0;
        const double gx = u / 4194304.0 - f, gy = v / 4194304.0;
        const double k = 1.0 / (1.0 - f * f);
        const double h = f * gx * k;
        t = h + std::sqrt((gy * gy + gx * gx) * k + h * h);
    }
    switch (g.spreadInterp & 0x0c) {
        case kSpreadReflect: {
            t = std::fabs(t);
            const double whole = std::floor(t), w = t - whole;
            // Odd repeats are mirrored: t = 1.25 has whole = 1 and w = 0.25, and ends as 0.75.
            t = std::fmod(whole, 2.0) == 0.0 ? w : 1.0 - w;
            break;
        }
        case kSpreadRepeat:
            t -= std::floor(t);
            break;
        default:
            t = std::clamp(t, 0.0, 1.0);
            break;
    }
    // Only NaN differs from itself. It passes through the spread step unchanged and has to be
    // caught before it becomes an index.
    if (!(t == t)) t = 0.0;
    // Stopping just short of 256 keeps i at 255, so that the entry at i + 1 is still inside the
    // 257-entry ramp.
    const double position = t >= 1.0 ? 255.99997 : t * 256.0;
    const auto i = static_cast<size_t>(std::clamp(saturatingTruncate(position), 0, 255));
    const double w = position - static_cast<double>(i);
    const double d = kBayer8x8[static_cast<size_t>(y & 7)][static_cast<size_t>(x & 7)] / 64.0;
    const auto& lo = g.floatRamp[i];
    const auto& hi = g.floatRamp[i + 1];
    const auto channel = [&](size_t c) {
        // The dither offset is added before rounding down, so a level of 100.25 gives 101 where d
        // is at least 0.75 and 100 elsewhere. As d depends on the pixel's position alone,
        // separately painted runs meet without a seam.
        return static_cast<uint16_t>(std::clamp(saturatingTruncate(std::floor(d + lo[c] + (hi[c] - lo[c]) * w)), 0, 255));
    };
    // The float ramp stores red first; swapping here gives the same channel order as rampColor.
    return {channel(2), channel(1), channel(0), channel(3)};
}

RPixel gradientColor(const RColor& fill, int32_t x) {
    const auto& g = fill.data<GradientFill>();
    const int32_t y = fill.rasterizer->target().pixelRow;
    return g.floatRamp.empty() ? rampColor(g, x, y) : floatRampColor(g, x, y);
}

// The pixel centres of one row in gradient space, stepped along the row: the fixed matrix's
// products of x are formed in 64 bits and grow by the element times 256 per pixel, so each rounds
// exactly as the point transform rounds it.
class GradientRowWalker {
public:
    // Only x changes along a row, so the terms in y are worked out once here and the products of x
    // are advanced by addition.
    GradientRowWalker(const MATRIX& m, int32_t x, int32_t y)
        : productA_(static_cast<int64_t>(m.fixed.a) * (static_cast<int64_t>(x) * 256 + 128)),
          productB_(static_cast<int64_t>(m.fixed.b) * (static_cast<int64_t>(x) * 256 + 128)),
          stepA_(static_cast<int64_t>(m.fixed.a) * 256),
          stepB_(static_cast<int64_t>(m.fixed.b) * 256),
          termC_(fixedMulRound(m.fixed.c, wrappingAdd(wrappingMul(y, 256), 128))),
          termD_(fixedMulRound(m.fixed.d, wrappingAdd(wrappingMul(y, 256), 128))),
          tx_(m.tx),
          ty_(m.ty) {}

    [[nodiscard]] SPOINT point() const {
        // Rounding is done on a copy at each read and the products stay exact, so no error builds
        // up along the row. With a = 100 from x = 0 the products 12800, 38400 and 64000 round to
        // 0, 1 and 1.
        const auto rounded = [](int64_t product) { return static_cast<int32_t>((product + 0x8000) >> 16); };
        return {wrappingAdd(tx_, wrappingAdd(rounded(productA_), termC_)),
                wrappingAdd(ty_, wrappingAdd(termD_, rounded(productB_)))};
    }
    void advance() {
        productA_ += stepA_;
        productB_ += stepB_;
    }

private:
    int64_t productA_, productB_, stepA_, stepB_;
    int32_t termC_, termD_, tx_, ty_;
};

// Packs bytes blue, green, red, alpha into 0xAARRGGBB: 10, 20, 30, ff (hex) becomes 0xff302010.
uint32_t rampWord(const GradientRamp& ramp, int32_t index) {
    const auto& e = ramp[static_cast<size_t>(index)];
    return static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) | (static_cast<uint32_t>(e[2]) << 16) |
           (static_cast<uint32_t>(e[3]) << 24);
}

// Whether runs of the gradient can be stepped (byte ramp, fixed inverse).
bool gradientSteps(const GradientFill& g) { return g.floatRamp.empty() && !g.inverse.isFloat(); }

// The ramp colours of pixels x0..x1-1 of row y as packed ARGB words, one loop per gradient type.
void gradientArgbRun(const GradientFill& g, int32_t x0, int32_t x1, int32_t y, uint32_t* out) {
    // The walker reads just the matrix's fixed elements, so callers check gradientSteps first.
    GradientRowWalker walker(g.inverse, x0, y);
    const GradientRamp& ramp = *g.ramp;
    const int32_t n = x1 - x0;
    switch (g.gradientType) {
        case kGradientLinear:
            for (int32_t k = 0; k < n; ++k, walker.advance()) {
                out[k] = rampWord(ramp, spreadIndex((walker.point().x >> 15) + 128, g.spreadInterp));
            }
            return;
        case kGradientRadial:
            for (int32_t k = 0; k < n; ++k, walker.advance()) {
                out[k] = rampWord(ramp, spreadIndex(pointLength(walker.point()) >> 14, g.spreadInterp));
            }
            return;
        default:
            for (int32_t k = 0; k < n; ++k, walker.advance()) {
                const SPOINT p = walker.point();
                out[k] = rampWord(ramp, spreadIndex(focalPosition(g, p.x, p.y), g.spreadInterp));
            }
            return;
    }
}

void gradientRun(const RColor& fill, int32_t x0, int32_t x1, RPixel* out) {
    const auto& g = fill.data<GradientFill>();
    // A float ramp needs its dither and a float inverse needs the full point transform, so these
    // go pixel by pixel.
    if (!gradientSteps(g)) {
        for (int32_t x = x0; x < x1; ++x) out[x - x0] = gradientColor(fill, x);
        return;
    }
    uint32_t argb[kChunkPixels];
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        gradientArgbRun(g, x, end, fill.rasterizer->target().pixelRow, argb);
        argbToRPixel(out + (x - x0), argb, end - x);
    }
}

void gradientPaint(RColor& fill, int32_t x0, int32_t x1, bool opaque) {
    const Rasterizer& r = *fill.rasterizer;
    const RasterTarget& target = r.target();
    // This path overwrites the row's pixels with no blending against what was there.
    if (target.format != 0 && gradientSteps(fill.data<GradientFill>())) {
        // 32-bit targets take the ramp words straight into the row, as far as the memory goes.
        uint32_t* row = reinterpret_cast<uint32_t*>(target.rowPixels) + target.firstPixel + x0;
        const auto* end = reinterpret_cast<const uint32_t*>(target.bitsEnd);
        if (row >= end) return;
        const auto n = static_cast<int32_t>(std::min<ptrdiff_t>(x1 - x0, end - row));
        gradientArgbRun(fill.data<GradientFill>(), x0, x0 + n, target.pixelRow, row);
        // An opaque target must keep full alpha even where the ramp is translucent.
        if (opaque) {
            for (int32_t i = 0; i < n; ++i) row[i] |= 0xff000000u;
        }
        return;
    }
    RPixelChunk chunk;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        gradientRun(fill, x, end, chunk);
        r.procs().writeRun(r.target(), x, end, chunk, opaque);
    }
}

void gradientCompositeOpaque(RColor& fill, int32_t x0, int32_t x1, RPixel* dst) { gradientRun(fill, x0, x1, dst); }

// The colours pass through one chunk, so a run may be at most kChunkPixels wide. They cannot be
// written to dst directly as in the opaque version, because dst still holds the pixels to blend
// with.
void gradientCompositeTransparent(RColor& fill, int32_t x0, int32_t x1, RPixel* dst) {
    RPixelChunk chunk;
    gradientRun(fill, x0, x1, chunk);
    compositeFillColors(fill, chunk, false, dst, x1 - x0);
}

void gradientPixel(RColor& fill, int32_t x) { fill.color = gradientColor(fill, x); }

}  // namespace

GradientStops makeGradientStops(int32_t count, const uint8_t* ratios, const uint32_t* rgb, const float* alphaPercent) {
    GradientStops stops;
    stops.count = static_cast<uint8_t>(std::clamp(count, 0, 16));
    for (int32_t i = 0; i < stops.count; ++i) {
        stops.ratios[i] = ratios[i];
        // Percent is scaled to 0..255 and truncated: 50 gives 127.5 and is stored as 127, while
        // values above 100 end at 255.
        const int32_t alpha = std::clamp(saturatingTruncate(alphaPercent[i] / 100.0f * 255.0f), 0, 255);
        stops.colors[i] = (static_cast<uint32_t>(alpha) << 24) | (rgb[i] & 0xffffff);
    }
    return stops;
}

// Matrix and focal point are left out because they move the ramp without changing its colours, so
// fills that differ only there share one. All 16 stop slots are compared, so leftover values past
// the count would keep otherwise equal ramps apart.
GradientRampKey GradientFill::key() const {
    GradientRampKey k;
    k.gradientType = gradientType;
    k.stopCount = stops.count;
    k.ratios = stops.ratios;
    k.colors = stops.colors;
    k.spreadInterp = spreadInterp;
    return k;
}

MATRIX gradientDeviceInverse(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    const double det = static_cast<double>(l.a) * l.d - static_cast<double>(l.b) * l.c;
    MATRIX inverse;
    // A matrix that flattens the square, or has NaN in it, has no inverse. With zero linear
    // elements every pixel maps to the same gradient-space point.
    if (det == 0.0 || !(det == det)) {
        inverse.fixed = {0, 0, 0, 0};
        return inverse;
    }
    const double a = l.d / det, b = -l.b / det, c = -l.c / det, d = l.a / det;
    // A square whose half width of 16384 covers 100 pixels gives a = 163.84, so the device offset
    // 100 * 256 lands on 4194304, which is 2^22, the edge in gradient space.
    inverse.fixed = {saturatingRound(a * 65536.0), saturatingRound(b * 65536.0), saturatingRound(c * 65536.0),
                     saturatingRound(d * 65536.0)};
    // u = A⁻¹ · (256 · device) - 256 · A⁻¹ · t
    inverse.tx = saturatingRound(-256.0 * (a * m.tx + c * m.ty));
    inverse.ty = saturatingRound(-256.0 * (b * m.tx + d * m.ty));
    return inverse;
}

void buildRamp(const GradientFill& g, GradientRamp& ramp) {
    const bool linearRgb = (g.spreadInterp & 3) == kInterpolationLinearRgb;
    const auto toLinear = [](uint32_t c) { return saturatingTruncate(srgbToLinear(c / 255.0) * 255.0); };
    const auto toSrgb = [](int32_t c) { return saturatingTruncate(linearToSrgb(c / 255.0) * 255.0); };
    for (int32_t i = 0; i <= 256; ++i) {
        const Segment s = segmentAt(g.stops, i);
        std::array<int32_t, 4> entry{};
        for (int32_t lane = 0; lane < 4; ++lane) {
            int32_t from = channelOf(s.from, lane * 8), to = channelOf(s.to, lane * 8);
            const bool convert = linearRgb && lane < 3;
            if (convert) {
                from = toLinear(static_cast<uint32_t>(from));
                to = toLinear(static_cast<uint32_t>(to));
            }
            // Plain linear interpolation in integers: between 10 at position 0 and 110 at position
            // 200, position 50 gives (10 * 150 + 110 * 50) / 200 = 35.
            int32_t value = s.end - s.start < 1 ? from : (from * (s.end - i) + to * (i - s.start)) / (s.end - s.start);
            if (convert) value = toSrgb(value);
            entry[static_cast<size_t>(lane)] = value;
        }
        const int32_t a = entry[3];
        for (int32_t lane = 0; lane < 3; ++lane) {
            int32_t& c = entry[static_cast<size_t>(lane)];
            if (a == 0) c = 0;
            // Premultiplying comes after interpolation and the conversion back to sRGB, since both
            // work on straight colours. Alpha 127 turns 255 into (128 * 255) >> 8 = 127.
            if (a > 0 && a < 255) c = ((a + 1) * c) >> 8;
        }
        for (size_t lane = 0; lane < 4; ++lane) ramp[static_cast<size_t>(i)][lane] = static_cast<uint8_t>(std::clamp(entry[lane], 0, 255));
    }
}

void buildFloatRamp(const GradientFill& g, std::vector<std::array<float, 4>>& ramp) {
    const bool linearRgb = (g.spreadInterp & 3) == kInterpolationLinearRgb;
    // Filling this vector also switches painting over: gradientColor and gradientSteps choose the
    // float path by its not being empty.
    ramp.assign(257, {});
    for (int32_t i = 0; i <= 256; ++i) {
        const Segment s = segmentAt(g.stops, i);
        std::array<double, 4> from = lanesOf(s.from), to = lanesOf(s.to), value{};
        for (size_t lane = 0; lane < 4; ++lane) {
            const bool convert = linearRgb && lane < 3;
            double a = from[lane], b = to[lane];
            if (convert) {
                a = srgbToLinear(a / 255.0) * 255.0;
                b = srgbToLinear(b / 255.0) * 255.0;
            }
            double v = s.end - s.start < 1 ? a : (a * (s.end - i) + b * (i - s.start)) / (s.end - s.start);
            if (convert) v = linearToSrgb(v / 255.0) * 255.0;
            value[lane] = v;
        }
        const double alpha = value[3];
        const double scale = alpha <= 0.0 ? 0.0 : alpha < 255.0 ? (alpha + 1.0) / 255.0 : 1.0;
        // Stored red, green, blue, alpha.
        ramp[static_cast<size_t>(i)] = {static_cast<float>(value[2] * scale), static_cast<float>(value[1] * scale),
                                        static_cast<float>(value[0] * scale), static_cast<float>(alpha)};
    }
}

void RColor::setGradient(const ColorTransform& transform, bool linear, uint8_t spreadInterp, int32_t focal,
                         const MATRIX& matrix, const GradientStops& stops) {
    releaseCache();
    setFillKind(FillKind::Gradient);
    if (!kindData) kindData = std::make_shared<GradientFill>();
    auto& g = data<GradientFill>();
    color = {0, 0, 255, 255};
    g.spreadInterp = spreadInterp;
    // The focal value is a signed 9-bit number: 0x1c0 is sign-extended further down to -64, and
    // 0x40 stays 64.
    const int32_t focal9 = focal & 0x1ff;
    // A centred radial gradient counts as focal too unless its spread is pad.
    const bool focalType = !linear && (focal9 != 0 || (spreadInterp & 0x0c) != kSpreadPad);
    g.gradientType = linear ? kGradientLinear : focalType ? kGradientFocal : kGradientRadial;
    g.focal = static_cast<int16_t>(focalType ? (focal9 ^ 0x100) - 0x100 : focal9);
    g.ramp.reset();
    g.floatRamp.clear();
    g.matrix = matrix;
    g.stops = stops;
    g.stops.count = static_cast<uint8_t>(std::min<int32_t>(stops.count, 16));
    // Opaque holds until a stop's alpha is found below 255. The test follows the colour transform,
    // which may itself change alpha.
    mode = kModeOpaque;
    for (int32_t i = 0; i < g.stops.count; ++i) {
        if (transform.flags != 0) g.stops.colors[i] = transform.applyToColor(g.stops.colors[i]);
        if ((g.stops.colors[i] >> 24) != 255) mode = kModeSourceOver;
    }
}

bool prepareGradientFill(RColor& fill, Rasterizer& rasterizer) {
    auto& g = fill.data<GradientFill>();
    if (g.stops.count == 0) return false;
    GradientRampCache& cache = rasterizer.host().rampCache();
    // The key is kept so that the release later names the same cache entry even if the stops have
    // changed by then.
    g.rampKey = g.key();
    g.ramp = cache.lookup(g.rampKey);
    if (!g.ramp) {
        auto ramp = std::make_shared<GradientRamp>();
        buildRamp(g, *ramp);
        // Another fill may have inserted an equal key during the build, so the ramp returned
        // replaces the local one.
        g.ramp = cache.insert(g.rampKey, std::move(ramp));
    }
    g.rampOwner = &rasterizer.host();
    if (rasterizer.factor() > 4) buildFloatRamp(g, g.floatRamp);
    fill.paintRun = gradientPaint;
    // The opaque compositor overwrites dst, which is right only when no stop is translucent and no
    // blend group has to see the colours.
    fill.compositeRun = fill.mode != kModeOpaque || fill.blendGroup ? gradientCompositeTransparent : gradientCompositeOpaque;
    fill.pixelColor = gradientPixel;
    return true;
}

void releaseGradientFill(RColor& fill) {
    if (!fill.kindData) return;
    auto& g = fill.data<GradientFill>();
    // Gives back the one reference taken by lookup or insert. Clearing the ramp and owner below
    // makes a repeated call harmless to the count.
    if (g.ramp && g.rampOwner) g.rampOwner->rampCache().release(g.rampKey);
    g.ramp.reset();
    g.rampOwner = nullptr;
    g.floatRamp.clear();
}

void installPlainGradientPainters(RColor& fill) {
    // An unprepared record is left alone, as prepareGradientFill would choose its compositor again
    // anyway.
    if (fill.isPrepared()) fill.compositeRun = gradientCompositeTransparent;
}

}  // namespace lumio
