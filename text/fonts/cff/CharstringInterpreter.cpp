#include "text/fonts/cff/CharstringInterpreter.h"

#include <cstdlib>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/cff/CffOperandStack.h"

namespace lumio::fonts {

using namespace charstring_codes;

namespace {

// Operator bytes (12 x escapes are 0x100 + x).
enum Operator : int32_t {
    kHstem = 1,
    kVstem = 3,
    kVmoveto = 4,
    kRlineto = 5,
    kHlineto = 6,
    kVlineto = 7,
    kRrcurveto = 8,
    kCallsubr = 10,
    kReturn = 11,
    kEscape = 12,
    kEndchar = 14,
    kHstemhm = 18,
    kHintmask = 19,
    kCntrmask = 20,
    kRmoveto = 21,
    kHmoveto = 22,
    kVstemhm = 23,
    kRcurveline = 24,
    kRlinecurve = 25,
    kVvcurveto = 26,
    kHhcurveto = 27,
    kShortInt = 28,
    kCallgsubr = 29,
    kVhcurveto = 30,
    kHvcurveto = 31,
    kHflex = 0x100 + 34,
    kFlex = 0x100 + 35,
    kHflex1 = 0x100 + 36,
    kFlex1 = 0x100 + 37,
};

// Which of the twelve flex coordinates take a stack value (1) or repeat the previous value of
// their axis (0); flex1's last point is decided separately.
struct FlexPattern {
    int32_t op;
    uint8_t takes[12];
};
constexpr FlexPattern kFlexPatterns[] = {
    {kHflex, {1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0}},
    {kFlex, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {kHflex1, {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0}},
    {kFlex1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
};

class Interpreter {
public:
    Interpreter(CffFont& font, OutlineBuilder& builder, HintState& hints)
        : font_(font), status_(font.status), stack_(font.status), builder_(builder), hints_(hints) {
        width_ = font.priv.defaultWidthX;
    }

    int32_t run(CharstringStream& glyph);

private:
    int32_t arg(uint32_t i) { return stack_.argFixed(i); }
    void decideWidth(bool hasExtra) {
        if (widthSeen_) return;
        widthSeen_ = true;
        if (hasExtra) width_ = fixedAdd(font_.priv.nominalWidthX, arg(0));
    }
    void addStems(GrowArray& stems);
    void readMask(CharstringStream& stream, bool counter);
    // Charstring coordinates saturate at the fixed range: a damaged glyph's deltas may sum past it.
    void move(int32_t dx, int32_t dy) {
        x_ = fixedAdd(x_, dx);
        y_ = fixedAdd(y_, dy);
        builder_.moveTo(x_, y_);
    }
    void line(int32_t dx, int32_t dy) {
        x_ = fixedAdd(x_, dx);
        y_ = fixedAdd(y_, dy);
        builder_.lineTo(x_, y_);
    }
    void curve(int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3, int32_t dy3) {
        const int32_t x1 = fixedAdd(x_, dx1), y1 = fixedAdd(y_, dy1);
        const int32_t x2 = fixedAdd(x1, dx2), y2 = fixedAdd(y1, dy2);
        x_ = fixedAdd(x2, dx3);
        y_ = fixedAdd(y2, dy3);
        builder_.curveTo(x1, y1, x2, y2, x_, y_);
    }
    void alternatingLines(bool horizontalFirst);
    void alternatingCurves(bool horizontalFirst);
    void flex(int32_t op);
    bool callSubroutine(bool global);
    void endchar();

    CffFont& font_;
    FontStatus* status_;
    CffOperandStack stack_;
    OutlineBuilder& builder_;
    HintState& hints_;
    CharstringStream calls_[kMaxSubroutineDepth + 1];
    int32_t depth_ = 0;
    int32_t x_ = 0, y_ = 0;
    int32_t width_ = 0;
    bool widthSeen_ = false;
    bool finished_ = false;
};

void Interpreter::addStems(GrowArray& stems) {
    const uint32_t n = stack_.depth();
    decideWidth((n & 1) != 0);
    if (hints_.mask.present) return;
    int32_t sum = 0;
    for (uint32_t i = n & 1; i + 1 < n; i += 2) {
        StemHint stem{};
        stem.bottom = fixedAdd(sum, arg(i));
        stem.top = fixedAdd(stem.bottom, arg(i + 1));
        sum = stem.top;
        append(stems, stem);
    }
}

void Interpreter::readMask(CharstringStream& stream, bool counter) {
    if (!hints_.mask.present || stack_.depth() <= 1) addStems(hints_.vStems);
    decideWidth(false);
    const int32_t bits = static_cast<int32_t>(hints_.hStems.count + hints_.vStems.count);
    if (bits > kMaxStems) {
        setFontStatus(status_, kTooManyStems);
        return;
    }
    const int32_t bytes = (bits + 7) / 8;
    HintMask& mask = counter ? hints_.counterMask : hints_.mask;
    mask.bitCount = bits;
    mask.byteCount = bytes;
    for (int32_t i = 0; i < bytes; ++i) mask.bytes[i] = stream.readByte();
    mask.present = true;
    if (counter) {
        // The counter map itself is not drawn with: building it fixes the device positions of the
        // stems it selects, which every later map of the glyph keeps.
        buildHintMap(hints_, hints_.counter, &mask, false);
        return;
    }
    mask.changed = true;
}

void Interpreter::alternatingLines(bool horizontal) {
    const uint32_t n = stack_.depth();
    for (uint32_t i = 0; i < n; ++i, horizontal = !horizontal) {
        if (horizontal) line(arg(i), 0);
        else line(0, arg(i));
    }
}

void Interpreter::alternatingCurves(bool horizontal) {
    const uint32_t n = stack_.depth();
    for (uint32_t i = 0; i + 4 <= n; i += 4, horizontal = !horizontal) {
        const int32_t last = n - i == 5 ? arg(i + 4) : 0;
        if (horizontal) curve(arg(i), 0, arg(i + 1), arg(i + 2), last, arg(i + 3));
        else curve(0, arg(i), arg(i + 1), arg(i + 2), arg(i + 3), last);
    }
}

void Interpreter::flex(int32_t op) {
    const FlexPattern* pattern = nullptr;
    for (const FlexPattern& p : kFlexPatterns) {
        if (p.op == op) pattern = &p;
    }
    const int32_t startX = x_, startY = y_;
    int32_t xs[6], ys[6];
    int32_t px = x_, py = y_;
    uint32_t next = 0;
    for (int k = 0; k < 6; ++k) {
        if (pattern->takes[2 * k]) px = fixedAdd(px, arg(next++));
        if (pattern->takes[2 * k + 1]) py = fixedAdd(py, arg(next++));
        xs[k] = px;
        ys[k] = py;
    }
    if (op == kFlex1) {
        const int32_t d6 = arg(next);
        if (std::abs(int64_t{xs[4]} - startX) > std::abs(int64_t{ys[4]} - startY)) {
            xs[5] = fixedAdd(xs[4], d6);
            ys[5] = startY;
        } else {
            xs[5] = startX;
            ys[5] = fixedAdd(ys[4], d6);
        }
    } else {
        if (!pattern->takes[9]) ys[4] = startY;
        if (!pattern->takes[10]) xs[5] = startX;
        if (!pattern->takes[11]) ys[5] = startY;
    }
    builder_.curveTo(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
    builder_.curveTo(xs[3], ys[3], xs[4], ys[4], xs[5], ys[5]);
    x_ = xs[5];
    y_ = ys[5];
}

bool Interpreter::callSubroutine(bool global) {
    const int32_t number = stack_.popInteger();
    if (depth_ >= kMaxSubroutineDepth) {
        setFontStatus(status_, kCallDepth);
        return false;
    }
    CharstringStream& slot = calls_[depth_ + 1];
    const int failure = global ? openGlobalSubr(font_, number, slot) : openLocalSubr(font_, number, slot);
    if (failure) {
        setFontStatus(status_, global ? kGlobalSubr : kLocalSubr);
        return false;
    }
    ++depth_;
    return true;
}

void Interpreter::endchar() {
    uint32_t n = stack_.depth();
    if (!widthSeen_ && (n == 1 || n == 5)) {
        decideWidth(true);
        --n;
    }
    widthSeen_ = true;
    builder_.closePath();
    if (n > 1) setFontStatus(status_, kAccentEndchar);
    finished_ = true;
}

int32_t Interpreter::run(CharstringStream& glyph) {
    calls_[0] = glyph;
    glyph = CharstringStream{};
    uint32_t budget = kCharstringBudget;
    while (!finished_) {
        CharstringStream& stream = calls_[depth_];
        int32_t b;
        if (stream.atEnd()) {
            b = depth_ > 0 ? kReturn : kEndchar;
        } else {
            b = stream.readByte();
        }
        if (failed(status_)) break;
        if (--budget == 0) {
            setFontStatus(status_, kBudget);
            break;
        }
        if (b >= 32) {
            if (b <= 246) {
                stack_.pushInteger(b - 139);
            } else if (b <= 250) {
                stack_.pushInteger((b - 247) * 256 + stream.readByte() + 108);
            } else if (b <= 254) {
                stack_.pushInteger(-(b - 251) * 256 - stream.readByte() - 108);
            } else {
                uint32_t v = 0;
                for (int i = 0; i < 4; ++i) v = (v << 8) | stream.readByte();
                stack_.pushFixed(static_cast<int32_t>(v));
            }
            continue;
        }
        if (b == kShortInt) {
            const uint32_t high = stream.readByte();
            stack_.pushInteger(static_cast<int16_t>((high << 8) | stream.readByte()));
            continue;
        }
        if (b == kEscape) b = 0x100 + stream.readByte();
        const uint32_t n = stack_.depth();
        switch (b) {
        case kHstem:
        case kHstemhm:
            addStems(hints_.hStems);
            break;
        case kVstem:
        case kVstemhm:
            addStems(hints_.vStems);
            break;
        case kHintmask:
        case kCntrmask:
            readMask(stream, b == kCntrmask);
            break;
        case kVmoveto:
            decideWidth(n > 1);
            move(0, arg(n - 1));
            break;
        case kHmoveto:
            decideWidth(n > 1);
            move(arg(n - 1), 0);
            break;
        case kRmoveto:
            decideWidth(n > 2);
            move(arg(n - 2), arg(n - 1));
            break;
        case kRlineto:
            for (uint32_t i = 0; i + 2 <= n; i += 2) line(arg(i), arg(i + 1));
            break;
        case kHlineto:
        case kVlineto:
            alternatingLines(b == kHlineto);
            break;
        case kRrcurveto:
            for (uint32_t i = 0; i + 6 <= n; i += 6) {
                curve(arg(i), arg(i + 1), arg(i + 2), arg(i + 3), arg(i + 4), arg(i + 5));
            }
            break;
        case kRcurveline: {
            uint32_t i = 0;
            for (; i + 8 <= n; i += 6) curve(arg(i), arg(i + 1), arg(i + 2), arg(i + 3), arg(i + 4), arg(i + 5));
            if (i + 2 <= n) line(arg(i), arg(i + 1));
            break;
        }
        case kRlinecurve: {
            uint32_t i = 0;
            for (; n - i > 6; i += 2) line(arg(i), arg(i + 1));
            for (; i + 6 <= n; i += 6) curve(arg(i), arg(i + 1), arg(i + 2), arg(i + 3), arg(i + 4), arg(i + 5));
            break;
        }
        case kVvcurveto:
        case kHhcurveto: {
            uint32_t i = 0;
            while (n - i >= 4) {
                int32_t extra = 0;
                if ((n - i) & 1) extra = arg(i++);
                if (b == kVvcurveto) curve(extra, arg(i), arg(i + 1), arg(i + 2), 0, arg(i + 3));
                else curve(arg(i), extra, arg(i + 1), arg(i + 2), arg(i + 3), 0);
                i += 4;
            }
            break;
        }
        case kVhcurveto:
        case kHvcurveto:
            alternatingCurves(b == kHvcurveto);
            break;
        case kCallsubr:
        case kCallgsubr:
            if (!callSubroutine(b == kCallgsubr)) finished_ = true;
            continue;  // the operands below the number stay for the subroutine
        case kReturn:
            if (depth_ == 0) {
                setFontStatus(status_, kReturnAtTop);
                finished_ = true;
            } else {
                closeCharstring(calls_[depth_]);
                --depth_;
            }
            continue;
        case kEndchar:
            endchar();
            break;
        case kHflex:
        case kFlex:
        case kHflex1:
        case kFlex1:
            flex(b);
            break;
        default:
            break;
        }
        stack_.clear();
    }
    if (!finished_) builder_.closePath();
    for (int32_t i = depth_; i >= 0; --i) closeCharstring(calls_[i]);
    return width_;
}

}  // namespace

int32_t interpretCharstring(CffFont& font, CharstringStream& glyph, OutlineBuilder& builder, HintState& hints) {
    Interpreter interpreter(font, builder, hints);
    return interpreter.run(glyph);
}

}  // namespace lumio::fonts
