/*
 * Converts a host name to ASCII, label by label. domainToAscii checks the caller's buffer and
 * copies the result out, domainLabelsToAscii splits at the separators, and labelToAscii applies
 * the host-name rules to each label. Labels that are already ASCII skip nameprep and Punycode;
 * others are normalised by nameprep and, if still non-ASCII, encoded with the "xn--" prefix. The
 * first failure code ends the conversion and is passed up unchanged.
 */
#include "net/url/DomainToAscii.h"

#include <algorithm>
#include <cstring>

namespace lumio {

namespace {

// Smaller buffers are refused as bad arguments; sizes from here up to 1,023 are accepted but then
// fail as too long.
constexpr std::size_t kMinBufferAccepted = 256;
constexpr std::size_t kMaxOutput = 1024;
constexpr std::size_t kMaxHostUnits = 1024;
constexpr std::size_t kMaxLabelUnits = 128;
constexpr std::size_t kMaxDecomposedPoints = 256;
constexpr std::size_t kPunycodeOutput = 256;
constexpr std::size_t kMaxPunycodeText = 252;
constexpr std::size_t kMaxLabelBytes = 63;
constexpr int kMaxDecompositionDepth = 20;

// Hangul syllables, composed and decomposed by rule.
constexpr char32_t kHangulBase = 0xAC00, kHangulLast = 0xD7A3;
constexpr char32_t kLeadBase = 0x1100, kLeadLast = 0x1112;
constexpr char32_t kVowelBase = 0x1161, kVowelLast = 0x1175;
constexpr char32_t kTrailBase = 0x11A7, kTrailLast = 0x11C3;
// 588 is 21 vowels times 28 trail positions, the first of which means no trail.
constexpr char32_t kVowelsTimesTrails = 588, kTrails = 28;

// The full stop and its ideographic, fullwidth and halfwidth forms all end a label.
bool isLabelSeparator(char16_t c) { return c == 0x002E || c == 0x3002 || c == 0xFF0E || c == 0xFF61; }
bool isRightToLeft(char32_t c) { return c == 0x05BE; }
bool isLeftToRight(char32_t c) { return c >= 0x0041 && c <= 0x005A; }
int combiningClass(char32_t c) { return c == 0x0300 ? 230 : 0; }
bool isHostCharacter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Appends the compatibility decomposition of c, at most depth levels down.
void decompose(char32_t c, int depth, std::u32string& out) {
    if (depth < kMaxDecompositionDepth && c == 0x00A0) {
        // The resulting space gets past nameprep's prohibited range, but labelToAscii then refuses
        // it as no host character.
        decompose(0x0020, depth + 1, out);
    } else if (c >= kHangulBase && c <= kHangulLast) {
        // U+D55C has index 10588: lead 18, vowel 0 and trail 4, giving U+1112, U+1161 and U+11AB.
        const char32_t index = c - kHangulBase;
        out.push_back(kLeadBase + index / kVowelsTimesTrails);
        out.push_back(kVowelBase + (index % kVowelsTimesTrails) / kTrails);
        if (index % kTrails != 0) out.push_back(kTrailBase + index % kTrails);
    } else {
        out.push_back(c);
    }
}

// Joins Hangul leads with vowels, and such syllables with trails.
std::u32string composeHangul(const std::u32string& points) {
    std::u32string out;
    for (const char32_t c : points) {
        if (!out.empty()) {
            const char32_t last = out.back();
            if (last >= kLeadBase && last <= kLeadLast && c >= kVowelBase && c <= kVowelLast) {
                // U+1102 followed by U+1161 gives 0xAC00 + 2 * 588 + 0 = U+B098, which stays last
                // in out so that a trail can still join it.
                out.back() = kHangulBase + (last - kLeadBase) * kVowelsTimesTrails + (c - kVowelBase) * kTrails;
                continue;
            }
            // A remainder other than 0 means the syllable already has a trail and cannot take
            // another.
            if (last >= kHangulBase && last <= kHangulLast && (last - kHangulBase) % kTrails == 0 && c >= kTrailBase &&
                c <= kTrailLast) {
                out.back() = last + (c - kTrailBase);
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

// RFC 3492 bias adaptation.
uint32_t adaptBias(uint32_t delta, uint32_t points, bool first) {
    constexpr uint32_t kBase = 36, kTmin = 1, kTmax = 26, kSkew = 38, kDamp = 700;
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    uint32_t k = 0;
    // The limit is 35 * 26 / 2 = 455; each division by 35 stands for one more digit position,
    // hence 36 more bias.
    while (delta > ((kBase - kTmin) * kTmax) / 2) {
        delta /= kBase - kTmin;
        k += kBase;
    }
    // For a first delta of 745 and 6 points, delta is 1 here and the bias becomes 0 + 36 * 1 / 39
    // = 0.
    return k + (kBase - kTmin + 1) * delta / (delta + kSkew);
}

char punycodeDigit(uint32_t digit) { return static_cast<char>(digit < 26 ? 'a' + digit : '0' + (digit - 26)); }

}  // namespace

// Writes the ASCII points first, then inserts the others in ascending code point order, each as a
// variable-length number holding the distance from the previous insertion. "bücher" becomes
// "bcher-kva". On failure out keeps what was written so far.
int32_t punycodeEncode(std::u32string_view points, std::string& out) {
    constexpr uint32_t kBase = 36, kTmin = 1, kTmax = 26, kInitialBias = 72, kInitialN = 128;
    constexpr uint32_t kMaxInt = 0xFFFFFFFFu;
    out.clear();
    auto put = [&](char c) {
        // One place stays free, so the output ends at 255 characters.
        if (out.size() + 1 >= kPunycodeOutput) return false;
        out.push_back(c);
        return true;
    };
    for (const char32_t c : points) {
        if (c < 0x80 && !put(static_cast<char>(c))) return kIdnaBadArgument;
    }
    const uint32_t basic = static_cast<uint32_t>(out.size());
    uint32_t handled = basic;
    // The delimiter is written only after ASCII points; "ü" alone encodes as "tda" without one.
    if (basic > 0 && !put('-')) return kIdnaBadArgument;

    uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
    while (handled < points.size()) {
        // The smallest code point not yet handled.
        uint32_t next = kMaxInt;
        for (const char32_t c : points) {
            if (c >= n && c < next) next = c;
        }
        // Tested by division before the multiplication below, which could otherwise wrap. In
        // "bücher", 5 points are handled and next is 252, so delta grows by (252 - 128) * 6 = 744.
        if (next - n > (kMaxInt - delta) / (handled + 1)) return kIdnaTooLong;
        delta += (next - n) * (handled + 1);
        n = next;
        for (const char32_t c : points) {
            // Each smaller point passed is one more insertion position; a delta that wraps to 0
            // has overflowed. The "b" of "bücher" brings delta to 745.
            if (c < n && ++delta == 0) return kIdnaTooLong;
            if (c != n) continue;
            uint32_t q = delta;
            for (uint32_t k = kBase;; k += kBase) {
                // The threshold is k - bias held within 1 to 26, and a digit below it ends the
                // number. With bias 72 and q = 745 the digits are 10, 21 and 0: "kva".
                const uint32_t t = k <= bias ? kTmin : k >= bias + kTmax ? kTmax : k - bias;
                if (q < t) break;
                if (!put(punycodeDigit(t + (q - t) % (kBase - t)))) return kIdnaBadArgument;
                q = (q - t) / (kBase - t);
            }
            if (!put(punycodeDigit(q))) return kIdnaBadArgument;
            bias = adaptBias(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        // All occurrences of n are placed, so the search goes on from the next code point, at the
        // start of the string.
        ++delta;
        ++n;
    }
    return kIdnaOk;
}

int32_t punycodeEncodeWithPrefix(std::u32string_view points, std::string& out) {
    if (points.size() > kMaxLabelUnits) return kIdnaTooLong;
    // Pure ASCII is copied without a prefix, and so is an empty input.
    if (std::all_of(points.begin(), points.end(), [](char32_t c) { return c < 0x80; })) {
        out.assign(points.begin(), points.end());
        return kIdnaOk;
    }
    std::string encoded;
    if (const int32_t failure = punycodeEncode(points, encoded); failure != kIdnaOk) return failure;
    // Leaves room for the four characters of "xn--" within 256.
    if (encoded.size() > kMaxPunycodeText) return kIdnaTooLong;
    out = "xn--" + encoded;
    return kIdnaOk;
}

// Runs in a fixed order: pairing surrogates, mapping, decomposing, ordering marks, composing, then
// the prohibition and direction checks on the composed result. out is assigned only after
// normalisation, so earlier failures leave it untouched, while later ones leave the refused points
// in it.
int32_t nameprep(std::u16string_view label, std::u32string& out, char32_t* offending) {
    // UTF-16 to code points: surrogates must pair.
    std::u32string points;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char16_t unit = label[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) return kIdnaLoneSurrogate;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= label.size() || label[i + 1] < 0xDC00 || label[i + 1] > 0xDFFF) return kIdnaLoneSurrogate;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (label[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        points.push_back(unit);
    }
    // Mapping: only U+0041 changes.
    for (char32_t& c : points) {
        if (c == 0x0041) c = 0x0061;
    }
    if (points.empty()) return kIdnaMappedAway;

    // Normalisation: decomposition, canonical ordering of the marks, Hangul composition.
    std::u32string decomposed;
    for (const char32_t c : points) {
        if (c == 0) return kIdnaNul;
        decompose(c, 0, decomposed);
        // Checked after each point, so the buffer can pass the limit by no more than one
        // decomposition.
        if (decomposed.size() > kMaxDecomposedPoints) return kIdnaTooManyPoints;
    }
    if (decomposed.empty()) return kIdnaEmptyLabel;
    for (std::size_t start = 0; start < decomposed.size();) {
        std::size_t end = start;
        while (end < decomposed.size() && combiningClass(decomposed[end]) != 0) ++end;
        std::stable_sort(decomposed.begin() + static_cast<std::ptrdiff_t>(start),
                         decomposed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        // The point at end is no mark and keeps its place, so sorting resumes behind it.
        start = end + 1;
    }
    out = composeHangul(decomposed);

    // Prohibited code points and the bidirectional rule.
    bool rightToLeft = false, leftToRight = false;
    for (const char32_t c : out) {
        if (c > 0x10FFFF) return kIdnaOutOfRange;
        if (c >= 0x0080 && c <= 0x00A0) {
            if (offending != nullptr) *offending = c;
            return kIdnaProhibited;
        }
        rightToLeft = rightToLeft || isRightToLeft(c);
        leftToRight = leftToRight || isLeftToRight(c);
    }
    if (rightToLeft) {
        // One right-to-left character anywhere binds the whole label: it must start and end with
        // one.
        if (!isRightToLeft(out.front()) || !isRightToLeft(out.back())) return kIdnaBidiPosition;
        if (leftToRight) return kIdnaBidiMixed;
    }
    return kIdnaOk;
}

int32_t labelToAscii(std::u16string_view label, std::string& out) {
    if (label.size() > kMaxLabelUnits) return kIdnaTooLong;
    std::u32string points;
    // An ASCII label bypasses nameprep and so keeps its case: "A" stays "A", whereas "Aü" has its
    // "A" lowered.
    if (std::any_of(label.begin(), label.end(), [](char16_t c) { return c > 127; })) {
        if (const int32_t failure = nameprep(label, points, nullptr); failure != kIdnaOk) return failure;
    } else {
        points.assign(label.begin(), label.end());
    }
    bool nonAscii = false;
    for (const char32_t c : points) {
        // Only ASCII points are tested here, after nameprep, so characters it produced are covered
        // too.
        if (c < 0x80 && !isHostCharacter(c)) return kIdnaNotHostCharacter;
        nonAscii = nonAscii || c >= 0x80;
    }
    if (!points.empty() && (points.front() == '-' || points.back() == '-')) return kIdnaHyphenAtEdge;
    if (nonAscii) {
        if (points.size() >= 4 && points.compare(0, 4, U"xn--") == 0) return kIdnaAcePrefix;
        if (const int32_t failure = punycodeEncodeWithPrefix(points, out); failure != kIdnaOk) return failure;
    } else {
        out.assign(points.begin(), points.end());
    }
    // Measured on the final form, so the "xn--" prefix counts towards the 63 bytes.
    if (out.empty() || out.size() > kMaxLabelBytes) return kIdnaLabelLength;
    return kIdnaOk;
}

int32_t domainLabelsToAscii(std::u16string_view text, std::string& out) {
    out.clear();
    if (text.size() > kMaxHostUnits) return kIdnaTooLong;
    std::size_t start = 0;
    // Runs one step past the last unit, so that the end of the text closes the final label like a
    // separator.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLabelSeparator(text[i])) continue;
        if (i > start) {
            std::string label;
            if (const int32_t failure = labelToAscii(text.substr(start, i - start), label); failure != kIdnaOk) {
                return failure;
            }
            out += label;
        }
        // Every separator becomes a plain dot, even beside an empty label: "a..b" and a trailing
        // dot are kept.
        if (i < text.size()) out.push_back('.');
        if (out.size() > kMaxOutput) return kIdnaTooLong;
        start = i + 1;
    }
    return kIdnaOk;
}

int domainToAscii(const char16_t* text, int32_t count, char* buffer, int32_t* length, int32_t* error) {
    if (text == nullptr || buffer == nullptr || length == nullptr || error == nullptr || count <= 0 ||
        *length < static_cast<int32_t>(kMinBufferAccepted)) {
        return kDomainToAsciiBadArguments;
    }
    // Needs the buffer size still in *length, which is overwritten only on success; after a failed
    // conversion the buffer is all zeros.
    std::memset(buffer, 0, static_cast<std::size_t>(*length));
    *error = kIdnaOk;
    std::string out;
    int32_t failure = *length < static_cast<int32_t>(kMaxOutput)
                          ? kIdnaTooLong
                          : domainLabelsToAscii(std::u16string_view(text, static_cast<std::size_t>(count)), out);
    // An output as long as the buffer is refused too, so at least one zero byte follows the text.
    if (failure == kIdnaOk && out.size() >= static_cast<std::size_t>(*length)) failure = kIdnaTooLong;
    if (failure != kIdnaOk) {
        *error = failure;
        return kDomainToAsciiFailed;
    }
    std::memcpy(buffer, out.data(), out.size());
    *length = static_cast<int32_t>(out.size());
    return kDomainToAsciiDone;
}

}  // namespace lumio
