/*
 * Blurs lines of bytes or ARGB words with a fixed-point box of fractional width. The two public
 * blur functions pick the lane type and hand over to boxBlurLines, which derives the box once from
 * the line length and the amount, then sends the lines one by one through a single BoxBlurLine.
 * That object unpacks a line into 32-bit lanes, runs the passes between two scratch buffers and
 * packs the result. Rows and columns differ only in the layout steps.
 */
#include "render/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace lumio {

namespace {

// Gives 0 for 1 as well as for values that are no power of two, so 0 reads as "no shift": 64 gives
// 6, 96 gives 0.
int32_t boxBlurLog2IfPower(int32_t v) {
    if (v <= 0 || (v & (v - 1)) != 0) return 0;
    int32_t shift = 0;
    while ((1 << shift) < v) ++shift;
    return shift;
}

// How a value of the line's type splits into channels and back.
struct AlphaLanes {
    using Value = uint8_t;
    static constexpr int32_t kChannels = 1;
    static void unpack(Value v, uint32_t* lanes) { lanes[0] = v; }
    static Value pack(const uint32_t* lanes) { return static_cast<Value>(lanes[0]); }
};
struct ArgbLanes {
    using Value = uint32_t;
    static constexpr int32_t kChannels = 4;
    static void unpack(Value v, uint32_t* lanes) {
        lanes[0] = v >> 24;
        lanes[1] = (v >> 16) & 0xff;
        lanes[2] = (v >> 8) & 0xff;
        lanes[3] = v & 0xff;
    }
    static Value pack(const uint32_t* lanes) {
        // A pixel without alpha is transparent black.
        if (lanes[0] == 0) return 0;
        // Lanes are at most 255 after unpack and after boxPass, so the shifts need no masks.
        return lanes[0] << 24 | lanes[1] << 16 | lanes[2] << 8 | lanes[3];
    }
};

// One line's passes over a padded copy: `pad` positions of edge value on each side let every box read
// without clamping, which is the same as positions beyond the line reading its end values.
template <typename Lanes>
class BoxBlurLine {
public:
    static constexpr int32_t C = Lanes::kChannels;

    // The box reads N + 1 positions to each side and the slide to the next value reads N + 2
    // ahead, hence the padding. Both scratch lines share one allocation; params is held by
    // reference and must outlive the object.
    BoxBlurLine(const BoxBlurParams& params, int32_t length)
        : p_(params), length_(length), pad_(params.halfWidth() + 2),
          stride_(static_cast<size_t>(length + 2 * pad_) * C),
          lines_(new (std::nothrow) uint32_t[2 * stride_]) {}

    [[nodiscard]] bool ready() const { return lines_ != nullptr; }

    void run(const uint8_t* source, BlurLineLayout from, uint8_t* destination, BlurLineLayout to, int32_t passes) {
        uint32_t* current = lines_.get();
        uint32_t* other = current + stride_;
        for (int32_t i = 0; i < length_; ++i)
            Lanes::unpack(*reinterpret_cast<const typename Lanes::Value*>(source + i * from.valueStep),
                          current + static_cast<size_t>(pad_ + i) * C);
        for (int32_t pass = 0; pass < passes; ++pass) {
            // Each pass changes the end values, so the padding is renewed before the next one
            // reads it.
            padEdges(current);
            boxPass(current, other);
            // After the swap current is the newest result, whether the number of passes is odd or
            // even.
            std::swap(current, other);
        }
        for (int32_t i = 0; i < length_; ++i)
            *reinterpret_cast<typename Lanes::Value*>(destination + i * to.valueStep) = Lanes::pack(current + static_cast<size_t>(pad_ + i) * C);
    }

private:
    void padEdges(uint32_t* line) const {
        uint32_t* first = line + static_cast<size_t>(pad_) * C;
        uint32_t* last = line + static_cast<size_t>(pad_ + length_ - 1) * C;
        for (int32_t k = 1; k <= pad_; ++k) {
            std::memcpy(first - static_cast<size_t>(k) * C, first, sizeof(uint32_t) * C);
            std::memcpy(last + static_cast<size_t>(k) * C, last, sizeof(uint32_t) * C);
        }
    }

    // out[p] = (S(p) * R) >> 24, S(p) = A * (s[p-N] + ... + s[p+N]) + c * (s[p-N-1] + s[p+N+1]),
    // as a sliding inner sum and a sliding end pair.
    void boxPass(const uint32_t* in, uint32_t* out) const {
        const int32_t n = p_.halfWidth();
        const uint32_t a = static_cast<uint32_t>(p_.fullWeight());
        const uint32_t c = static_cast<uint32_t>(p_.endWeight);
        const uint32_t r = static_cast<uint32_t>(p_.reciprocal);
        const uint32_t* s = in + static_cast<size_t>(pad_) * C;  // s[0] of the line
        uint32_t inner[C] = {}, ends[C] = {};
        for (int32_t ch = 0; ch < C; ++ch) {
            for (int32_t k = -n; k <= n; ++k) inner[ch] += s[static_cast<ptrdiff_t>(k) * C + ch];
            ends[ch] = s[static_cast<ptrdiff_t>(-n - 1) * C + ch] + s[static_cast<ptrdiff_t>(n + 1) * C + ch];
        }
        uint32_t* o = out + static_cast<size_t>(pad_) * C;
        for (int32_t p = 0; p < length_; ++p) {
            const uint32_t* at = s + static_cast<ptrdiff_t>(p) * C;
            for (int32_t ch = 0; ch < C; ++ch) {
                // The product fits 32 bits: sum is at most 255 * W, so sum * r is at most 255 *
                // 2^24 + 255 * W, and W is at most 255.
                const uint32_t sum = a * inner[ch] + c * ends[ch];
                o[static_cast<ptrdiff_t>(p) * C + ch] = (sum * r) >> 24;
                const uint32_t leaving = at[static_cast<ptrdiff_t>(-n) * C + ch];
                const uint32_t entering = at[static_cast<ptrdiff_t>(n + 1) * C + ch];
                inner[ch] = inner[ch] + entering - leaving;
                // The pair for p + 1 is s[p-N] and s[p+N+2]: the value leaving the inner sum
                // becomes the left end, and the old right end has just entered the inner sum.
                // Unsigned wraparound on the way cancels out.
                ends[ch] = ends[ch] + leaving + at[static_cast<ptrdiff_t>(n + 2) * C + ch] -
                           at[static_cast<ptrdiff_t>(-n - 1) * C + ch] - entering;
            }
        }
    }

    const BoxBlurParams& p_;
    int32_t length_;
    int32_t pad_;
    size_t stride_;
    std::unique_ptr<uint32_t[]> lines_;
};

template <typename Lanes>
bool boxBlurLines(const uint8_t* source, BlurLineLayout from, uint8_t* destination, BlurLineLayout to, int32_t length,
                  int32_t lines, int32_t passes, double amount) {
    using Value = typename Lanes::Value;
    if (length <= 0 || lines <= 0) return true;
    BoxBlurParams params;
    if (!boxBlurParams(length, amount, params)) {
        // No blur: each line copied into the destination's layout (nothing to do in place).
        if (source == destination && from.lineStep == to.lineStep && from.valueStep == to.valueStep) return true;
        for (int32_t i = 0; i < lines; ++i) {
            for (int32_t p = 0; p < length; ++p) {
                *reinterpret_cast<Value*>(destination + i * to.lineStep + p * to.valueStep) =
                    *reinterpret_cast<const Value*>(source + i * from.lineStep + p * from.valueStep);
            }
        }
        return true;
    }
    if (passes <= 0) return true;
    // One object serves all lines; its scratch is allocated before the first write, so a failure
    // leaves the destination as it was.
    BoxBlurLine<Lanes> line(params, length);
    if (!line.ready()) return false;
    // For a transposed ARGB result the destination's lineStep is 4 and its valueStep the row
    // pitch, so line i fills column i.
    for (int32_t i = 0; i < lines; ++i) line.run(source + i * from.lineStep, from, destination + i * to.lineStep, to, passes);
    return true;
}

}  // namespace

bool boxBlurParams(int32_t length, double amount, BoxBlurParams& params) {
    // The box width, capped at 254 and at half the line.
    double r = std::min(amount, 254.0);
    // With half the line as the limit, lines of 1 or 2 values are never blurred and middleCount
    // cannot go negative. A length of 10 with an amount of 8 gives r = 5.
    if (length * 0.5 < r) r = length * 0.5;
    // Written as a negation so that a NaN amount also means no blur; params is left untouched.
    if (!(r > 1.0)) return false;
    // Sub-pixel precision that keeps the total weight at most 255.
    const int32_t s = r < 2 ? 6 : r < 4 ? 5 : r < 8 ? 4 : r < 16 ? 3 : r < 32 ? 2 : r < 64 ? 1 : 0;
    const int32_t a = 1 << s;
    const double h = r * 0.5 - 0.5;
    const auto n = static_cast<int32_t>(h);
    // The end weight is the fraction of h in units of 1 / a, cut to a whole number. r = 4 gives a
    // = 16, h = 1.5, n = 1, c = 8 and w = 64, a width of 64 / 16 = 4. From r = 64 on, a is 1 and c
    // is 0, so r = 100 gives the odd width 99.
    const auto c = static_cast<int32_t>(h * a - static_cast<double>(n) * a);
    const int32_t w = a * (2 * n + 1) + 2 * c;

    params.fullCount = n + 1;
    params.windowLength = 2 * (n + 1);
    params.fractionShift = s;
    params.endWeight = c;
    params.innerEndWeight = a - c;
    params.edgeSeed = a * params.windowLength;
    // One above the floored quotient, so that an even area keeps its value: w = 96 gives 174763,
    // and 255 * 96 * 174763 >> 24 is 255, where 174762 would give 254.
    params.reciprocal = 16777216 / w + 1;
    params.reciprocalHigh = 65536 / w;
    const double quotient = 65536.0 / w;
    params.reciprocalLow = static_cast<int32_t>((quotient - std::floor(quotient)) * 65536.0 + 1.0);
    params.weightShift = boxBlurLog2IfPower(w);
    params.endWeightShift = boxBlurLog2IfPower(c);
    params.innerEndWeightShift = boxBlurLog2IfPower(a - c);
    // The shift stays only when c and a - c have the same one: c = 8 and a - c = 8 keep 6 for w =
    // 64, while r = 1.01 (c = 0, a - c = 64) drops it to 0.
    if (params.weightShift != 0 && params.endWeightShift != params.innerEndWeightShift) params.weightShift = 0;
    params.middleCount = length - params.windowLength;
    return true;
}

bool boxBlurAlphaLines(const uint8_t* source, BlurLineLayout sourceLayout, uint8_t* destination, BlurLineLayout destinationLayout,
                       int32_t length, int32_t lines, int32_t passes, double amount) {
    return boxBlurLines<AlphaLanes>(source, sourceLayout, destination, destinationLayout, length, lines, passes, amount);
}

// Pointers and steps must keep each pixel on a uint32_t boundary, as the kernel reads and writes
// whole words.
bool boxBlurArgbLines(const uint8_t* source, BlurLineLayout sourceLayout, uint8_t* destination, BlurLineLayout destinationLayout,
                      int32_t length, int32_t lines, int32_t passes, double amount) {
    return boxBlurLines<ArgbLanes>(source, sourceLayout, destination, destinationLayout, length, lines, passes, amount);
}

}  // namespace lumio
