#pragma once

namespace lumio {

// Something outside the player that keeps a pointer to it and may outlive it: a native control owned
// by a script object, which the collector can finalise after the player is destroyed. A client adds
// itself to its player and removes itself before it goes; the player still going first tells each
// client left, which then drops its pointer.
class PlayerClient {
public:
    virtual void playerGone() = 0;

protected:
    ~PlayerClient() = default;
};

}  // namespace lumio
