#pragma once

namespace lumio {

class ScriptPlayer;

// A player's microphones as the frame loop sees them (their state is the microphone API's): a step each
// tick, in which every microphone the player uses reports its activity, status and captured samples;
// and the end of a movie's content, whose timeline then plays no microphone back.
class PlayerMicrophones {
public:
    virtual ~PlayerMicrophones() = default;
    virtual void frameStep() = 0;
    virtual void movieContentGone(const ScriptPlayer& movie) = 0;
};

}  // namespace lumio
