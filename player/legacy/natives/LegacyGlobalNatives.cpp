/*
 * Implements native functions that scripts call: URL escaping, number parsing, tracing,
 * mathematics, letter case, type conversions, property flags and the installation of further
 * natives. Each native receives a NativeCallRecord, picks its work by methodIndex or by the
 * argument count, and leaves the result untouched when the call does not fit. Texts made by the
 * conversions are owned by a HeldText for the length of the call, and most text answers go out
 * through answerText with the content version. The flag and installer natives take comma-separated
 * name lists, which forEachListedName splits for both. Several paths depend on the content
 * version, since older content works on code page bytes.
 */
#include "player/legacy/natives/LegacyGlobalNatives.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Legacy8BitText.h"
#include "player/core/CorePlayer.h"
#include "base/text/CTextNumbers.h"
#include "base/text/LumioString.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyObjectNatives.h"
#include "player/legacy/text/CodePageUnits.h"
#include "player/legacy/text/LumioString16.h"
#include "base/text/TextEncoding.h"
#include "player/legacy/xml/LegacyXmlNode.h"

namespace lumio {

namespace {

// Stands for a missing operand as well as for a text that is no number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A text newly allocated by the conversions, freed at the end of its scope.
class HeldText {
public:
    // Takes ownership of the text, which must come from the allocator that systemFree belongs to;
    // a literal or a text made with new must not be passed.
    explicit HeldText(char* text) : text_(text) {}
    ~HeldText() { pelgc::systemFree(text_); }
    // A copy would free the same text a second time.
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;
    [[nodiscard]] const char* get() const { return text_; }
    [[nodiscard]] std::string_view view() const {
        // A string_view cannot be built from a null pointer, so a null text reads as empty here;
        // get() hands out the null as it is.
        return text_ != nullptr ? std::string_view(text_) : std::string_view();
    }

private:
    char* text_;
};

// The text is passed on by its terminating zero, so a zero byte decoded from "%00" ends the answer
// there.
void answerText(NativeCallRecord& call, const std::string& text) {
    call.result.makeString(*call.runtime, text.c_str(), call.runtime->contentVersion());
}

}  // namespace

std::string urlUnescapeText(std::string_view text) {
    // The bytes of a multi-byte UTF-8 character are never '%' or '+': such characters pass whole.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A '%' counts as an escape only with two hexadecimal digits after it. Otherwise it is
        // copied as it stands and the reading goes on with the next character, so "%zz" and a
        // final "%4" come out unchanged.
        const int high = c == '%' && i + 2 < text.size() ? hexDigitValue(static_cast<unsigned char>(text[i + 1])) : -1;
        const int low = high >= 0 ? hexDigitValue(static_cast<unsigned char>(text[i + 2])) : -1;
        if (low >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The three characters are consumed
            // together, so a '+' that comes from "%2B" is not turned into a space below.
            out += static_cast<char>(high * 16 + low);
            i += 3;
        } else {
            out += c == '+' ? ' ' : c;
            ++i;
        }
    }
    return out;
}

double parseIntegerText(std::string_view text, bool hasRadix, int32_t radixArg) {
    bool negative = false;
    // The sign is split off only to find a "0x" behind it. Without that prefix the digits are read
    // from the full text, sign included, and the result is not negated again at the end.
    const std::string_view afterSign = parseSign(text, &negative);
    // Setting bit 0x20 makes 'X' and 'x' equal.
    const bool hexPrefix = afterSign.size() >= 2 && afterSign[0] == '0' && (afterSign[1] | 0x20) == 'x';
    int radix = 10;
    std::string_view digits = text;
    if (hexPrefix) {
        digits = afterSign.substr(2);
        // The prefix is dropped even when a radix is given: "0x10" with radix 8 reads "10" and
        // gives 8. Without a radix, "-0x1F" reads "1F" as 31 and the last line makes it -31.
        radix = hasRadix ? radixArg : 16;
    } else {
        if (hasRadix) {
            radix = radixArg;
        } else if (isOctalNumberText(text)) {
            radix = 8;
        }
    }
    // A radix of 0 is out of range like any other and gives NaN; it does not fall back to 10.
    if (radix < 2 || radix > 36) return kNaN;
    double value = 0;
    if (!parseIntRadixWide(digits, &value, radix, false)) return kNaN;
    return hexPrefix && negative ? -value : value;
}

void legacyGlobalFunctionNative(NativeCallRecord* call) {
    if (call->argc < 1) return;
    LegacyRuntime& runtime = *call->runtime;
    // The coercion works on the argument slot itself, and case 5 reads that slot again after the
    // text was taken from it.
    coerceObjectArgToString(runtime, &call->args[0]);
    const HeldText text(atomToString(runtime, call->args[0]));
    const int32_t version = runtime.contentVersion();
    // Only content after version 5 on a player set to use the code page takes the byte conversions
    // in cases 0 and 1.
    const bool readsCodePage = version > 5 && runtime.player().useCodePage;
    switch (call->methodIndex) {
        case 0: {
            // With the code page in use, the bytes escaped are those of the system code page, read as
            // Windows Latin-1 as unescaping and the other code-page texts of such content do.
            const std::string bytes =
                readsCodePage ? platform::utf8ToSystemCodePage(text.get(), true) : std::string(text.get());
            LumioString escaped;
            escaped.appendURLEscaped(bytes.c_str(), version, false, false);
            call->result.makeStringFromLumioString(runtime, escaped, version);
            return;
        }
        case 1: {
            // An escape stands for one byte, and a character may be spread over several of them,
            // so the whole text is unescaped before its bytes are converted to UTF-8.
            const std::string decoded = urlUnescapeText(text.view());
            if (readsCodePage) {
                const HeldText converted(versionTextToUTF8(decoded.c_str(), version, true));
                answerText(*call, converted.get());
                return;
            }
            answerText(*call, decoded);
            return;
        }
        case 2: {
            // The argument count alone decides: a radix passed as undefined still counts as given.
            // The 10 passed without a radix is ignored by parseIntegerText.
            const bool hasRadix = call->argc >= 2;
            if (hasRadix) coerceObjectArgToNumber(runtime, &call->args[1]);
            call->result.makeNumber(
                runtime, parseIntegerText(text.view(), hasRadix, hasRadix ? atomToInt(runtime, call->args[1]) : 10));
            return;
        }
        case 3: {
            double number = kNaN;
            // Resetting to NaN drops whatever a failed parse may have stored in number.
            if (!parseNumber(text.view(), &number, false)) number = kNaN;
            call->result.makeNumber(runtime, number);
            return;
        }
        case 4: runtime.trace(text.get()); return;
        case 5: {
            // This conversion is separate from the held text because the XML escaping works on
            // 16-bit units.
            const LumioString16 units = atomToString16(runtime, call->args[0]);
            call->result.makeString16(LegacyXmlNode::escape(runtime.player(), units));
            return;
        }
        default: return;
    }
}

void legacyMathNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    // Both operands are converted before the method is chosen, x first, so conversions happen even
    // for a method that ignores them.
    const double x = call->argc >= 1 ? atomToNumber(runtime, call->args[0]) : kNaN;
    const double y = call->argc >= 2 ? atomToNumber(runtime, call->args[1]) : kNaN;
    double result = kNaN;
    switch (call->methodIndex) {
        case 0: result = std::fabs(x); break;
        case 1:
        case 2: {
            const bool isMin = call->methodIndex == 1;
            // No arguments answer the neutral value, infinity for the minimum and minus infinity
            // for the maximum. With one argument y is NaN and so is the answer; a third argument
            // is not looked at.
            if (call->argc == 0) {
                result = isMin ? kInfinity : -kInfinity;
            } else if (!std::isnan(x) && !std::isnan(y)) {
                result = isMin ? (y < x ? y : x) : (y > x ? y : x);
            }
            break;
        }
        case 3: result = std::sin(x); break;
        case 4: result = std::cos(x); break;
        // The first argument is the vertical coordinate, as std::atan2 expects.
        case 5: result = std::atan2(x, y); break;
        case 6: result = std::tan(x); break;
        case 7: result = std::exp(x); break;
        case 8: result = std::log(x); break;
        case 9: result = std::sqrt(x); break;
        // Halves go up, toward positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round
        // would give -3.
        case 10: result = std::floor(x + 0.5); break;
        // Dividing 31 bits by 2 to the power of 31 keeps the number below 1.
        case 11: result = static_cast<double>(runtime.nextLegacyRandom() & 0x7fffffffu) / 2147483648.0; break;
        case 12: result = std::floor(x); break;
        case 13: result = std::ceil(x); break;
        case 14: result = std::atan(x); break;
        case 15: result = std::asin(x); break;
        case 16: result = std::acos(x); break;
        case 17: result = std::pow(x, y); break;
        // The two tests answer booleans, so they return before the number is stored below. Without
        // an argument x is NaN, which gives true here and false for the finite test.
        case 18: call->result = ScriptAtom::boolean(std::isnan(x)); return;
        case 19: call->result = ScriptAtom::boolean(std::isfinite(x)); return;
        default: return;
    }
    call->result.makeNumber(runtime, result);
}

void legacyCaseNative(NativeCallRecord* call) {
    if (call->methodIndex != 0 && call->methodIndex != 1) return;
    LegacyRuntime& runtime = *call->runtime;
    // The text is the value the method was called on, not an argument.
    const HeldText text(atomToString(runtime, call->thisValue));
    // The bytes of UTF-8 sequences are all at or above 0x80; before LMV 6 the byte after a lead byte
    // of a double-byte system code page is part of its character. Only ASCII letters change.
    std::string changed(text.view());
    const bool upper = call->methodIndex == 0;
    const bool doubleBytes = runtime.contentVersion() < 6;
    for (size_t i = 0; i < changed.size(); ++i) {
        char& c = changed[i];
        // The second byte of a pair can look like an ASCII letter: in Shift-JIS one character is
        // 0x83 0x41, whose second byte equals 'A'. Together with the loop's own step the increment
        // passes over both bytes.
        if (doubleBytes && isSystemLeadByte(static_cast<uint8_t>(c))) {
            ++i;
            continue;
        }
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    answerText(*call, changed);
}

void legacyConversionNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    // This method works on the called value with an optional radix, so it is handled before the
    // check that the others have exactly one argument.
    if (call->methodIndex == 4) {
        const double value = atomToNumber(runtime, call->thisValue);
        const bool hasRadix = call->argc >= 1;
        const HeldText text(numberToRadixText(value, hasRadix, hasRadix ? atomToInt(runtime, call->args[0]) : 10));
        answerText(*call, text.get());
        return;
    }
    if (call->argc != 1) return;
    const ScriptAtom value = call->args[0].unwrapped();
    switch (call->methodIndex) {
        case 0: {
            const HeldText text(atomToString(runtime, value));
            answerText(*call, text.get());
            return;
        }
        case 1: call->result.makeNumber(runtime, atomToNumber(runtime, value)); return;
        case 2: call->result = ScriptAtom::boolean(value.toBoolean(runtime)); return;
        case 3: {
            const ScriptAtom::Kind kind = value.kind();
            // These kinds come back as the same value; the rest, such as numbers and strings, are
            // wrapped in an object.
            if (kind == ScriptAtom::Kind::kUndefined || kind == ScriptAtom::Kind::kNull ||
                kind == ScriptAtom::Kind::kObject || kind == ScriptAtom::Kind::kMovieClip) {
                call->result = value;
                return;
            }
            if (ScriptObject* wrapper = toScriptObject(runtime, value)) call->result = objectAtom(wrapper);
            return;
        }
        default: return;
    }
}

namespace {

// Each comma-separated piece of the text, in order.
template <typename Visit>
void forEachListedName(std::string_view names, Visit visit) {
    // Running up to and including the size gives an empty text one empty piece, and "a,,b" the
    // pieces "a", "" and "b". After the last piece start is one past the size, which ends the
    // loop. Spaces are kept as part of a name.
    for (size_t start = 0; start <= names.size();) {
        const size_t comma = std::min(names.find(',', start), names.size());
        visit(std::string(names.substr(start, comma - start)));
        start = comma + 1;
    }
}

// Bits the runtime keeps for itself: whether an accessor record exists, the assignment-only force
// and the activation mark. Script masks never set or clear them.
constexpr uint16_t kInternalFlags = kHasAccessorRecord | kForce | kActivationVariable;

void changeFlags(ScriptObject& object, ScriptVariable& slot, uint16_t set, uint16_t clear) {
    // Clearing comes first, so a bit in both masks ends up set: set 1 with clear 3 turns bit 0 on
    // and bit 1 off.
    slot.clearFlags(clear & ~kInternalFlags);
    slot.addFlags(object.gc(), set & ~kInternalFlags);
}

}  // namespace

void legacyAttributeFlagsNative(NativeCallRecord* call) {
    if (call->argc < 3 || call->argc > 4) return;
    LegacyRuntime& runtime = *call->runtime;
    ScriptObject* object = toScriptObject(runtime, call->args[0]);
    if (object == nullptr) return;
    coerceObjectArgToString(runtime, &call->args[1]);
    // Only the low 16 bits of a mask count: -1 selects every bit, and 65536 reads as 0.
    const auto set = static_cast<uint16_t>(atomToInt(runtime, call->args[2]));
    // For an object of another kind the fourth argument is ignored and nothing is cleared.
    const bool clearGiven = call->argc == 4 && object->kind() == ScriptObjectKind::kObject;
    const auto clear = static_cast<uint16_t>(clearGiven ? atomToInt(runtime, call->args[3]) : 0);
    // The object may be a wrapper made just now for a plain value, so this reference holds it
    // until the call ends.
    ScopedRCScriptAtom hold;
    hold.assign(objectAtom(object));
    if (set == 0 && clear == 0) {
        // The elements go: "length" becomes 0 (hidden and permanent when it is made).
        object->setLength(0, true);
        return;
    }
    // A null in place of the name list means every named slot of the object.
    if (call->args[1].unwrapped().isNull()) {
        for (uint32_t i = 0; i < object->slotCount(); ++i) {
            ScriptVariable* slot = object->slot(i);
            if (slot != nullptr && slot->name() != nullptr) changeFlags(*object, *slot, set, clear);
        }
        return;
    }
    const HeldText names(atomToString(runtime, call->args[1]));
    // A name the object has no slot for is passed over; no property is made for it.
    forEachListedName(names.view(), [&](const std::string& name) {
        if (ScriptVariable* slot = object->findSlot(runtime.internName(name.c_str())))
            changeFlags(*object, *slot, set, clear);
    });
}

// Splits a version prefix from a listed name: "7foo" gives kFromVersion7 and "foo", "10foo" gives
// kFromVersion10 and "foo". The returned name points into the given text, which must outlive it.
InstalledName installedNameOf(const char* text) {
    static constexpr uint16_t kDigitFlags[] = {kFromVersion6, kFromVersion7, kFromVersion8, kFromVersion9};
    if (text[0] >= '6' && text[0] <= '9') return {kDigitFlags[text[0] - '6'], text + 1};
    if (text[0] == '1' && text[1] == '0') return {kFromVersion10, text + 2};
    // Any other character after a leading 1 makes that 1 a mere marker without a version, which
    // lets a name begin with a digit: "17up" installs "7up". A lone "1" is itself the name.
    if (text[0] == '1' && text[1] != '\0') return {0, text + 1};
    return {0, text};
}

void legacyNativeInstallerNative(NativeCallRecord* call) {
    if (call->argc < 3 || call->argc > 4 || (call->methodIndex != 0 && call->methodIndex != 1)) return;
    LegacyRuntime& runtime = *call->runtime;
    ScriptObject* object = toScriptObject(runtime, call->args[0]);
    if (object == nullptr) return;
    const auto classId = static_cast<uint32_t>(atomToInt(runtime, call->args[1]));
    coerceObjectArgToString(runtime, &call->args[2]);
    const HeldText names(atomToString(runtime, call->args[2]));
    // Unsigned: the table index wraps instead of overflowing at the top of the range.
    uint32_t index = call->argc == 4 ? static_cast<uint32_t>(atomToInt(runtime, call->args[3])) : 0;
    // Method 0 installs functions, method 1 getter and setter pairs. Starting at index 5, the list
    // "a,b" takes 5 and 6 as functions, but 5 and 6 for a and 7 and 8 for b as accessors.
    const bool accessors = call->methodIndex == 1;
    // The object is held for the installation; one a callback tore down takes no more names.
    ScopedRCScriptAtom hold;
    hold.assign(objectAtom(object));
    forEachListedName(names.view(), [&](const std::string& listed) {
        if (object->isCleared()) return;
        // The name points into listed, which lives only for this visit, so it is interned at once.
        const InstalledName installed = installedNameOf(listed.c_str());
        const ScriptAtom name = runtime.internName(installed.name);
        if (!accessors) {
            ScriptAtom function;
            if (runtime.makeNativeFunction(classId, index, false, &function)) {
                (void)object->setVariable(name, function, installed.flags);
            }
            // The index moves on even when no function could be made, so the later names keep
            // their places in the native table.
            index += 1;
            return;
        }
        ScriptAtom getter;
        ScriptAtom setter;
        // The property is added only when both halves exist, so a missing setter also leaves out
        // the getter.
        if (runtime.makeNativeFunction(classId, index, false, &getter) &&
            runtime.makeNativeFunction(classId, index + 1, false, &setter)) {
            (void)object->addProperty(name, getter, setter, installed.flags);
        }
        index += 2;
    });
}

uint32_t LegacyRuntime::nextLegacyRandom() {
    // Each thread seeds its own generator once, on its first call, so no lock is needed. The
    // generator yields 1 to 2147483646, which the mask leaves unchanged, so the random number made
    // from it is never exactly 0.
    static thread_local std::minstd_rand generator(std::random_device{}());
    return static_cast<uint32_t>(generator()) & 0x7fffffffu;
}

}  // namespace lumio
