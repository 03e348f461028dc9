/*
 * Turns blocks of 256 samples into 512 coded bits and back, using overlapping 256-point transforms
 * that advance 128 samples at a time. The encoder measures band energies over the block's two
 * transforms, writes them as table indexes, then quantises both sets of coefficients. The bit
 * allocation is never written: both directions derive it from the same reconstructed energies
 * through nellyAllocateBits, so its integer arithmetic is part of the format. A handle carries 128
 * values from one block to the next, so a stream needs one handle and its blocks in order. Bit
 * positions live in the caller's NellyBlockIO and move on with each call.
 */
#include "media/codecs/NellyCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <new>

namespace lumio::media {

namespace {

constexpr uint64_t kNellyMagic = 0xFACE;
// The type stored in a handle keeps an encoder from being passed to the decoder's functions and
// the reverse, since both share one struct.
constexpr uint8_t kNellyEncoderType = 10;
constexpr uint8_t kNellyDecoderType = 11;
constexpr int32_t kHalf = 128;
// The top 4 of the 128 coefficients are not coded: the encoder ignores them and the decoder leaves
// them zero.
constexpr int32_t kCoded = 124;
constexpr int32_t kBands = 23;
// The coefficient bits of one transform. A block holds 6 + 22 x 5 = 116 bits of energies and 2 x
// 198 = 396 bits of coefficients, 512 bits or 64 bytes together.
constexpr int32_t kFrameBits = 198;
constexpr int32_t kMaxBitsPerCoefficient = 6;
// Bounds the search for an offset in nellyAllocateBits, so it ends even when no offset gives
// exactly the target sum.
constexpr int32_t kMaxAllocationSteps = 19;
// 16-bit input gives band energies below about 48000 (a gain of 2^23); the deltas of crafted blocks
// can climb past 262144, where the gain 2^(E / 2048) overflows a float and the transform makes NaN
// samples that stay in the kept half. Decoded energies stop at a gain of 2^32, finite all through.
constexpr int32_t kMaxDecodedBandEnergy = 32 * 2048;

// Band b covers coefficients kBandStarts[b] up to but not including kBandStarts[b + 1]. Widths
// grow from 2 to 15, and the last entry must equal kCoded.
constexpr std::array<int32_t, kBands + 1> kBandStarts = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 21,  24,
                                                         28, 32, 37, 43, 49, 56, 64, 73, 83, 95, 109, 124};

// Absolute energies for the first band, picked by a 6-bit index. An energy is 2048 times the
// base-2 logarithm of an amplitude, so 2048 more doubles the gain.
constexpr std::array<int32_t, 64> kStartEnergies = {
    3134,  5342,  6870,  7792,  8569,  9185,  9744,  10191, 10631, 11061, 11434, 11770, 12116, 12513, 12925, 13300,
    13674, 14027, 14352, 14716, 15117, 15477, 15824, 16157, 16513, 16804, 17090, 17401, 17679, 17948, 18238, 18520,
    18764, 19078, 19381, 19640, 19921, 20205, 20500, 20813, 21162, 21465, 21794, 22137, 22453, 22756, 23067, 23350,
    23636, 23926, 24227, 24521, 24819, 25107, 25414, 25730, 26120, 26497, 26895, 27344, 27877, 28463, 29426, 31355};

// Energy steps from one band to the next, picked by a 5-bit index. The step is taken from the
// reconstructed energy of the band below.
constexpr std::array<int32_t, 32> kEnergyDeltas = {
    -11725, -9420, -7910, -6801, -5948, -5233, -4599, -4039, -3507, -3030, -2596, -2170, -1774, -1383, -1016, -660,
    -329,   -1,    337,   696,   1085,  1512,  1962,  2433,  2968,  3569,  4314,  5279,  6622,  8154,  10076, 12975};

// The table for b bits holds 2^b amplitudes, relative to the band's gain. Entries must ascend,
// because quantise bisects them, and their positions are the codes in the stream.
constexpr float kQuant1[] = {-0.847256f, 0.722471f};
constexpr float kQuant2[] = {-1.524748f, -0.453148f, 0.375361f, 1.47179f};
constexpr float kQuant3[] = {-1.982258f, -1.192938f, -0.582937f, -0.069378f, 0.390957f, 0.90692f, 1.486274f, 2.221541f};
constexpr float kQuant4[] = {-2.388787f, -1.806754f, -1.410542f, -1.077361f, -0.799501f, -0.555811f,
                             -0.333402f, -0.132449f, 0.056802f,  0.254877f,  0.477355f,  0.738685f,
                             1.044306f,  1.395446f,  1.809875f,  2.391876f};
constexpr float kQuant5[] = {-2.389383f, -1.988468f, -1.751404f, -1.564312f, -1.392213f, -1.216465f, -1.04695f,
                             -0.89051f,  -0.764558f, -0.645458f, -0.525928f, -0.405955f, -0.302972f, -0.20969f,
                             -0.123987f, -0.047923f, 0.025773f,  0.100134f,  0.173718f,  0.258554f,  0.35229f,
                             0.456988f,  0.576775f,  0.700316f,  0.842552f,  1.009388f,  1.182135f,  1.353456f,
                             1.532082f,  1.733262f,  1.972235f,  2.397814f};
constexpr float kQuant6[] = {
    -2.575631f, -2.057332f, -1.898492f, -1.772781f, -1.66626f,  -1.574218f, -1.499332f, -1.431664f,
    -1.365228f, -1.300099f, -1.228093f, -1.158858f, -1.092125f, -1.013574f, -0.920285f, -0.828705f,
    -0.737489f, -0.644776f, -0.559094f, -0.485714f, -0.411032f, -0.34597f,  -0.285116f, -0.234162f,
    -0.187058f, -0.14425f,  -0.110717f, -0.073968f, -0.036561f, -0.007329f, 0.020361f,  0.047904f,
    0.075197f,  0.0981f,    0.122039f,  0.1459f,    0.169435f,  0.197046f,  0.225243f,  0.255687f,
    0.28701f,   0.31971f,   0.352583f,  0.388907f,  0.433492f,  0.476946f,  0.520482f,  0.564453f,
    0.612204f,  0.668593f,  0.734165f,  0.803216f,  0.878404f,  0.956621f,  1.039707f,  1.129377f,
    1.221116f,  1.308028f,  1.40248f,   1.505682f,  1.622773f,  1.772496f,  1.943088f,  2.290393f};
// Indexed by bits per coefficient. Callers must leave out coefficients with zero bits, for which
// there is no table.
constexpr const float* kQuantTables[kMaxBitsPerCoefficient + 1] = {nullptr, kQuant1, kQuant2, kQuant3,
                                                                   kQuant4, kQuant5, kQuant6};

// The window and the rotations of the transform, made once. The 256-point MDCT folds its windowed
// input into 128 values and takes their DCT-IV, computed as a 64-point complex FFT between a pre- and
// a post-rotation; the inverse is the same DCT-IV unfolded.
struct NellyTransformTables {
    static constexpr int32_t kFft = kHalf / 2;
    NellyTransformTables() {
        // The sine window satisfies w[n]^2 + w[n + 128]^2 = 1. It is applied once before coding
        // and once after, so the overlapped halves add up to the original level.
        for (int32_t n = 0; n < 2 * kHalf; ++n)
            window[static_cast<size_t>(n)] = float(std::sin(M_PI * (n + 0.5) / 256.0));
        for (int32_t n = 0; n < kFft; ++n) {
            pre[static_cast<size_t>(n)] = std::polar(1.0f, float(-M_PI * (4 * n + 1) / (4.0 * kHalf)));
            post[static_cast<size_t>(n)] = std::polar(1.0f, float(-M_PI * n / kHalf));
            roots[static_cast<size_t>(n)] = std::polar(1.0f, float(-2 * M_PI * n / kFft));
            int32_t reversed = 0;
            // Reverses the six bits of n, so 1 becomes 32 and 3 becomes 48.
            for (int32_t bit = 1, from = n; bit < kFft; bit <<= 1, from >>= 1) reversed = (reversed << 1) | (from & 1);
            bitReversed[static_cast<size_t>(n)] = reversed;
        }
    }
    std::array<float, 2 * kHalf> window{};
    std::array<std::complex<float>, kFft> pre{};
    std::array<std::complex<float>, kFft> post{};
    std::array<std::complex<float>, kFft> roots{};
    std::array<int32_t, kFft> bitReversed{};
};

const NellyTransformTables& transformTables() {
    // Built on the first call and only read afterwards, so all handles share one set. C++ makes
    // this initialisation happen once even when threads race to it.
    static const NellyTransformTables tables;
    return tables;
}

// out[k] = sum u[n] cos(pi/128 (n + 1/2)(k + 1/2)), for 128 values.
void dct4(const float* u, float* out) {
    const NellyTransformTables& t = transformTables();
    constexpr int32_t n64 = NellyTransformTables::kFft;
    std::array<std::complex<float>, n64> z{};
    for (int32_t n = 0; n < n64; ++n) {
        // Packs 128 real values into 64 complex ones, an even-indexed value with its mirror from
        // the end: n = 0 takes u[0] and u[127], n = 63 takes u[126] and u[1]. Storing them in
        // bit-reversed order lets the in-place passes below finish in natural order.
        z[static_cast<size_t>(t.bitReversed[static_cast<size_t>(n)])] =
            std::complex<float>(u[2 * n], u[kHalf - 1 - 2 * n]) * t.pre[static_cast<size_t>(n)];
    }
    for (int32_t length = 2; length <= n64; length <<= 1) {
        // A pass of this length needs only every stride-th root of the 64-point table: length 2
        // uses root 0 alone, length 64 uses the first 32.
        const int32_t stride = n64 / length;
        for (int32_t start = 0; start < n64; start += length) {
            for (int32_t j = 0; j < length / 2; ++j) {
                std::complex<float>& a = z[static_cast<size_t>(start + j)];
                std::complex<float>& b = z[static_cast<size_t>(start + j + length / 2)];
                const std::complex<float> turned = b * t.roots[static_cast<size_t>(j * stride)];
                // b is replaced before a, because the difference still needs the old a.
                b = a - turned;
                a += turned;
            }
        }
    }
    for (int32_t k = 0; k < n64; ++k) {
        const std::complex<float> y = z[static_cast<size_t>(k)] * t.post[static_cast<size_t>(k)];
        // Real parts give the even outputs going up, and negated imaginary parts give the odd
        // outputs going down: k = 0 fills out[0] and out[127].
        out[2 * k] = y.real();
        out[kHalf - 1 - 2 * k] = -y.imag();
    }
}

// X[k] = 1/8 sum w[n] x[n] cos(pi/128 (n + 1/2 + 64)(k + 1/2)), over the 256 samples of input.
void forwardTransform(const float* input, float* coefficients) {
    const NellyTransformTables& t = transformTables();
    constexpr int32_t quarter = kHalf / 2;
    auto z = [&](int32_t n) { return input[n] * t.window[static_cast<size_t>(n)]; };
    std::array<float, kHalf> folded{};
    for (int32_t n = 0; n < quarter; ++n) {
        // Folds 256 windowed samples into 128 values: the second half goes to entries 0 to 63, the
        // first half to entries 64 to 127. The aliasing this makes cancels when the decoder
        // overlaps neighbouring transforms.
        folded[static_cast<size_t>(n)] = -z(3 * quarter - 1 - n) - z(3 * quarter + n);
        folded[static_cast<size_t>(quarter + n)] = z(n) - z(2 * quarter - 1 - n);
    }
    dct4(folded.data(), coefficients);
    // Applying the 128-point DCT-IV twice multiplies by 64. Dividing by 8 here and by 8 again in
    // inverseTransform brings the round trip back to unit gain.
    for (int32_t k = 0; k < kHalf; ++k) coefficients[k] /= 8;
}

// y[n] = 1/8 w[n] sum X[k] cos(...); the first half overlaps the kept half, which the second replaces.
void inverseTransform(const float* coefficients, float* kept, float* output) {
    const NellyTransformTables& t = transformTables();
    constexpr int32_t quarter = kHalf / 2;
    std::array<float, kHalf> v{};
    dct4(coefficients, v.data());
    auto y = [&](int32_t n) {
        float unfolded = 0;
        // Mirrors the fold of forwardTransform: n = 0 reads v[64], n = 64 reads -v[127], and n =
        // 191 and n = 192 both read -v[0].
        if (n < quarter) {
            unfolded = v[static_cast<size_t>(n + quarter)];
        } else if (n < 3 * quarter) {
            unfolded = -v[static_cast<size_t>(3 * quarter - 1 - n)];
        } else {
            unfolded = -v[static_cast<size_t>(n - 3 * quarter)];
        }
        return unfolded * t.window[static_cast<size_t>(n)] / 8;
    };
    for (int32_t n = 0; n < kHalf; ++n) {
        // The kept half must be added before the next line overwrites it with this transform's
        // second half.
        output[n] = y(n) + kept[n];
        kept[n] = y(kHalf + n);
    }
}

// Reads and writes of the block's bits, least significant first, going round the coded buffer.
class NellyBits {
public:
    // The position is held by reference, so the caller's record advances with every read or write.
    // It must start with byte below size and bit at most 7, which checkCall ensures.
    NellyBits(uint8_t* data, uint16_t size, uint16_t& byte, uint8_t& bit)
        : data_(data), size_(size), byte_(byte), bit_(bit) {}

    // Takes at most 8 bits at a time, because a value may touch only two bytes.
    void write(uint32_t value, int32_t bits) {
        value &= (1u << bits) - 1;
        // A write that starts on a byte boundary replaces the whole byte, so old buffer contents
        // there need no clearing first. Elsewhere the bits are ORed in above those already
        // written.
        data_[byte_] = bit_ == 0 ? static_cast<uint8_t>(value) : static_cast<uint8_t>(data_[byte_] | (value << bit_));
        const int32_t end = bit_ + bits;
        if (end >= 8) {
            advance();
            // Uses the old bit_, so bit_ is updated last. With bit_ = 6 and 5 bits, two go to the
            // top of this byte, three to the bottom of the next, and bit_ becomes 3.
            if (end > 8) data_[byte_] = static_cast<uint8_t>(value >> (8 - bit_));
            bit_ = static_cast<uint8_t>(end - 8);
        } else {
            bit_ = static_cast<uint8_t>(end);
        }
    }
    [[nodiscard]] uint32_t read(int32_t bits) {
        uint32_t value = data_[byte_] >> bit_;
        const int32_t end = bit_ + bits;
        if (end >= 8) {
            // The count of bits taken from the first byte, which is where the bits from the next
            // byte are placed. When the value ends exactly on the boundary, the next byte is not
            // read.
            const int32_t low = 8 - bit_;
            advance();
            if (end > 8) value |= uint32_t{data_[byte_]} << low;
            bit_ = static_cast<uint8_t>(end - 8);
        } else {
            bit_ = static_cast<uint8_t>(end);
        }
        return value & ((1u << bits) - 1);
    }
    // Writes zero bits in pieces of at most 8, the limit of a single write.
    void fill(int32_t bits) {
        for (; bits >= 8; bits -= 8) write(0, 8);
        if (bits > 0) write(0, bits);
    }
    void skip(int32_t bits) {
        for (; bits >= 8; bits -= 8) (void)read(8);
        if (bits > 0) (void)read(bits);
    }

private:
    // Wraps to the start after the last byte, so a block may run across the end of the buffer.
    void advance() { byte_ = static_cast<uint16_t>(byte_ + 1 == size_ ? 0 : byte_ + 1); }

    uint8_t* data_;
    uint16_t size_;
    uint16_t& byte_;
    uint8_t& bit_;
};

// The left shift that brings the highest set bit of the magnitude to bit 30: 1 gives 30 and 20000
// gives 16. Zero has no such bit and answers 31.
int32_t headroom(int32_t value) {
    if (value == 0) return 31;
    // Negating in 64 bits gives even the lowest int32_t a magnitude.
    uint32_t magnitude = static_cast<uint32_t>(value < 0 ? -int64_t{value} : value);
    int32_t log2 = 0;
    while (magnitude >>= 1) ++log2;
    return 30 - log2;
}

int32_t signedShift(int32_t value, int32_t shift) {
    // The left shift goes through unsigned so that negative values shift without signed overflow.
    // A right shift rounds down, so -3 shifted by -1 gives -2.
    return shift >= 0 ? static_cast<int32_t>(static_cast<uint32_t>(value) << shift) : value >> -shift;
}

// Bits per coefficient at an offset, clamped to 0..6, and their sum.
int32_t bitsAt(const int16_t* scaled, int32_t offset, int32_t base, int32_t* allocation) {
    int32_t sum = 0;
    for (int32_t k = 0; k < kCoded; ++k) {
        int32_t bits = 0;
        // One bit is given for each 2^base above the offset, rounded to nearest. With base 11, a
        // scaled value of 10000 and an offset of 3000, (7000 + 1024) >> 11 gives 3 bits. Raising
        // the offset can therefore only lower the sum.
        if (scaled[k] >= offset)
            bits = std::clamp((scaled[k] - offset + (1 << (base - 1))) >> base, 0, kMaxBitsPerCoefficient);
        // The search passes null, as it needs only the sum.
        if (allocation != nullptr) allocation[k] = bits;
        sum += bits;
    }
    return sum;
}

// The index of the table value nearest target (the lowest on a tie).
template <size_t N>
int32_t nearestIndex(const std::array<int32_t, N>& table, int32_t target) {
    int32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < N; ++i) {
        // Widened to 64 bits so that neither the difference nor its square overflows.
        const int64_t difference = int64_t{table[i]} - target;
        if (difference * difference < bestDistance) {
            bestDistance = difference * difference;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// The quantiser index of value in the b-bit table: bisection to the nearest entry, the lower on a tie.
int32_t quantise(float value, int32_t bits) {
    const float* table = kQuantTables[bits];
    int32_t low = 0;
    int32_t high = (1 << bits) - 1;
    // Narrows to two neighbouring entries. For 0.0 in the 2-bit table the pair is entries 1 and 2,
    // at distances 0.453 and 0.375, so the answer is 2.
    while (high - low > 1) {
        const int32_t middle = (low + high) / 2;
        if (value < table[middle]) {
            high = middle;
        } else {
            low = middle;
        }
    }
    // The bisection never compares the first and last entries, so values beyond either end are
    // settled here.
    if (value <= table[low]) return low;
    if (value >= table[high]) return high;
    return value - table[low] <= table[high] - value ? low : high;
}

// Each band's reconstructed energy spread over its coefficients, with its amplitude gain
// 2^(direction x E / 2048): 1 gives the decoder's gain, -1 the encoder's normalisation.
void spreadEnergies(const int32_t* bandEnergies, double direction, float* energies, float* gains) {
    for (int32_t band = 0; band < kBands; ++band) {
        // An energy of 20480 gives a gain of 2^10 = 1024 with direction 1, and 1/1024 with
        // direction -1.
        const auto gain = float(std::exp2(direction * bandEnergies[band] / 2048.0));
        for (int32_t k = kBandStarts[static_cast<size_t>(band)]; k < kBandStarts[static_cast<size_t>(band + 1)]; ++k) {
            energies[k] = float(bandEnergies[band]);
            gains[k] = gain;
        }
    }
}

}  // namespace

// The state behind both handle kinds. The magic number marks a handle as live and is checked
// before the type on each use.
struct NellyHandle {
    uint64_t magic = kNellyMagic;
    uint8_t type = 0;
    // Null in encoders, and optional in decoders, which then use positive noise.
    NellyNoiseSign noise = nullptr;
    // The encoder's previous 128 input samples, or the decoder's kept half of the last inverse transform.
    std::array<float, kHalf> state{};
};

// Finds one offset for all coefficients at which their bits add up to kFrameBits, or as near as
// the search gets, and answers the sum, at most kFrameBits. Encoder and decoder must reach
// identical results, so a change to any rounding or tie here makes existing streams unreadable.
int32_t nellyAllocateBits(const float* energies, int32_t* allocation) {
    int32_t largest = 0;
    for (int32_t k = 0; k < kCoded; ++k) largest = std::max(largest, static_cast<int32_t>(energies[k]));
    // Scales the largest energy to between 16384 and 32767, the top of int16_t: 10000 is shifted
    // left by 1, 40000 right by 1, both to 20000.
    const int32_t shift = headroom(largest) - 16;
    std::array<int16_t, kCoded> scaled{};
    int32_t sum = 0;
    for (int32_t k = 0; k < kCoded; ++k) {
        auto value = static_cast<int16_t>(signedShift(static_cast<int32_t>(energies[k]), shift));
        // Keeps three quarters of the scaled energy, 20000 becoming 15000, so each further bit
        // takes about 2731 units of energy rather than 2048.
        value = static_cast<int16_t>((3 * value) >> 2);
        scaled[static_cast<size_t>(k)] = value;
        sum += value;
    }
    // Moves with the shift, so that the cost of one bit stays the same in unscaled energy.
    const int32_t base = shift + 11;
    // If no coefficient were clamped, the bits would add up to the target at offset (sum - 198 x
    // 2^base) / 124. This is the numerator of that first guess.
    const int32_t excess = sum - (kFrameBits << base);
    const int32_t excessRoom = headroom(excess);
    const auto normalised = static_cast<int32_t>((int64_t{excess} << excessRoom) >> 16);
    // Divides by 124 in fixed point, as 4228 / 2^19 is about 1/124, and undoes the normalising
    // shift. With base 11 and a sum of 1000000, the excess is 594496 and the offset 4794.
    auto offset = static_cast<int16_t>(signedShift((4228 * normalised) >> 15, 12 - excessRoom));
    int32_t total = bitsAt(scaled.data(), offset, base, nullptr);
    int32_t steps = 1;
    if (total != kFrameBits) {
        // Steps of a size from the distance, until the sum crosses the target.
        auto q = static_cast<int16_t>(total - kFrameBits);
        int32_t doublings = 0;
        // The distance is doubled up towards the 16-bit limit to keep precision in the product
        // below. It cannot be zero here, which the second loop relies on to end.
        if (q > 0) {
            while (q <= 16383) {
                q = static_cast<int16_t>(q * 2);
                ++doublings;
            }
        } else {
            while (q >= -16385) {
                q = static_cast<int16_t>(q * 2);
                ++doublings;
            }
        }
        // The distance times 2^base / 124, the change of offset that would remove it if no
        // coefficient were clamped. With base 11 and 62 bits too many, it comes to 1023 after
        // truncation. Its sign raises the offset when there are too many bits and lowers it when
        // too few.
        const int32_t step = signedShift((4228 * q) >> 15, base - doublings - 4);
        int16_t previousOffset = offset;
        int32_t previousTotal = total;
        do {
            previousOffset = offset;
            previousTotal = total;
            offset = static_cast<int16_t>(offset + step);
            total = bitsAt(scaled.data(), offset, base, nullptr);
            // Counts the sums tried, over this loop and the bisection together, up to 20 with the
            // first guess.
            ++steps;
        } while ((total - kFrameBits) * (previousTotal - kFrameBits) > 0 && steps <= kMaxAllocationSteps);
        if (total != kFrameBits) {
            // Bisection between the two sides of the target.
            int16_t largerOffset = total > kFrameBits ? offset : previousOffset;
            int32_t largerTotal = total > kFrameBits ? total : previousTotal;
            int16_t smallerOffset = total > kFrameBits ? previousOffset : offset;
            int32_t smallerTotal = total > kFrameBits ? previousTotal : total;
            while (steps <= kMaxAllocationSteps && total != kFrameBits) {
                const auto middle = static_cast<int16_t>((smallerOffset + largerOffset) >> 1);
                total = bitsAt(scaled.data(), middle, base, nullptr);
                ++steps;
                if (total > kFrameBits) {
                    largerOffset = middle;
                    largerTotal = total;
                } else {
                    smallerOffset = middle;
                    smallerTotal = total;
                }
            }
            // Takes the side nearer the target, and on a tie the one with fewer bits, which needs
            // no cutting below.
            offset =
                std::abs(largerTotal - kFrameBits) < std::abs(smallerTotal - kFrameBits) ? largerOffset : smallerOffset;
        }
    }
    // Runs once more at the chosen offset, this time storing the bits per coefficient.
    total = bitsAt(scaled.data(), offset, base, allocation);
    if (total > kFrameBits) {
        // The coefficients past the target get nothing.
        int32_t counted = 0;
        for (int32_t k = 0; k < kCoded; ++k) {
            if (counted + allocation[k] >= kFrameBits) {
                // The coefficient that reaches the target gets only what is left: with 195 bits
                // counted and 5 wanted, it gets 3.
                allocation[k] = kFrameBits - counted;
                std::fill(allocation + k + 1, allocation + kCoded, 0);
                break;
            }
            counted += allocation[k];
        }
        total = kFrameBits;
    }
    return total;
}

namespace {

int32_t createHandle(NellyHandle** handle, uint8_t type, NellyNoiseSign noise) {
    // On success the caller owns the new handle and must release it with the destroy function of
    // the same kind. If memory runs out, the caller's pointer is null and an error code is
    // returned, not an exception.
    if (handle == nullptr) return kNellyNoRecord;
    *handle = new (std::nothrow) NellyHandle;
    if (*handle == nullptr) return kNellyNoMemory;
    (*handle)->type = type;
    (*handle)->noise = noise;
    return kNellyOk;
}

int32_t destroyHandle(NellyHandle** handle, uint8_t type) {
    // The caller's pointer is nulled on success, so a second call through it ends here. A handle
    // of the other kind is refused and left intact.
    if (handle == nullptr || *handle == nullptr) return kNellyNoRecord;
    if ((*handle)->magic != kNellyMagic) return kNellyBadHandle;
    if ((*handle)->type != type) return kNellyNotAnEncoder;
    (*handle)->magic = 0;
    (*handle)->type = 0;
    delete *handle;
    *handle = nullptr;
    return kNellyOk;
}

int32_t checkCall(const NellyHandle* handle, const NellyBlockIO* io, uint8_t type, int32_t typeError) {
    // The handle is checked before its type is read, and the record before its fields.
    if (handle == nullptr || handle->magic != kNellyMagic) return kNellyBadHandle;
    if (handle->type != type) return typeError;
    if (io == nullptr) return kNellyNoRecord;
    if (io->coded == nullptr) return kNellyNoCodedBuffer;
    if (io->pcm == nullptr) return kNellyNoPcm;
    // Also refuses a buffer of size zero. Both positions must be valid in either direction,
    // although a call moves only one of them.
    if (io->readByte >= io->codedSize) return kNellyBadReadByte;
    if (io->writeByte >= io->codedSize) return kNellyBadWriteByte;
    if (io->readBit > 7) return kNellyBadReadBit;
    if (io->writeBit > 7) return kNellyBadWriteBit;
    return kNellyOk;
}

}  // namespace

int32_t NellyEncoderCreate(NellyHandle** handle) { return createHandle(handle, kNellyEncoderType, nullptr); }

int32_t NellyDecoderCreate(NellyHandle** handle, NellyNoiseSign noise) {
    return createHandle(handle, kNellyDecoderType, noise);
}

int32_t NellyEncoderDestroy(NellyHandle** handle) { return destroyHandle(handle, kNellyEncoderType); }

int32_t NellyDecoderDestroy(NellyHandle** handle) { return destroyHandle(handle, kNellyDecoderType); }

int32_t NellyEncode(NellyHandle* handle, NellyBlockIO* io) {
    if (const int32_t error = checkCall(handle, io, kNellyEncoderType, kNellyNotAnEncoder)) return error;
    std::array<float, 3 * kHalf> input{};
    // Lays the previous 128 samples before the 256 new ones, so the two transforms start at 0 and
    // 128 and overlap by half. A new handle supplies zeros.
    std::copy(handle->state.begin(), handle->state.end(), input.begin());
    for (int32_t n = 0; n < 2 * kHalf; ++n) input[static_cast<size_t>(kHalf + n)] = io->pcm[n];
    std::copy(input.begin() + 2 * kHalf, input.end(), handle->state.begin());
    std::array<std::array<float, kHalf>, 2> frames{};
    forwardTransform(input.data(), frames[0].data());
    forwardTransform(input.data() + kHalf, frames[1].data());

    NellyBits bits(io->coded, io->codedSize, io->writeByte, io->writeBit);
    std::array<int32_t, kBands> energies{};
    for (int32_t band = 0; band < kBands; ++band) {
        const int32_t start = kBandStarts[static_cast<size_t>(band)];
        const int32_t end = kBandStarts[static_cast<size_t>(band + 1)];
        // The mean power covers both transforms, which share one set of energies and one
        // allocation.
        float power = 0;
        for (int32_t k = start; k < end; ++k)
            power += frames[0][static_cast<size_t>(k)] * frames[0][static_cast<size_t>(k)] +
                     frames[1][static_cast<size_t>(k)] * frames[1][static_cast<size_t>(k)];
        power /= float(2 * (end - start));
        // The floor of 1 keeps the logarithm from going below zero on silence. 1.442695 is 1 / ln
        // 2, so a mean power of 65536 gives 16 x 1024 = 16384, which is a gain of 2^8, its square
        // root.
        const auto energy =
            static_cast<int32_t>(std::floor(std::log(std::max(power, 1.0f)) * 1.442695f * 1024.0f + 0.5f));
        if (band == 0) {
            const int32_t index = nearestIndex(kStartEnergies, energy);
            bits.write(static_cast<uint32_t>(index), 6);
            energies[0] = kStartEnergies[static_cast<size_t>(index)];
        } else {
            // Measured from the reconstructed energy of the band below, as the decoder has it, so
            // rounding errors do not pile up from band to band.
            const int32_t index = nearestIndex(kEnergyDeltas, energy - energies[static_cast<size_t>(band - 1)]);
            bits.write(static_cast<uint32_t>(index), 5);
            energies[static_cast<size_t>(band)] =
                energies[static_cast<size_t>(band - 1)] + kEnergyDeltas[static_cast<size_t>(index)];
        }
    }
    std::array<float, kCoded> spread{};
    std::array<float, kCoded> normalisers{};
    // Works from the reconstructed energies, not the measured ones, because only those are known
    // to the decoder.
    spreadEnergies(energies.data(), -1.0, spread.data(), normalisers.data());
    std::array<int32_t, kCoded> allocation{};
    const int32_t used = nellyAllocateBits(spread.data(), allocation.data());
    for (const auto& frame : frames) {
        for (int32_t k = 0; k < kCoded; ++k) {
            const int32_t b = allocation[static_cast<size_t>(k)];
            // Nothing is written for these; the decoder puts a fixed level in their place.
            if (b == 0) continue;
            const float normalised = frame[static_cast<size_t>(k)] * normalisers[static_cast<size_t>(k)];
            bits.write(static_cast<uint32_t>(quantise(normalised, b)), b);
        }
        // Pads each transform to exactly 198 bits, so the second one and the next block start
        // where the decoder expects them.
        bits.fill(kFrameBits - used);
    }
    return kNellyOk;
}

int32_t NellyDecode(NellyHandle* handle, NellyBlockIO* io) {
    if (const int32_t error = checkCall(handle, io, kNellyDecoderType, kNellyNotADecoder)) return error;
    NellyBits bits(io->coded, io->codedSize, io->readByte, io->readBit);
    std::array<int32_t, kBands> energies{};
    // Six bits reach at most 63 and five at most 31, so no index read from the stream can leave
    // its table.
    energies[0] = kStartEnergies[bits.read(6)];
    for (int32_t band = 1; band < kBands; ++band) {
        // The cap applies inside the chain, so the next band's step starts from the capped energy.
        energies[static_cast<size_t>(band)] = std::min(
            energies[static_cast<size_t>(band - 1)] + kEnergyDeltas[bits.read(5)], kMaxDecodedBandEnergy);
    }
    std::array<float, kCoded> spread{};
    std::array<float, kCoded> gains{};
    spreadEnergies(energies.data(), 1.0, spread.data(), gains.data());
    std::array<int32_t, kCoded> allocation{};
    const int32_t used = nellyAllocateBits(spread.data(), allocation.data());
    // The noise sign follows the millisecond clock, so one draw serves the whole block.
    const bool negativeNoise = handle->noise != nullptr && handle->noise();
    for (int32_t frame = 0; frame < 2; ++frame) {
        // Starts at zero, which is what the four uncoded coefficients at the top keep.
        std::array<float, kHalf> coefficients{};
        for (int32_t k = 0; k < kCoded; ++k) {
            const float gain = gains[static_cast<size_t>(k)];
            const int32_t b = allocation[static_cast<size_t>(k)];
            if (b > 0) {
                coefficients[static_cast<size_t>(k)] = gain * kQuantTables[b][bits.read(b)];
            } else {
                // A coefficient without bits gets 0.7071 of its band's gain, so the band does not
                // fall silent where the allocation ran out.
                coefficients[static_cast<size_t>(k)] = gain * (negativeNoise ? -0.7071f : 0.7071f);
            }
        }
        // Passes over the encoder's padding to reach the next transform.
        bits.skip(kFrameBits - used);
        std::array<float, kHalf> samples{};
        // The kept half runs on across transforms and blocks, so output trails the encoder's input
        // by 128 samples, and a new handle's first 128 samples have nothing earlier to overlap.
        inverseTransform(coefficients.data(), handle->state.data(), samples.data());
        for (int32_t n = 0; n < kHalf; ++n) {
            // Clamping comes before the cast, since converting an out-of-range float to int16_t is
            // undefined. The cast drops the fraction.
            io->pcm[frame * kHalf + n] =
                static_cast<int16_t>(std::clamp(samples[static_cast<size_t>(n)], -32768.0f, 32767.0f));
        }
    }
    io->samplesOut = kNellySamplesPerBlock;
    return kNellyOk;
}

}  // namespace lumio::media
