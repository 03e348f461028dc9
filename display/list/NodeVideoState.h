#pragma once

namespace lumio {

// What an embedded video node keeps between the frames it shows: its decoder and the frame it
// decoded last. The decoding of the pictures defines it; the node's auxiliary record owns it.
class NodeVideoState {
public:
    virtual ~NodeVideoState() = default;
};

}  // namespace lumio
