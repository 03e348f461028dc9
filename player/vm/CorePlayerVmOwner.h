#pragma once

#include <cstdint>
#include <string_view>

#include "player/vm/PlayerVmOwner.h"

namespace lumio {

class CorePlayer;

// A CorePlayer as the owner of its VM core: its API level, its main-player link, its script time
// limit and its suspension. Trace lines go to standard output, where the headless host and lsrun
// both print them; the platform's trace output is standard error.
class CorePlayerVmOwner : public PlayerVmOwner {
public:
    explicit CorePlayerVmOwner(CorePlayer& player) : player_(player) {}

    void traceLine(std::string_view line) override;
    [[nodiscard]] int32_t apiVersion() const override;
    [[nodiscard]] bool isMainPlayer() const override;
    [[nodiscard]] uint32_t scriptTimeLimitMillis() const override;
    // The watchdog holds off while the player is suspended (a modal state).
    [[nodiscard]] bool watchdogSuspended() const override;
    // The platform's trace output is standard error.
    void platformTrace(std::string_view text) override;
    void requestShutdown() override;
    [[nodiscard]] int32_t rootContentVersion() const override;
    // The player's content when it has a display tree.
    [[nodiscard]] NodeHost* nodeHost() override;
    [[nodiscard]] CorePlayer* player() override { return &player_; }

private:
    CorePlayer& player_;
};

}  // namespace lumio
