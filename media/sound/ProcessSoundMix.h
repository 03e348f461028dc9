#pragma once

namespace platform {
class AudioSession;
class HostAudioOutput;
}  // namespace platform

namespace lumio::media {

class SoundMix;

// The host's audio output that the process's mixer plays through, installed by the launch before any
// sound plays (null: no output, and sounds refuse to play). Player's thread, with no player running: the
// output outlives the players and the speakers they make over it.
void installSoundOutput(platform::HostAudioOutput* host, platform::AudioSession* session);
// The process's mixer, made over the installed output on first use; null without an output.
[[nodiscard]] SoundMix* processSoundMix();
// The process's mixer when it has been made, else null.
[[nodiscard]] SoundMix* existingSoundMix();
// The installed output (both null when none is installed). Any thread.
[[nodiscard]] platform::HostAudioOutput* installedSoundHost();
[[nodiscard]] platform::AudioSession* installedSoundSession();
// The process's mixer exists and its output is open. Any thread: the shutdown waits for the answer.
[[nodiscard]] bool processSoundOutputOpen();
// The application went inactive (the output queues more ahead) or came back.
void soundApplicationActive(bool active);
// Stops every sound and closes the output; the next use makes the mixer again.
void shutdownProcessSoundMix();

}  // namespace lumio::media
