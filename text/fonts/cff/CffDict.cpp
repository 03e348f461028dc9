/*
 * Turns DICT bytes into values in a CffFont. parseDict pushes operands onto a stack until an
 * operator byte pops them into the font or its Private DICT values, then clears the stack for the
 * next one. Real numbers go through readRealNumber, which returns a value with the kind of push it
 * needs. Top, font and Private DICTs share this parser, and a field whose operator is absent keeps
 * its earlier value, so callers reset what must not carry over. Stack, cursor and parser report
 * into one status, and a failure there ends the loop.
 */
#include <algorithm>

#include "text/fonts/cff/CffFont.h"
#include "text/fonts/cff/CffOperandStack.h"

namespace lumio::fonts {

using namespace cff_codes;

namespace {

// The largest 32-bit integer divided by ten. A mantissa below it can take one more digit:
// 214748363 followed by 9 gives 2147483639, which still fits.
constexpr int32_t kMantissaLimit = 214748364;

// Pops up to `capacity` values (those above the first `capacity` are dropped from the top), turns
// them into absolute values by running sums and drops a last odd one.
template <int N>
void popDeltaArray(CffOperandStack& stack, BlueArray<N>& array) {
    uint32_t n = stack.depth();
    if (n > N) {
        stack.drop(n - N);
        n = N;
    }
    // The top of the stack is the last operand, so the array fills from its end. Operands -15 15
    // 700 10 then sum to -15 0 700 710.
    for (uint32_t i = n; i-- > 0;) array.values[i] = stack.popFixed();
    for (uint32_t i = 1; i < n; ++i) array.values[i] += array.values[i - 1];
    array.count = static_cast<int32_t>(n & ~1u);
}

// `high` says that the next nibble starts a new byte; `byte` keeps the low half for the following
// call. Only a new byte is checked against `end`, because the low half has been read already.
int32_t readNibble(CffCursor& cursor, uint64_t end, bool& high, uint8_t& byte, bool& ok) {
    if (high) {
        if (cursor.tell() >= end) {
            ok = false;
            return 0xF;
        }
        byte = cursor.readU8();
        high = false;
        return byte >> 4;
    }
    high = true;
    return byte & 0xF;
}

// The magnitude (64.64 fixed point) in the kind the DICT keeps it in, rounded to nearest once.
CffRealValue realOfMagnitude(unsigned __int128 magnitude, bool negative) {
    using Wide = unsigned __int128;
    CffRealValue result;
    Wide value;
    const Wide one = Wide{1} << 64;
    const Wide integerFrom = Wide{32767} * one + (one - one / 50000);  // 32767.99998
    // 16.16 cannot reach 32768, so values from just below it are rounded to whole numbers; the cap
    // keeps the result within 32 bits.
    if (magnitude >= integerFrom) {
        result.kind = 2;
        value = std::min<Wide>((magnitude + (one >> 1)) >> 64, 0x7FFFFFFF);
    } else if (magnitude < 2 * one && (magnitude & ((Wide{1} << 48) - 1)) != 0) {
        result.kind = 1;
        value = (magnitude + (Wide{1} << 33)) >> 34;
    } else {
        result.kind = 0;
        value = (magnitude + (Wide{1} << 47)) >> 48;
    }
    const auto v = static_cast<int64_t>(value);
    result.value = static_cast<int32_t>(negative ? -v : v);
    return result;
}

}  // namespace

// Collects digits in `mantissa` and the decimal point's place in `exponent`. The bytes E2 A2 5F
// read as minus, 2, point, 2, 5, end: mantissa 225 with exponent -2, which becomes fixed -147456,
// or -2.25.
CffRealValue readRealNumber(CffCursor& cursor, uint64_t end) {
    bool high = true, ok = true, negative = false, pointSeen = false, exponentSeen = false, exponentNegative = false;
    bool mantissaFull = false;
    uint8_t byte = 0;
    int64_t mantissa = 0;
    int32_t exponent = 0, written = 0;
    for (bool first = true;; first = false) {
        const int32_t nibble = readNibble(cursor, end, high, byte, ok);
        if (!ok) break;
        // A terminator in the high half leaves the low half unread, but the cursor is already past
        // the byte, so the next DICT token starts in the right place.
        if (nibble == 0xF) break;
        if (nibble <= 9) {
            if (exponentSeen) {
                if (written > 99999999) {
                    ok = false;
                    break;
                }
                written = written * 10 + nibble;
            } else if (!mantissaFull && mantissa < kMantissaLimit) {
                mantissa = mantissa * 10 + nibble;
                if (pointSeen) --exponent;
            } else {
                // The first digit that no longer fits rounds; later integer digits scale.
                if (!mantissaFull && nibble >= 5) ++mantissa;
                mantissaFull = true;
                if (!pointSeen) ++exponent;
            }
        } else if (nibble == 0xA && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if ((nibble == 0xB || nibble == 0xC) && !exponentSeen) {
            exponentSeen = true;
            exponentNegative = nibble == 0xC;
        } else if (nibble == 0xE && first) {
            negative = true;
        } else {
            // A second point or exponent, a point inside the exponent, a minus after the first
            // nibble and the nibble 0xD end here.
            ok = false;
            break;
        }
    }
    if (!ok) {
        setFontStatus(cursor.status, kInvalidReal);
        return {};
    }
    const int64_t total = int64_t{exponent} + (exponentNegative ? -int64_t{written} : int64_t{written});
    if (total > 0x7FFFFFFF || total < -0x7FFFFFFF) {
        setFontStatus(cursor.status, kInvalidReal);
        return {};
    }
    exponent = static_cast<int32_t>(total);
    while (exponent > 0) {
        if (mantissa > 214748363) {
            setFontStatus(cursor.status, kInvalidReal);
            return {};
        }
        mantissa *= 10;
        --exponent;
    }
    // The mantissa is at most 2147483640, so with 19 or more places the value is below half of
    // 2^-30 and would round to zero in any kind.
    if (exponent < -18) return realOfMagnitude(0, negative);
    // The mantissa as 64.64 fixed point, divided down by the remaining power of ten.
    unsigned __int128 value = static_cast<unsigned __int128>(mantissa) << 64;
    // These steps truncate, but each drops less than 2^-64; the last division, by at most 100000,
    // rounds. Exponent -9 divides by 100000 here and by 10000 below.
    while (exponent < -5) {
        value /= 100000;
        exponent += 5;
    }
    uint64_t power = 1;
    for (int32_t i = 0; i < -exponent; ++i) power *= 10;
    value = (value + power / 2) / power;
    return realOfMagnitude(value, negative);
}

void parseDict(CffFont& font, uint64_t position, uint64_t size) {
    CffOperandStack stack(font.status);
    CffCursor& cursor = font.cursor;
    cursor.seek(position);
    const uint64_t end = position + size;
    auto integer = [&stack] { return stack.popInteger(); };
    auto fixed = [&stack] { return stack.popFixed(); };
    // The unsigned cast turns an operand of 0x80000000 or more, which was pushed as a negative
    // number, back into a forward distance from the base.
    auto offset = [&] { return font.base + static_cast<uint32_t>(stack.popInteger()); };
    CffPrivateValues& priv = font.priv;
    while (cursor.tell() < end && !failed(font.status)) {
        const uint8_t b = cursor.readU8();
        if (b >= 32 && b <= 246) {
            stack.pushInteger(b - 139);
            continue;
        }
        if (b >= 247 && b <= 250) {
            stack.pushInteger((b - 247) * 256 + cursor.readU8() + 108);
            continue;
        }
        if (b >= 251 && b <= 254) {
            stack.pushInteger(-(b - 251) * 256 - cursor.readU8() - 108);
            continue;
        }
        if (b == 28) {
            // The casts to signed types here and below extend the sign: FF 9C is -100.
            stack.pushInteger(static_cast<int16_t>(cursor.readU16()));
            continue;
        }
        if (b == 29) {
            stack.pushInteger(static_cast<int32_t>(cursor.readU32()));
            continue;
        }
        if (b == 30) {
            const CffRealValue real = readRealNumber(cursor, end);
            if (real.kind == 2) stack.pushInteger(real.value);
            else if (real.kind == 1) stack.pushFraction(real.value);
            else stack.pushFixed(real.value);
            continue;
        }
        // An operator: it consumes its operands and the stack is cleared afterwards.
        bool refused = false;
        if (b == 12) {
            const uint8_t e = cursor.readU8();
            switch (e) {
            case 0: font.stringIds[5] = integer(); break;
            case 1: font.isFixedPitch = integer(); break;
            case 2: font.italicAngle = fixed(); break;
            case 3: font.underlinePosition = fixed(); break;
            case 4: font.underlineThickness = fixed(); break;
            case 5: font.paintType = integer(); break;
            case 6: {
                const int32_t type = integer();
                if (type != 2 && type != 3) {
                    setFontStatus(font.status, kCharstringType);
                    refused = true;
                }
                break;
            }
            case 7:
                // Operands pop in reverse order, so the loop runs from the last matrix entry to
                // the first.
                for (int i = 5; i >= 0; --i) font.fontMatrix[i] = stack.popFraction();
                break;
            case 8: font.strokeWidth = fixed(); break;
            case 9: {
                const int32_t scale = fixed();
                // A negative value is ignored, which leaves the default or earlier blueScale in
                // place.
                if (scale >= 0) priv.blueScale = scale;
                break;
            }
            case 10: priv.blueShift = fixed(); break;
            case 11: priv.blueFuzz = fixed(); break;
            case 12: popDeltaArray(stack, priv.stemSnapH); break;
            case 13: popDeltaArray(stack, priv.stemSnapV); break;
            case 15: (void)fixed(); break;
            case 16:
                if (integer() != -1) {
                    setFontStatus(font.status, kLenIv);
                    refused = true;
                }
                break;
            case 17: priv.languageGroup = integer(); break;
            case 20:
            case 39:
                setFontStatus(font.status, kSyntheticBase);
                refused = true;
                break;
            case 21: font.stringIds[6] = integer(); break;
            case 22: font.stringIds[7] = integer(); break;
            case 24:
                setFontStatus(font.status, kMultipleMaster);
                refused = true;
                break;
            case 30:
                // The supplement was pushed last and so comes off first. Setting isCid sends
                // openCffFont and selectFontDict to the font dictionary array instead of a single
                // Private DICT.
                font.cidSupplement = integer();
                font.cidOrdering = integer();
                font.cidRegistry = integer();
                font.isCid = true;
                break;
            case 31: font.cidFontVersion = fixed(); break;
            case 32: font.cidFontRevision = integer(); break;
            case 33:
                if (integer() != 0) {
                    setFontStatus(font.status, kCidFontType);
                    refused = true;
                }
                break;
            case 34: font.cidCount = integer(); break;
            case 35: font.uidBase = integer(); break;
            case 36: font.fdArrayOffset = offset(); break;
            case 37: font.fdSelectOffset = offset(); break;
            case 38: font.stringIds[8] = integer(); break;
            default:
                // Escapes that are neither handled above nor reserved are skipped, and the clear
                // below drops their operands.
                if ((e >= 25 && e <= 29) || e > 41) {
                    setFontStatus(font.status, kReservedEscape);
                    refused = true;
                }
                break;
            }
        } else {
            switch (b) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: font.stringIds[b] = integer(); break;
            case 5:
                for (int i = 3; i >= 0; --i) font.fontBBox[i] = fixed();
                break;
            case 6: popDeltaArray(stack, priv.blueValues); break;
            case 7: popDeltaArray(stack, priv.otherBlues); break;
            case 8: popDeltaArray(stack, priv.familyBlues); break;
            case 9: popDeltaArray(stack, priv.familyOtherBlues); break;
            case 10: priv.stdHW = fixed(); break;
            case 11: priv.stdVW = fixed(); break;
            case 13: font.uniqueId = integer(); break;
            case 17: font.charStringsOffset = offset(); break;
            case 18:
                // The operands are size, then offset, so the offset is on top. Swapping these two
                // lines would exchange the values.
                font.privateOffset = offset();
                font.privateSize = static_cast<uint32_t>(integer());
                break;
            // Relative to the start of this DICT, unlike the offsets above: a DICT at 2000 with
            // operand 50 gives 2050.
            case 19: priv.subrsOffset = position + static_cast<uint32_t>(integer()); break;
            case 20: priv.defaultWidthX = fixed(); break;
            case 21: priv.nominalWidthX = fixed(); break;
            case 22:
            case 23:
            case 24:
            case 25:
            case 26:
            case 27:
            case 31:
            case 255:
                setFontStatus(font.status, kReservedOperator);
                refused = true;
                break;
            default:
                // Operators 14, 15 and 16 arrive here and have no effect.
                break;
            }
        }
        stack.clear();
        if (refused) return;
    }
    // The loop tests the position only between tokens, so a token cut off by the end is noticed
    // here: a lone byte 28 at the end reads two bytes beyond it.
    if (cursor.tell() > end) setFontStatus(font.status, kDictOverrun);
}

}  // namespace lumio::fonts
