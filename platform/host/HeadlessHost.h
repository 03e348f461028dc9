#pragma once

#include "platform/host/CommandLine.h"
#include "platform/host/EglContext.h"
#include "platform/host/FrameAudioWriter.h"
#include "platform/host/HostWindow.h"
#include "platform/host/InputScript.h"
#include "platform/host/InputStream.h"
#include "platform/host/LayerStorage.h"
#include "platform/host/PngFrameSink.h"
#include "platform/host/PulledAudioOutput.h"
#include "platform/host/RunLoop.h"
#include "platform/files/StagedFile.h"
#include "platform/host/VirtualClock.h"

#include "platform/os/AudioSession.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What the headless host drives each frame: the application side (the player, once it exists).
class HeadlessApplication {
public:
    virtual ~HeadlessApplication() = default;
    // One input-script line, applied before its frame is drawn (a resize line after the layer took the
    // new size).
    virtual void applyInput(const InputEvent& event, RunLoop& loop) = 0;
    // Draws the frame into the bound layer with the host's context current.
    virtual void drawFrame(uint64_t frame) = 0;
};

// The rendering engine type of the CPU engine, the one that draws without OpenGL ES.
inline constexpr int32_t kCpuEngineType = 1;

struct HeadlessSettings {
    uint32_t framesPerSecond = 60;
    ScreenSize size{1024, 768};
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> pngDirectory;
    uint64_t pngEvery = 1;
    std::vector<uint64_t> pngAt;  // when not empty, the only frames written (sorted)
    std::optional<std::filesystem::path> wavFile;
    int32_t renderingEngineType = kCpuEngineType;
    std::vector<InputEvent> input;
    // With `--input -`, the lines read from this stream as the run goes (after those of `input`).
    std::istream* inputStream = nullptr;
    // The windowed back end's window (null: headless). Frames are drawn as headless and shown in it.
    std::unique_ptr<HostWindow> window;
    // Where the real time each frame took is written when the run is over (the benchmarks' measure,
    // as the player's own clock is virtual): one line a frame, its number and milliseconds.
    std::optional<std::filesystem::path> frameTimesFile;
};

// The headless back end: a virtual clock behind every engine clock, the main run loop, an EGL context
// with the stage's layer (for the CPU engine no context, and the layer in memory), frames presented to PNG files and sound written to a WAV file on that clock.
// With a window it is also the windowed back end's frame loop: each frame waits for its time on the real
// clock, the input script's lines of the frame pass through the window's event queue behind the user's
// input, and the frame is read back once into the PNG files and then the window (the same pictures);
// headless, only the frames the PNG files take are read back. The
// player's time stays the virtual clock, so that one input script gives the same run in both.
class HeadlessHost {
public:
    struct CreateResult;
    [[nodiscard]] static CreateResult create(HeadlessSettings settings);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Runs frames until the count is reached or the loop is stopped (a quit line, or the application).
    void run(HeadlessApplication& application);

    [[nodiscard]] RunLoop& loop() { return loop_; }
    [[nodiscard]] const VirtualClock& clock() const { return clock_; }
    // The host's context and its display; null for the CPU engine, which draws without them until
    // something asks for OpenGL ES (openContext).
    [[nodiscard]] const EglContext* context() const { return context_.get(); }
    [[nodiscard]] EglDisplay* display() { return display_.get(); }
    // The host's context, opened on first need with the display, the layer moved onto it and the
    // context left current; null when it cannot be made.
    [[nodiscard]] const EglContext* openContext();
    // The stage's layer, drawn into with the host's context current.
    [[nodiscard]] LayerStorage& layer() { return *layer_; }
    // The audio output the player's sound plays through, pulled on the virtual clock (into the WAV
    // file when one is written), and the application's audio session.
    [[nodiscard]] platform::HostAudioOutput& audioOutput() { return audioOutput_; }
    [[nodiscard]] platform::AudioSession& audioSession() { return audioSession_; }
    // The first output that could not be written, if any: the sound file, else a frame picture.
    [[nodiscard]] std::optional<std::string> outputError() const;

private:
    HeadlessHost(HeadlessSettings settings, std::unique_ptr<EglDisplay> display);
    // Opens the picture and sound sinks of a host whose layer is made.
    [[nodiscard]] static CreateResult finishCreate(std::unique_ptr<HeadlessHost> host);
    // Keeps a context made current on the display; false when none is made.
    [[nodiscard]] bool openContext(std::unique_ptr<EglDisplay> display);
    // Makes the host's context current, if it has one.
    [[nodiscard]] bool makeCurrent() const;
    // A frame's number and the real milliseconds its step took.
    struct FrameTime {
        uint64_t frame;
        double millis;
    };
    // Writes the frames' real times into the settings' file, or notes that it cannot be written.
    void writeFrameTimes(const std::vector<FrameTime>& frameMillis);
    HeadlessSettings settings_;
    VirtualClock clock_;
    RunLoop loop_;
    std::unique_ptr<EglDisplay> display_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<LayerStorage> layer_;
    std::unique_ptr<PngFrameSink> pictures_;
    PulledAudioOutput audioOutput_;
    platform::AudioSession audioSession_;
    std::unique_ptr<FrameAudioWriter> sound_;
    std::optional<platform::StagedFile> wavFile_;  // the sound file until the run is over
    std::optional<std::string> wavError_;
    std::optional<std::string> frameTimesError_;
};

struct HeadlessHost::CreateResult {
    std::unique_ptr<HeadlessHost> host;
    std::string error;
};

}  // namespace host
