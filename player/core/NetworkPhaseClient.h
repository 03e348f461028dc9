#pragma once

namespace lumio {

// Something a player owns whose connections report during the network phase of the frame loop (the
// legacy runtime's sockets): the frame loop asks the player's legacy runtime holder for this side.
class NetworkPhaseClient {
public:
    // Services the connections: their reports reach script now.
    virtual void networkPhase() = 0;

protected:
    ~NetworkPhaseClient() = default;
};

}  // namespace lumio
