#include "platform/host/HeadlessHost.h"

#include "platform/os/WavFileWriter.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

namespace host {

HeadlessHost::CreateResult HeadlessHost::create(HeadlessSettings settings) {
    // The CPU engine only shows finished pictures: its layer is memory, and the process never opens an
    // OpenGL ES display (loading the driver is most of a start-up's time).
    if (settings.renderingEngineType == kCpuEngineType) {
        std::unique_ptr<HeadlessHost> host(new HeadlessHost(std::move(settings), nullptr));
        host->layer_ = LayerStorage::createInMemory(host->settings_.size.width, host->settings_.size.height);
        if (!host->layer_) return {nullptr, "the stage's layer cannot be made at that size"};
        return finishCreate(std::move(host));
    }
    auto opened = EglDisplay::openHeadless();
    if (!opened.display) return {nullptr, "no OpenGL ES display: " + opened.error};
    std::unique_ptr<HeadlessHost> host(new HeadlessHost(std::move(settings), nullptr));
    if (!host->openContext(std::move(opened.display))) return {nullptr, "no OpenGL ES context"};
    host->layer_ = LayerStorage::create(host->settings_.size.width, host->settings_.size.height);
    if (!host->layer_) return {nullptr, "the stage's layer cannot be made at that size"};
    return finishCreate(std::move(host));
}

HeadlessHost::CreateResult HeadlessHost::finishCreate(std::unique_ptr<HeadlessHost> host) {
    if (host->settings_.pngDirectory) {
        std::error_code error;
        std::filesystem::create_directories(*host->settings_.pngDirectory, error);
        if (error) return {nullptr, "cannot make " + host->settings_.pngDirectory->string() + ": " + error.message()};
        host->pictures_ = std::make_unique<PngFrameSink>(*host->settings_.pngDirectory, host->settings_.pngEvery,
                                                         host->settings_.pngAt);
    }
    // Headless without pictures, nothing ever shows the layer.
    host->layer_->setShown(host->pictures_ != nullptr || host->settings_.window != nullptr);
    // The sound plays on the clock whether or not it is written, so that positions advance alike.
    std::unique_ptr<platform::AudioSink> wav;
    if (host->settings_.wavFile) {
        // The sound file takes its name when the run is over (run()); a run that never ends leaves none.
        auto staged = platform::StagedFile::create(*host->settings_.wavFile);
        if (!staged.file) return {nullptr, "cannot write " + host->settings_.wavFile->string() + ": " + staged.error};
        wav = platform::WavFileWriter::create(staged.file->temporaryPath(), FrameAudioWriter::kFormat);
        if (!wav) return {nullptr, "cannot write " + host->settings_.wavFile->string()};
        host->wavFile_ = std::move(staged.file);
    }
    host->sound_ = std::make_unique<FrameAudioWriter>(host->clock_, std::move(wav));
    host->sound_->attachMixer([output = &host->audioOutput_](std::span<uint8_t> bytes) { output->pull(bytes); });
    return {std::move(host), {}};
}

HeadlessHost::HeadlessHost(HeadlessSettings settings, std::unique_ptr<EglDisplay> display)
    : settings_(std::move(settings)), clock_(settings_.framesPerSecond), loop_(clock_), display_(std::move(display)) {}

HeadlessHost::~HeadlessHost() {
    // The layer's objects belong to the context: release them while it is current.
    if (context_ && context_->makeCurrent()) layer_.reset();
    context_.reset();
}

void HeadlessHost::run(HeadlessApplication& application) {
    InstalledClock installed(clock_);
    MainRunLoopScope mainLoop(loop_);
    HostWindow* window = settings_.window.get();
    size_t nextInput = 0;
    std::optional<InputStream> stream;
    if (settings_.inputStream != nullptr) stream.emplace(*settings_.inputStream);
    std::vector<InputEvent> windowEvents;
    const auto apply = [&](const InputEvent& event) {
        // The window's new size reaches the layer before the application hears of it.
        if (event.verb == InputVerb::Resize && makeCurrent()) {
            (void)layer_->resize(static_cast<int32_t>(event.x), static_cast<int32_t>(event.y));
        }
        application.applyInput(event, loop_);
    };
    // The real time of each frame, when asked for: taken however the frame's step ends.
    std::vector<FrameTime> frameMillis;
    struct FrameTimer {
        std::vector<FrameTime>* times;
        uint64_t frame;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~FrameTimer() {
            if (times == nullptr) return;
            times->push_back({frame, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()});
        }
    };
    loop_.run(settings_.frames, [&](uint64_t frame) {
        const FrameTimer timer{settings_.frameTimesFile ? &frameMillis : nullptr, frame};
        if (window != nullptr) window->waitForFrame(frame, settings_.framesPerSecond);
        if (stream && stream->error().empty()) {
            stream->readThrough(static_cast<int64_t>(frame), settings_.input);
            if (!stream->error().empty()) std::fprintf(stderr, "-: %s\n", stream->error().c_str());
        }
        // The script's lines for this frame (and any earlier ones still waiting) come first; a window
        // takes them into its event queue, behind what the user did since the last frame.
        while (nextInput < settings_.input.size() && settings_.input[nextInput].frame <= static_cast<int64_t>(frame)) {
            const InputEvent& event = settings_.input[nextInput++];
            if (window != nullptr) {
                window->pushScriptLine(event);
                continue;
            }
            apply(event);
            if (loop_.stopped()) return;
        }
        if (window != nullptr) {
            windowEvents.clear();
            window->takeEvents(static_cast<int64_t>(frame), windowEvents);
            for (const InputEvent& event : windowEvents) {
                apply(event);
                if (loop_.stopped()) return;
            }
        }
        if (!makeCurrent()) return;
        layer_->bind();
        application.drawFrame(frame);
        // The pictures are written before the window shows the frame.
        if (pictures_ || window != nullptr) layer_->present(frame, {pictures_.get(), window});
        if (sound_) sound_->writeThroughFrame(frame);
    });
    // The pictures still being encoded are written.
    if (pictures_) pictures_->finish();
    // The sound of the whole run is written (the writer keeps the file complete after every block).
    if (wavFile_ && !wavFile_->commit()) wavError_ = "cannot write " + wavFile_->path().string();
    wavFile_.reset();
    if (settings_.frameTimesFile) writeFrameTimes(frameMillis);
}

void HeadlessHost::writeFrameTimes(const std::vector<FrameTime>& frameMillis) {
    const std::filesystem::path& path = *settings_.frameTimesFile;
    auto staged = platform::StagedFile::create(path);
    bool written = staged.file.has_value();
    if (written) {
        std::ofstream out(staged.file->temporaryPath());
        for (const FrameTime& time : frameMillis) out << time.frame << ' ' << time.millis << '\n';
        out.close();
        written = out.good() && staged.file->commit();
    }
    if (!written) frameTimesError_ = "cannot write " + path.string();
}

const EglContext* HeadlessHost::openContext() {
    if (context_) return context_.get();
    auto opened = EglDisplay::openHeadless();
    if (!opened.display || !openContext(std::move(opened.display))) return nullptr;
    if (!layer_->moveToFramebuffer()) {
        context_.reset();
        display_.reset();
        return nullptr;
    }
    return context_.get();
}

bool HeadlessHost::openContext(std::unique_ptr<EglDisplay> display) {
    std::unique_ptr<EglContext> context = EglContext::createForEngine(*display, settings_.renderingEngineType);
    if (!context || !context->makeCurrent()) return false;
    display_ = std::move(display);
    context_ = std::move(context);
    return true;
}

bool HeadlessHost::makeCurrent() const { return context_ == nullptr || context_->makeCurrent(); }

std::optional<std::string> HeadlessHost::outputError() const {
    if (wavError_) return wavError_;
    if (frameTimesError_) return frameTimesError_;
    return pictures_ ? pictures_->firstError() : std::nullopt;
}

}  // namespace host
