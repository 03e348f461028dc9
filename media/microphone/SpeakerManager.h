#pragma once

#include <mutex>
#include <vector>

namespace lumio::media {

// A player of an audio stream made of stream messages (a microphone played back on a timeline, a
// stream's audio), as the speaker registry sees it. Each speaker guards its own state.
class RegisteredSpeaker {
public:
    // The last message it was fed had no payload (the start of silence, the end of a capture), or it
    // has been stopped and fed nothing since.
    [[nodiscard]] virtual bool idle() const = 0;
    // Stops playing, drops what is queued and lets go of the output; it then takes no messages.
    virtual void stopOutput() = 0;
    // Takes messages again; the next one opens an output of the mode: the voice-processing output
    // while the enhanced microphone is in use, else the plain output.
    virtual void restartOutput(bool voiceProcessing) = 0;

protected:
    ~RegisteredSpeaker() = default;
};

// The process's speakers, newest first: the microphone asks whether any of them still plays (echo
// suppression), and a switch of the capture mode stops and restarts them all, which drops what they
// queued, so that they reopen their outputs in the new mode (the voice-processing output in the
// enhanced mode); speakers made later open theirs in the mode of the last restart. The list's lock is
// taken before any speaker's own.
class SpeakerManager {
public:
    // Registers the speaker and restarts it in the mode of the last restart, both under the list's
    // lock, so that no switch of the mode comes between the two.
    void addSpeaker(RegisteredSpeaker& speaker);
    void removeSpeaker(RegisteredSpeaker& speaker);
    // True when every speaker is idle, and for no speaker at all. Capture threads.
    [[nodiscard]] bool allIdle() const;
    // Player thread.
    void stopAll();
    void restartAll(bool voiceProcessing);

private:
    mutable std::mutex lock_;
    std::vector<RegisteredSpeaker*> speakers_;
    bool voiceProcessing_ = false;
};

// The process's speaker registry.
[[nodiscard]] SpeakerManager& speakerManager();

}  // namespace lumio::media
