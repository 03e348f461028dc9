#pragma once

namespace host {

// SDL starts and ends its subsystems by count, but not safely from several threads at once: every hold
// of the audio subsystem this layer takes (outputs and capture) goes through one lock.
[[nodiscard]] bool holdAudioSubsystem();
void releaseAudioSubsystem();

}  // namespace host
