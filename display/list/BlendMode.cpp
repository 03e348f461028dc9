/*
 * Translates blend modes between numbers and names through one table, in which a mode's number is
 * its index. The legacy lookups use the same numbers but accept a narrower range.
 */
#include "display/list/BlendMode.h"

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

constexpr std::string_view kNames[] = {
#define BLEND_MODE(identifier, name) name,
#include "base/geom/BlendModes.def"
};
static_assert(std::size(kNames) == kBlendModeCount);

std::optional<uint8_t> find(std::string_view name, int count) {
    for (int i = 0; i < count; ++i) {
        if (kNames[i] == name) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view blendModeName(uint8_t mode) { return mode < kBlendModeCount ? kNames[mode] : std::string_view(); }

std::optional<uint8_t> blendModeFromName(std::string_view name) { return find(name, kBlendModeCount); }

std::optional<uint8_t> legacyBlendModeFromName(std::string_view name) {
    // Passing Shader's number as the count stops the search just before its name.
    return find(name, static_cast<int>(BlendMode::Shader));
}

std::optional<uint8_t> legacyBlendModeFromNumber(double number) {
    // Truncation comes before the range test, so 0.9 becomes 0 and is refused, while 15.9 becomes
    // 15 and passes.
    const int32_t mode = saturatingTruncate(number);
    if (mode < static_cast<int32_t>(BlendMode::Normal) || mode > static_cast<int32_t>(BlendMode::Shader)) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(mode);
}

}  // namespace lumio
