#include "api/media/WebViewLaterTurn.h"

#include <memory>
#include <utility>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

class WebViewLaterTurn::Arrival final : public NetworkASyncMessageImpl {
public:
    void deliver(NetworkASync& receiver) override {
        auto& turn = static_cast<WebViewLaterTurn&>(receiver);
        Action action = std::exchange(turn.action_, nullptr);
        turn.destroy();
        if (action) action(true);
    }
};

WebViewLaterTurn::WebViewLaterTurn(CorePlayer& player, Action action)
    : NetworkASync(player.globals().asyncManager(), &player), action_(std::move(action)) {
    postMessage(std::make_unique<Arrival>());
}

void WebViewLaterTurn::close() {
    if (Action action = std::exchange(action_, nullptr)) action(false);
}

}  // namespace lumio
