// Finishing a loaded glyph: the sub-pixel checks and refit, the move into 16.16, the transform,
// rotation and placement.

#include "text/fonts/truetype/OutlineFinishing.h"

#include <algorithm>
#include <cstdlib>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/OutlineDarkening.h"
#include "text/fonts/truetype/TrueTypeCodes.h"

namespace lumio::fonts::truetype {

namespace {

constexpr int32_t kPhantoms = 8;

// Refits the hinted coordinates of the refit axis to the unhinted ones by a least-squares scale and
// offset, limited so hinting cannot stretch the glyph by more than r/64.
void refitAxis(int32_t* hinted, const int32_t* unhinted, int32_t n) {
    int64_t so = 0, st = 0, soo = 0, sot = 0;
    int64_t tmax = INT64_MIN, tmin = INT64_MAX;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t o = unhinted[i], t = hinted[i];
        so += o, st += t, soo += o * o, sot += o * t;
        tmax = std::max(tmax, t), tmin = std::min(tmin, t);
    }
    const int64_t cov = (sot - st * so / n) >> 6;
    const int64_t k = cov != 0 ? (soo - so * so / n) / cov : 64;
    const int64_t e = (tmax - tmin) >> 6;
    const int64_t r = e != 0 ? std::min<int64_t>((tmax - tmin + 64) / e, 72) : 64;
    const int64_t s = k > r ? r : std::max<int64_t>(k, 4096 / r);
    const int64_t offset = std::clamp<int64_t>((so - ((s * st) >> 6)) / n, -64, 64);
    for (int32_t i = 0; i < n; ++i) hinted[i] = static_cast<int32_t>(((hinted[i] * s) >> 6) + offset);
}

// The glyph's length along the refit axis per pixel of size, folded into the request's low byte;
// true when it exceeds what the threshold allows at this size.
bool tooComplex(const Zone& zone, const FinishSettings& s, const int32_t* axis, int32_t& requestFlags) {
    const int32_t h = s.globalPpem != 0 ? s.globalPpem : 1;
    int64_t sum = 0;
    for (int32_t k = 0; k < zone.contourCount; ++k) {
        const int32_t first = zone.contourStarts[k], last = zone.contourEnds[k];
        if (last <= first) continue;
        for (int32_t i = first; i <= last; ++i) sum += std::llabs(int64_t{axis[i == last ? first : i + 1]} - axis[i]);
    }
    const int64_t l = sum / h;
    const int64_t q = l + 2 < 0 ? (l + 5) >> 2 : (l + 2) >> 2;
    const int64_t c = std::min<int64_t>(q + (requestFlags & 0xFF), 255);
    requestFlags = (requestFlags & ~0xFF) | static_cast<int32_t>(c);
    const int64_t m = std::max<int64_t>((s.ppem + 0x8000) >> 16, 6);
    return static_cast<uint64_t>(s.options & 0xFF) < static_cast<uint64_t>(c * 256) / static_cast<uint64_t>(m * m);
}

// The translation of step 6: the origin minus phantom 1, snapped to the pixel per the hinting rules.
int64_t snapOffset(int64_t v) { return (v + 0x8000) & ~int64_t{0xFFFF}; }

}  // namespace

int32_t finishGlyphOutline(Zone& zone, const FinishSettings& s, int32_t& requestFlags, int64_t& signedArea) {
    const int32_t points = firstPhantom(zone);
    const int32_t all = points + kPhantoms;
    if (s.renderMode == 7) {
        if ((s.options & 0x200) && !(requestFlags & kTTHintingEffective) && s.hasInstructions) {
            return kTTRunHintingUseless;
        }
        const bool onX = s.xFactor != 1;
        if (points > 0) refitAxis(onX ? zone.x : zone.y, onX ? zone.scaledX : zone.scaledY, points);
        if ((s.options & 0x100) && s.ppem <= (32 << 16) && s.hinted &&
            tooComplex(zone, s, onX ? zone.x : zone.y, requestFlags)) {
            return kTTRunTooComplex;
        }
    }
    for (int32_t i = 0; i < points; ++i) {
        zone.x[i] = static_cast<int32_t>(static_cast<uint32_t>(zone.x[i]) << 10);
        zone.y[i] = static_cast<int32_t>(static_cast<uint32_t>(zone.y[i]) << 10);
    }
    if (s.darkening) {
        // A hinted glyph with instructions keeps its heights on whole pixels.
        const bool keepPixels = !s.retryMode && s.hinted && s.hasInstructions;
        darkenOutline(zone, DarkeningAmounts{s.darkenX, keepPixels ? s.darkenYBold : s.darkenY, keepPixels},
                      signedArea);
    }
    if ((s.classWord & 0x2000) || s.renderMode == 7) {
        const int32_t factor = fixedDivide(0x10000, s.retryFactor << 16);
        transformPoints(static_cast<uint32_t>(all), zone.x, zone.y, s.pixelMatrix, s.xScaleUnrounded,
                        s.yScaleUnrounded, factor, factor);
    }
    if (s.rxy == 0 && s.ryx == 0 && (s.rxx == 0x10000 || s.rxx == -0x10000) && (s.ryy == 0x10000 || s.ryy == -0x10000)) {
        // Unrotated, possibly mirrored: only signs change, an axis at a time.
        if (s.rxx < 0) {
            for (int32_t i = 0; i < all; ++i) zone.x[i] = -zone.x[i];
        }
        if (s.ryy < 0) {
            for (int32_t i = 0; i < all; ++i) zone.y[i] = -zone.y[i];
        }
    } else {
        for (int32_t i = 0; i < all; ++i) {
            const int32_t x = zone.x[i], y = zone.y[i];
            zone.x[i] = fixedMultiply(s.rxx, x) + fixedMultiply(s.rxy, y);
            zone.y[i] = fixedMultiply(s.ryx, x) + fixedMultiply(s.ryy, y);
        }
    }
    int64_t dx = int64_t{s.originX} - int64_t{zone.x[points]} * 1024;
    int64_t dy = int64_t{s.originY} - int64_t{zone.y[points]} * 1024;
    if (s.hinted) {
        if (s.renderMode == 7) {
            if (s.transformA == 0) dx = snapOffset(dx);
            if (s.transformB == 0) dy = snapOffset(dy);
        } else if (s.transformA == 0 || s.transformB == 0) {
            dx = snapOffset(dx);
            dy = snapOffset(dy);
        }
    }
    if (dx != 0 || dy != 0) {
        const int32_t ox = static_cast<int32_t>(dx), oy = static_cast<int32_t>(dy);
        for (int32_t i = 0; i < points; ++i) {
            zone.x[i] += ox;
            zone.y[i] += oy;
        }
        // The phantoms stay in 26.6: they move by the offset's 26.6 part.
        for (int32_t i = points; i < all; ++i) {
            zone.x[i] += ox >> 10;
            zone.y[i] += oy >> 10;
        }
    }
    return kTTOk;
}

}  // namespace lumio::fonts::truetype
