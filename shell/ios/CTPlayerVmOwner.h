#pragma once

#include "player/vm/PlayerVmOwner.h"

#include <cstdint>
#include <string_view>

namespace ios {

class CTPlayer;

// The platform player as the owner of its VM core: trace lines go to standard output, error text
// (uncaught errors, the event model's console lines) to standard error, the script time
// limit and the suspension are the player's. The core's definitions are read at the VM's newest API
// version: the player's content level (CorePlayer::apiVersion) decides the player's own feature
// checks, while the VM resolves the engine's names only at its newest version.
class CTPlayerVmOwner final : public lumio::PlayerVmOwner {
public:
    explicit CTPlayerVmOwner(CTPlayer& player) : player_(player) {}

    void traceLine(std::string_view line) override;
    // Writes the text on standard error (after what trace output holds); an uncaught error is noted
    // on the player, whose run then ends with a failure status.
    [[nodiscard]] bool takeErrorText(ErrorText kind, std::string_view text) override;
    [[nodiscard]] int32_t apiVersion() const override;
    [[nodiscard]] bool isMainPlayer() const override;
    [[nodiscard]] uint32_t scriptTimeLimitMillis() const override;
    [[nodiscard]] bool watchdogSuspended() const override;
    [[nodiscard]] lumio::CorePlayer* player() override;
    // The display tree's host: the movie content, while the player has one.
    [[nodiscard]] lumio::NodeHost* nodeHost() override;
    // The root movie's version, which gates the version-dependent rules of the natives.
    [[nodiscard]] int32_t rootContentVersion() const override;

private:
    CTPlayer& player_;
};

}  // namespace ios
