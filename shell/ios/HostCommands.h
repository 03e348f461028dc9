#pragma once

#include <cstdint>
#include <string_view>

namespace ios {

// What host commands may change: the main display list's stage settings and the stage view.
class HostCommandTarget {
public:
    virtual ~HostCommandTarget() = default;
    // The stage flags: scale mode in the low bits (0 show all, 1 no border, 2 exact fit, 3 no scale),
    // alignment bits 16 left, 32 right, 64 top, 128 bottom.
    [[nodiscard]] virtual uint32_t stageFlags() const = 0;
    // Stores the flags and lets the display list recompute its layout.
    virtual void setStageFlagsAndRelayout(uint32_t flags) = 0;
    virtual void setShowDefaultContextMenu(bool show) = 0;
    [[nodiscard]] virtual bool isFullScreen() const = 0;
};

inline constexpr uint32_t kStageScaleModeMask = 0x0F;

// Handles "QSCommand:NAME" texts sent by content and the player core; answers whether the command was
// handled here ("quit" is the core's own, "exec" is never run, a text without the prefix is not one).
[[nodiscard]] bool handleQSCommand(std::string_view command, std::string_view args, HostCommandTarget& target);

// An argument read as a truth value: a number is true when it is not 0; otherwise "true" and "yes"
// (in any case) are true.
[[nodiscard]] bool hostCommandArgumentIsTrue(std::string_view args);

}  // namespace ios
