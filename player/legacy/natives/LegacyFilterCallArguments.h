#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "player/legacy/natives/NativeCallRecord.h"
#include "render/filters/LegacyFilterArguments.h"

namespace lumio {

// The arguments of a legacy filter call as the engine's filter constructors read them, through the
// legacy conversions. Arrays are read as the argument conversions below left them (new arrays of
// numbers); null counts as no array.
class LegacyFilterCallArguments final : public LegacyFilterArguments {
public:
    explicit LegacyFilterCallArguments(NativeCallRecord& call) : call_(call) {}

    [[nodiscard]] int32_t count() const override { return call_.argc; }
    [[nodiscard]] double number(int32_t index) const override;
    [[nodiscard]] int32_t integer(int32_t index) const override;
    [[nodiscard]] bool truth(int32_t index) const override;
    [[nodiscard]] std::string text(int32_t index) const override;
    [[nodiscard]] bool isNull(int32_t index) const override;
    [[nodiscard]] int32_t arrayLength(int32_t index) const override;
    [[nodiscard]] double arrayNumber(int32_t index, int32_t element) const override;
    // A BitmapData object, or a clip showing a bitmap, as a displacement map.
    [[nodiscard]] std::shared_ptr<DisplacementMapSource> bitmap(int32_t index) const override;
    // readIntegerPoint of the argument.
    [[nodiscard]] bool point(int32_t index, double& x, double& y) const override;

private:
    NativeCallRecord& call_;
};

// The argument conversions every filter native runs on its arguments before it looks at this. Each
// touches only an argument the call has.

// An object argument replaced by its number (first, first + 1, ... first + count - 1).
void convertNumberArguments(NativeCallRecord& call, int32_t first, int32_t count);
// An object argument replaced by its text.
void convertStringArgument(NativeCallRecord& call, int32_t index);
// The length an array argument is copied with: its own.
inline constexpr int32_t kOwnLength = -1;
// The longest array a filter argument is copied with, and the most elements a filters array is read
// for; a longer one keeps its first elements (no filter reads more than 225 elements, and a copy of a
// script's "length" of millions would stall the player).
inline constexpr int32_t kMaxFilterArrayLength = 65536;
// An array argument replaced by a new array of length elements (kOwnLength: the source's) at most
// kMaxFilterArrayLength, element i the number conversion of the source's element i; a number, string
// or boolean is read through its wrapper object; undefined and null stay, and a negative length gives
// undefined.
void copyArrayArgument(NativeCallRecord& call, int32_t index, int32_t length);
// The length of an array argument as an object (-1 for other values, null included).
[[nodiscard]] int32_t objectArgumentLength(NativeCallRecord& call, int32_t index);
// A point argument replaced by a new array carrying only the source's "x" and "y", each as a number
// (missing ones left out); other values stay.
void copyPointArgument(NativeCallRecord& call, int32_t index);
// An object's "x" and "y" by the integer conversion; false when it is no object or either is missing.
[[nodiscard]] bool readIntegerPoint(LegacyRuntime& runtime, ScriptAtom value, int32_t& x, int32_t& y);

}  // namespace lumio
