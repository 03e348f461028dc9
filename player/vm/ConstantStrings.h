#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexcore {
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

// The player's constant strings by name, expanded from ConstantStrings.def; the value is the index.
enum class ConstantString : int32_t {
#define CONSTANT_STRING(identifier, text) identifier,
#include "player/vm/ConstantStrings.def"
};

// The texts of the constant strings, in index order.
inline constexpr const char* kConstantStringTexts[] = {
#define CONSTANT_STRING(identifier, text) text,
#include "player/vm/ConstantStrings.def"
};

inline constexpr std::size_t kConstantStringCount = std::size(kConstantStringTexts);
static_assert(kConstantStringCount == 579, "natives address the constant strings by index");

// The text of a constant string, for code that interns it on a core of its own or hands it on as text.
[[nodiscard]] constexpr const char* constantStringText(ConstantString id) {
    return kConstantStringTexts[static_cast<std::size_t>(id)];
}

// One core's constant strings, interned once when the core starts and never changed afterwards. It
// lives inside its core's allocation, whose conservative root keeps the strings alive.
class ConstantStringTable {
public:
    // Interns every text (as a static Latin-1 string over the program's own text).
    void intern(vexcore::VmCore& core);

    [[nodiscard]] vexcore::String* get(ConstantString id) const { return strings_[static_cast<std::size_t>(id)]; }
    // Callers pass an index below kConstantStringCount.
    [[nodiscard]] vexcore::String* at(int32_t index) const { return strings_[static_cast<std::size_t>(index)]; }

private:
    std::array<vexcore::String*, kConstantStringCount> strings_{};
};

}  // namespace lumio
