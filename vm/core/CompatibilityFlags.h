#pragma once

#include <cstdint>

namespace vexcore {

// The compatibility record of running code: behaviour that changed between content versions is
// chosen by its bits. The bits accumulate with the compatibility level (an ordinal of content
// versions the host picks); users test single bits. The host may extend the record with its own.
struct CompatibilityFlags {
    // flags2 bits with a meaning in the VM core and its natives.
    static constexpr uint8_t kArraySubclassBehaviour = 0x01;
    static constexpr uint8_t kStackTraceFromFrames = 0x08;
    // The camera roll keeps a tablet picker popover's width within 320..600 on systems before 5.0 too.
    static constexpr uint8_t kPopoverWidthClamp = 0x20;
    // The level of the core's default record: every bit.
    static constexpr int32_t kDefaultLevel = 35;

    uint16_t flags = 0;
    uint8_t flags2 = 0;
    uint8_t spare = 0;

    // The record of a level; levels below 0 read as 0.
    [[nodiscard]] static constexpr CompatibilityFlags forLevel(int32_t level) {
        if (level >= 12) return {0xFFFF, 0x3F};
        if (level >= 9) return {0xFFFF, 0x0F};
        if (level >= 6) return {0xFFFF, 0x07};
        if (level == 5) return {0xFFDF, 0x05};
        if (level == 4) return {0xFFDF, 0x01};
        if (level >= 2) return {0xEEDF, 0x00};
        return {};
    }

    [[nodiscard]] constexpr bool hasFlags2(uint8_t bit) const { return (flags2 & bit) != 0; }
};

static_assert(sizeof(CompatibilityFlags) == 4, "the core's record is one 32-bit word");

}  // namespace vexcore
