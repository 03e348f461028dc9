#pragma once

#include <functional>

#include "player/core/NetworkASync.h"

namespace lumio {

class CorePlayer;

// A one-shot receiver that runs an action on a later turn of the player. Closed first (by cancel() or at
// the player's shutdown), it runs the action with arrived false instead. The action runs once, when the
// receiver is already closed, so it may post another turn.
class WebViewLaterTurn final : public NetworkASync {
public:
    using Action = std::function<void(bool arrived)>;

    WebViewLaterTurn(CorePlayer& player, Action action);
    void cancel() override { destroy(); }
    void close() override;

private:
    class Arrival;

    Action action_;
};

}  // namespace lumio
