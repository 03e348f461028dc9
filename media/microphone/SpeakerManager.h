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
    // Takes messages again; the next one opens the output again (the same plain output in either mode).
    virtual void restartOutput() = 0;

protected:
    ~RegisteredSpeaker() = default;
};

// The process's speakers, newest first: the microphone asks whether any of them still plays (echo
// suppression), and a switch of the capture mode stops and restarts them all, which drops what they
// queued (they play through the plain output in either mode). The list's lock is taken before any
// speaker's own.
class SpeakerManager {
public:
    void addSpeaker(RegisteredSpeaker& speaker);
    void removeSpeaker(RegisteredSpeaker& speaker);
    // True when every speaker is idle, and for no speaker at all. Capture threads.
    [[nodiscard]] bool allIdle() const;
    // Player thread.
    void stopAll();
    void restartAll();

private:
    mutable std::mutex lock_;
    std::vector<RegisteredSpeaker*> speakers_;
};

// The process's speaker registry.
[[nodiscard]] SpeakerManager& speakerManager();

}  // namespace lumio::media
