#pragma once

#include <memory>

#include "player/core/ComponentFactory.h"

namespace ios {

class CTPlayer;
class CTWindow;

// The stage of the platform player: full screen is the stage view's, within the user's input and the
// administrator's switches; the full-screen size is the stage view's in the aspect ratio it keeps.
class CTStageDisplayState final : public lumio::StageDisplayState {
public:
    explicit CTStageDisplayState(const CTPlayer& player) : player_(player) {}

    [[nodiscard]] int32_t refusal(const lumio::StageViewService* view, int32_t state, const Caller& caller) const override;
    [[nodiscard]] std::optional<Screen> screen() const override;

private:
    const CTPlayer& player_;
};

// The platform player's factory: its host window, stage and datagram sockets, and the factory of its
// workers.
class CTComponentFactory : public lumio::ComponentFactory {
public:
    // The host window of the platform player (the player, or the master of a worker's player), which
    // calls closed once it has closed. The platform player's stage takes its host window from here.
    [[nodiscard]] virtual std::unique_ptr<CTWindow> createHostWindow(lumio::CorePlayer& player,
                                                                     WindowClosed closed) const;
    [[nodiscard]] std::unique_ptr<lumio::PlatformWindow> createWindow(lumio::CorePlayer& player,
                                                                      WindowClosed closed) const final;
    [[nodiscard]] std::unique_ptr<lumio::StageDisplayState> createPlayerDisplayState(lumio::CorePlayer& player) const override;
    [[nodiscard]] lumio::DatagramReceiver* createDatagramReceiver(lumio::CorePlayer& player) const override;
    [[nodiscard]] std::unique_ptr<lumio::ComponentFactory> createWorkerFactory() const override;
};

// A worker's player: a host window of a fixed size (CTWorkerWindow), a stage without a window and no
// cameras (their permission denied); the platform player's other objects.
class CTWorkerComponentFactory final : public CTComponentFactory {
public:
    [[nodiscard]] std::unique_ptr<CTWindow> createHostWindow(lumio::CorePlayer& player,
                                                             WindowClosed closed) const override;
    [[nodiscard]] std::unique_ptr<lumio::StageDisplayState> createPlayerDisplayState(lumio::CorePlayer& player) const override;
    [[nodiscard]] bool offersCameras() const override { return false; }
};

}  // namespace ios
