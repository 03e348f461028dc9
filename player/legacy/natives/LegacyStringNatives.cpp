/*
 * Answers script calls on the legacy String class: a call record brings a method index, this and
 * the arguments, and takes the result back. The dispatcher turns away an index it does not serve,
 * converts object arguments in place, then builds a StringCall that lives for that one call and
 * holds the text of this. The range helpers at the end are plain integer arithmetic and settle the
 * bounds before any text is cut. The content version chooses between older and newer behaviour in
 * charCodeAt, split and fromCharCode.
 */
#include "player/legacy/natives/LegacyStringNatives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/SharedObjectChanges.h"
#include "player/legacy/text/LumioString16.h"

namespace lumio {

namespace {

constexpr uint16_t kStringLengthFlags = kDontEnum | kDontDelete;

// How stringNativeCoerceArgs treats one argument.
enum class ArgForm : uint8_t { kKeep, kText, kNumber };

// Forms for arguments 0 and 1. Later arguments are kept as they are unless all is set, and then
// second is not read.
struct ArgForms {
    ArgForm first;
    ArgForm second;
    // Every argument takes the first form (concat, fromCharCode).
    bool all;
};

// Methods that read no argument (toString, valueOf, the case changes) fall to the default, so
// nothing passed to them is converted.
ArgForms argFormsOf(LegacyStringMethod method) {
    switch (method) {
        case LegacyStringMethod::kConstructor: return {ArgForm::kText, ArgForm::kKeep, false};
        case LegacyStringMethod::kCharAt:
        case LegacyStringMethod::kCharCodeAt: return {ArgForm::kNumber, ArgForm::kKeep, false};
        case LegacyStringMethod::kConcat: return {ArgForm::kText, ArgForm::kText, true};
        case LegacyStringMethod::kIndexOf:
        case LegacyStringMethod::kLastIndexOf:
        case LegacyStringMethod::kSplit: return {ArgForm::kText, ArgForm::kNumber, false};
        case LegacyStringMethod::kSlice:
        case LegacyStringMethod::kSubstring:
        case LegacyStringMethod::kSubstr: return {ArgForm::kNumber, ArgForm::kNumber, false};
        case LegacyStringMethod::kFromCharCode: return {ArgForm::kNumber, ArgForm::kNumber, true};
        default: return {ArgForm::kKeep, ArgForm::kKeep, false};
    }
}

void coerceArg(LegacyRuntime& runtime, ArgForm form, ScriptAtom* value) {
    if (form == ArgForm::kText) coerceObjectArgToString(runtime, value);
    if (form == ArgForm::kNumber) coerceObjectArgToNumber(runtime, value);
}

// What one call works with: the runtime, the text of this and the arguments.
class StringCall {
public:
    explicit StringCall(NativeCallRecord& call) : call_(call), runtime_(*call.runtime), text_(&runtime_.player()) {}

    // The switch has no default, since the dispatcher lets through only indexes within the enum.
    void run(LegacyStringMethod method) {
        // This is read as text only by the methods that use it: an object's conversion runs script.
        const bool readsThis = method != LegacyStringMethod::kConstructor && method != LegacyStringMethod::kFromCharCode &&
                               method != LegacyStringMethod::kValueOf;
        // The dispatcher has converted the arguments by now, so script run for an argument's
        // conversion comes before script run for this.
        if (readsThis) text_ = atomToString16(runtime_, call_.thisValue);
        switch (method) {
            case LegacyStringMethod::kConstructor: construct(); break;
            case LegacyStringMethod::kToString: answer(text_); break;
            case LegacyStringMethod::kValueOf:
                // The kind is checked before the text is read, so valueOf on another kind of
                // object does not start its conversion.
                if (const ScriptObject* self = thisObject(); self != nullptr && self->kind() == ScriptObjectKind::kString)
                    answer(atomToString16(runtime_, call_.thisValue));
                break;
            case LegacyStringMethod::kToUpperCase: answer(text_.toUpperCase()); break;
            case LegacyStringMethod::kToLowerCase: answer(text_.toLowerCase()); break;
            case LegacyStringMethod::kCharAt: charAt(); break;
            case LegacyStringMethod::kCharCodeAt: charCodeAt(); break;
            case LegacyStringMethod::kConcat: concat(); break;
            case LegacyStringMethod::kIndexOf: indexOf(); break;
            case LegacyStringMethod::kLastIndexOf: lastIndexOf(); break;
            case LegacyStringMethod::kSlice:
            case LegacyStringMethod::kSubstring:
            case LegacyStringMethod::kSubstr: extract(method); break;
            case LegacyStringMethod::kSplit: split(); break;
            case LegacyStringMethod::kFromCharCode: fromCharCode(); break;
        }
    }

private:
    [[nodiscard]] static int32_t unitCount(const LumioString16& text) { return static_cast<int32_t>(text.length()); }
    [[nodiscard]] int32_t length() const { return unitCount(text_); }
    [[nodiscard]] bool present(int32_t index) const { return index < call_.argc; }
    // Present and of a kind other than undefined.
    [[nodiscard]] bool given(int32_t index) const {
        // An explicit undefined counts as left out, which present() alone would not show:
        // indexOf("a", undefined) searches from 0.
        return present(index) && call_.args[index].unwrapped().kind() != ScriptAtom::Kind::kUndefined;
    }
    [[nodiscard]] int32_t intArg(int32_t index) const { return present(index) ? atomToInt(runtime_, call_.args[index]) : 0; }
    // Has no check for a missing argument, unlike intArg: callers ask present() or given() first,
    // or loop below argc.
    [[nodiscard]] LumioString16 textArg(int32_t index) const { return atomToString16(runtime_, call_.args[index]); }
    [[nodiscard]] ScriptObject* thisObject() const { return call_.thisObject(); }

    void answer(const LumioString16& text) { call_.result.makeString16(text); }
    void answer(double number) { call_.result.makeNumber(runtime_, number); }

    // Called as a function it answers the text. Called with new it leaves the result alone and
    // turns this into a String object.
    void construct() {
        const LumioString16 value = present(0) ? textArg(0) : LumioString16(&runtime_.player());
        ScriptObject* self = thisObject();
        if (!call_.constructing) {
            answer(value);
        } else {
            if (self == nullptr) return;
            // Shared-object data stays what it is.
            if (!isSharedObjectData(*self)) {
                // Only a plain object or one that is a String already may be turned. Another kind
                // is left untouched and is not reported as created.
                if (!self->isPlainGenericObject() && self->kind() != ScriptObjectKind::kString) return;
                // The text goes in before the kind changes, so a plain object is not marked as a
                // String while it has no text.
                self->setNativeDataGC(&value.rep());
                self->setKind(static_cast<uint8_t>(ScriptObjectKind::kString));
                // length is a stored variable, not worked out when read. It counts 16-bit units,
                // so a character made of a surrogate pair counts as two.
                ScriptAtom textLength;
                textLength.makeInt(unitCount(value), runtime_);
                (void)self->setVariable(runtime_.internName("length"), textLength, kStringLengthFlags);
            }
        }
        // Also reached by a plain function call that has a this object, and by shared-object data,
        // whose kind was left alone above.
        if (self != nullptr) runtime_.nativeInstanceCreated(*self);
    }

    void charAt() {
        const int32_t index = intArg(0);
        // On "abc" a missing index gives "a", while -1 and 3 give an empty text.
        answer(index >= 0 && index < length() ? text_.substring(index, index + 1) : LumioString16(&runtime_.player()));
    }

    void charCodeAt() {
        const int32_t index = intArg(0);
        // An empty text is settled here by version: 0 up to version 5, not-a-number after it. A
        // negative index goes on to the text's own charCodeAt.
        if (index >= 0 && text_.isEmpty()) {
            answer(runtime_.contentVersion() <= 5 ? 0.0 : std::numeric_limits<double>::quiet_NaN());
            return;
        }
        answer(text_.charCodeAt(index));
    }

    void concat() {
        LumioString16 joined = text_;
        for (int32_t i = 0; i < call_.argc; ++i) joined += textArg(i);
        answer(joined);
    }

    void indexOf() {
        if (!present(0)) return;
        const LumioString16 search = textArg(0);
        // The last place the search text still fits. In "banana" (6) "an" (2) gives 4, and the
        // scan from 0 stops at 1. A search text longer than the text makes this negative, so the
        // loop does not run and the answer is -1.
        const int32_t last = length() - unitCount(search);
        const int32_t start = given(1) ? intArg(1) : 0;
        for (int32_t j = std::max(start, 0); j <= last; ++j) {
            if (text_.regionEquals(j, j + unitCount(search), search)) {
                answer(j);
                return;
            }
        }
        answer(-1);
    }

    void lastIndexOf() {
        if (!present(0)) return;
        const LumioString16 search = textArg(0);
        const int32_t last = length() - unitCount(search);
        const int32_t start = given(1) ? intArg(1) : last;
        // Scans downwards from the start, lowered to the last place that fits. In "banana", "an"
        // is found at 3, or at 1 with a start of 2. A negative start leaves nothing to try and
        // answers -1.
        for (int32_t j = std::min(start, last); j >= 0; --j) {
            if (text_.regionEquals(j, j + unitCount(search), search)) {
                answer(j);
                return;
            }
        }
        answer(-1);
    }

    // slice, substring and substr.
    void extract(LegacyStringMethod method) {
        if (!present(0)) return;
        int32_t start = intArg(0);
        // A second argument left out or undefined stands for the length, so the range reaches the
        // end of the text.
        const int32_t second = given(1) ? intArg(1) : length();
        int32_t end = second;
        if (method == LegacyStringMethod::kSlice) {
            sliceRange(&start, &end, length());
        } else if (method == LegacyStringMethod::kSubstring) {
            substringRange(&start, &end, length());
        } else {
            // substr takes a count, so the end is start plus count: on "abcdef", (-3, 2) becomes
            // start 3 and end 5, "de". A sum below zero is then counted from the end by
            // sliceRange: (1, -2) gives -1, which becomes 5, so the piece is "bcde".
            if (start < 0) start = std::max(length() + start, 0);
            // The sum saturates: a bound past either end of the text clamps alike.
            const int64_t sum = int64_t{start} + second;
            end = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
            sliceRange(&start, &end, length());
        }
        answer(text_.substring(start, end));
    }

    void split();
    // Fills the new array with the pieces of the text.
    void splitInto(ScriptObject& pieces);
    void fromCharCode();

    NativeCallRecord& call_;
    LegacyRuntime& runtime_;
    LumioString16 text_;
};

void StringCall::split() {
    RCScriptAtom made;
    made.newArray(runtime_);
    if (made.kind() == ScriptAtom::Kind::kObject && made.hasPayload()) {
        splitInto(*made.objectValue());
        // The result is set before made releases the array, so the array is not let go while it is
        // still to be handed over. If no array could be made, the result stays as it was.
        call_.result = made;
    }
    made.release();
}

void StringCall::splitInto(ScriptObject& pieces) {
    // The older rules need a calling thread as well as an older version; a call without a thread
    // follows the newer ones.
    const bool legacy = call_.thread != nullptr && runtime_.contentVersion() <= 5;
    const bool hasLimit = given(1);
    const int32_t limit = hasLimit ? intArg(1) : 0;
    int32_t count = 0;
    // A limit of 0 or less is full from the start and gives an empty array. With 2, "a,b,c" gives
    // "a" and "b", and the rest is dropped.
    const auto full = [&] { return hasLimit && count >= limit; };
    const auto push = [&](const LumioString16& piece) {
        if (full()) return;
        ScriptAtom value;
        value.makeString16(piece);
        pieces.push(value, 0);
        ++count;
    };
    const bool emptySeparatorGiven = given(0) && textArg(0).isEmpty();

    LumioString16 separator(&runtime_.player());
    if (!legacy) {
        // Without this case an empty text would give one empty piece for a given separator but
        // also skip the rule for an empty one, which must give no pieces at all.
        if (text_.isEmpty()) {
            if (!emptySeparatorGiven) push(text_);
            return;
        }
        if (!given(0)) {
            push(text_);
            return;
        }
        separator = textArg(0);
    } else {
        // In older content an empty separator keeps the text whole, and one left out or undefined
        // means a comma.
        if (emptySeparatorGiven) {
            push(text_);
            return;
        }
        separator = given(0) ? textArg(0) : LumioString16(&runtime_.player(), ",", runtime_.contentVersion());
    }

    // Older content matches one unit at a time, so a longer separator never matches there.
    const int32_t window = legacy ? 1 : unitCount(separator);
    int32_t pieceStart = 0;
    int32_t i = 0;
    // Runs up to and including the length, because the end of the text closes the last piece like
    // a separator. "a,b" pushes "a" at 1 and "b" at 3; "a," pushes "a" and then an empty piece.
    while (i <= length() && !full()) {
        // An empty separator gives one piece per unit. The index must move on even at the length,
        // where nothing is pushed, or the loop would not end.
        if (window == 0) {
            if (i < length()) push(text_.substring(i, i + 1));
            ++i;
            continue;
        }
        if (i != length() && !text_.regionEquals(i, std::min(i + window, length()), separator)) {
            ++i;
            continue;
        }
        push(text_.substring(pieceStart, i));
        // Going on behind the whole separator keeps matches from overlapping: "aaa" split by "aa"
        // gives an empty piece and "a".
        pieceStart = i + window;
        i = pieceStart;
    }
}

void StringCall::fromCharCode() {
    const auto count = static_cast<uint64_t>(call_.argc);
    if ((count + 1) * sizeof(char16_t) >= (uint64_t{1} << 32)) pelgc::GCHeap::abortObjectTooLarge();
    // The extra zero unit ends the text, since the string is built from a pointer without a
    // length. For the same reason a code of 0 among the arguments ends it early.
    std::vector<char16_t> units(count + 1, 0);
    // The cast keeps the low 16 bits, so 65601 gives unit 65, "A".
    for (uint64_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(atomToInt(runtime_, call_.args[i]));
    const int32_t version = runtime_.contentVersion();
    if (version >= 6) {
        answer(LumioString16(&runtime_.player(), units.data(), version));
        return;
    }
    // Older content builds code-page bytes: a unit above 255 stands for a double-byte character.
    std::vector<char> bytes;
    // Room for the worst case, two bytes for each unit, and the closing zero.
    bytes.reserve(count * 2 + 1);
    for (uint64_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        // The high byte goes first: 0x82A0 becomes 0x82, 0xA0, while 0x41 stays a single byte.
        if (unit >= 256) bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xff));
    }
    bytes.push_back('\0');
    answer(LumioString16(&runtime_.player(), bytes.data(), version));
}

}  // namespace

void sliceRange(int32_t* start, int32_t* end, int32_t length) {
    // With length 6, -2 becomes 4, -9 becomes 0 and 8 becomes 6. Bounds of 4 and 2 end as 4 and 4,
    // an empty range.
    const auto clamp = [length](int32_t value) { return value < 0 ? std::max(length + value, 0) : std::min(value, length); };
    *start = clamp(*start);
    *end = std::max(clamp(*end), *start);
}

void substringRange(int32_t* start, int32_t* end, int32_t length) {
    *end = std::clamp(*end, 0, std::max(length, 0));
    *start = std::max(*start, 0);
    // Tested before the swap, so with length 6 the bounds 8 and 2 give an empty range, while 5 and
    // 2 are swapped to 2 and 5.
    if (*start >= length) {
        *start = 0;
        *end = 0;
    }
    if (*end < *start) std::swap(*start, *end);
}

void stringNativeCoerceArgs(NativeCallRecord* call) {
    const ArgForms forms = argFormsOf(static_cast<LegacyStringMethod>(call->methodIndex));
    for (int32_t i = 0; i < call->argc; ++i) {
        // For indexOf the first argument becomes text, the second a number, and a third is left
        // alone.
        const ArgForm form = forms.all || i == 0 ? forms.first : i == 1 ? forms.second : ArgForm::kKeep;
        coerceArg(*call->runtime, form, &call->args[i]);
    }
}

void stringNativeDispatch(NativeCallRecord* call) {
    // The upper bound is the enum's last value, so a method added behind kFromCharCode has to move
    // it.
    if (call->methodIndex < 0 || call->methodIndex > static_cast<int64_t>(LegacyStringMethod::kFromCharCode)) return;
    stringNativeCoerceArgs(call);
    StringCall(*call).run(static_cast<LegacyStringMethod>(call->methodIndex));
}

}  // namespace lumio
