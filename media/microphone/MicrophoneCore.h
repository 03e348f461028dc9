#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <thread>

#include "media/codecs/SoundDefinition.h"
#include "media/microphone/MicrophoneClient.h"
#include "media/microphone/MicrophoneDevice.h"

namespace lumio::media {

class EnhancedMicrophoneManager;

// What a capture run hands on: each audible block with its timestamp (to be encoded), the empty
// message that marks the start of silence, and the switches between silent and audible.
class MicrophoneCaptureSink {
public:
    virtual void audibleBlock(const int16_t* samples, int32_t count, int32_t timestampMs) = 0;
    virtual void silenceBegan(int32_t timestampMs) = 0;
    virtual void activityChanged() = 0;

protected:
    ~MicrophoneCaptureSink() = default;
};

// The capture engine of one microphone: its settings (codec, rate, gain, silence level and timeout,
// echo suppression, frames per packet and the speech codec's quality, noise suppression and voice
// detection), the stream format they give, and the capture run that reads the device's blocks,
// applies gain and echo suppression, measures the activity, stamps the blocks, detects silence
// after its timeout and keeps the samples for "sampleData" listeners. Settings are set on the player's
// thread and read by the capture run; codec, rate and packet-size changes wait until the run's next
// block, which reopens the device in the new format. The capture runs on a thread of its own while the
// registered instances want it: some consumer, or a listener for the samples.
class MicrophoneCore {
public:
    using DeviceFactory = std::function<std::unique_ptr<MicrophoneDevice>()>;

    static constexpr double kDefaultSilenceLevel = 10;
    static constexpr int32_t kDefaultSilenceTimeoutMs = 2000;
    // The raw samples kept for listeners stop growing past this.
    static constexpr int32_t kMaxRawBytes = 2048000;

    // gain and echoSuppression: the settings store's values. With an enhanced manager, the core captures
    // through its shared device while the enhanced mode is on.
    MicrophoneCore(int32_t index, std::string name, int32_t gain, bool echoSuppression, DeviceFactory devices,
                   EnhancedMicrophoneManager* enhanced = nullptr);
    // Stops the capture thread.
    ~MicrophoneCore();
    MicrophoneCore(const MicrophoneCore&) = delete;
    MicrophoneCore& operator=(const MicrophoneCore&) = delete;

    // ---- Settings -------------------------------------------------------------------------------------
    void setRate(int32_t kHz);
    // False when the codec is not one of "nellymoser", "speex", "pcma", "pcmu" (in any case).
    [[nodiscard]] bool setCodec(std::string_view codec);
    void setFramesPerPacket(int32_t frames);
    void setEncodeQuality(int32_t quality);
    void setNoiseSuppressionLevel(int32_t decibels);
    void setEnableVAD(bool enabled);
    void setGain(double gain);
    // Timeout -1 keeps the default; other negative values give 0.
    void setSilenceLevel(double level, int32_t timeoutMs);
    void setUseEchoSuppression(bool on);

    // The device's index in the host's list; -1 once a new enumeration no longer lists the device.
    [[nodiscard]] int32_t index() const { return index_.load(std::memory_order_acquire); }
    void setIndex(int32_t index) { index_.store(index, std::memory_order_release); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int32_t rateKHz() const { return rateKHz_; }
    [[nodiscard]] const std::string& codec() const { return codec_; }
    [[nodiscard]] double gain() const { return gain_; }
    [[nodiscard]] float gainFactor() const { return gainFactor_; }
    [[nodiscard]] double silenceLevel() const { return silenceLevel_; }
    [[nodiscard]] int32_t silenceTimeout() const { return silenceTimeoutMs_; }
    [[nodiscard]] bool useEchoSuppression() const { return useEchoSuppression_; }
    [[nodiscard]] int32_t framesPerPacket() const;
    [[nodiscard]] int32_t encodeQuality() const;
    [[nodiscard]] int32_t noiseSuppressionLevel() const;
    [[nodiscard]] bool enableVAD() const;
    // 0 to 100 of the device's full level; -1 while not capturing.
    [[nodiscard]] int32_t activityLevel() const;
    // The stream format of the packets (header byte and samples a block).
    [[nodiscard]] SoundDefinition format() const;
    [[nodiscard]] bool silent() const { return silent_; }
    // The timestamp of the last block the capture stamped (0 before the first).
    [[nodiscard]] int32_t lastTimestamp() const { return lastTimestamp_.load(std::memory_order_acquire); }

    // ---- The capture run ------------------------------------------------------------------------------
    // Whether the sound output plays (echo suppression halves the input then).
    void setOutputPlaying(std::function<bool()> playing) { outputPlaying_ = std::move(playing); }
    // Reads and processes blocks until the device or the thread's owner asks to stop, then closes the
    // device. Runs on the capture thread.
    void captureRun(MicrophoneCaptureSink& sink);

    // ---- Registered instances and the capture thread -----------------------------------------------
    // The newest instance comes first.
    void addClient(MicrophoneClient& client);
    void removeClient(MicrophoneClient& client);
    [[nodiscard]] bool hasClients() const;
    // Starts or stops the capture thread by the instances' weights; a caller about to leave (leaving)
    // still counts itself, so the thread is then wanted only from a weight of 2. Keeps the samples for
    // listeners while some instance listens. Player thread.
    void updateCapture(bool leaving);
    [[nodiscard]] bool capturing() const;
    // Waits while the running capture is between devices (reopening in a new format), a second of real
    // time at most: a reader on the engine's clock then finds the new device open. Player thread.
    void waitForDevice() const;
    // Stops a running capture and starts it again if it is still wanted: it reopens the device of the
    // current mode. Player thread.
    void restartCapture();

    // ---- Samples for "sampleData" listeners --------------------------------------------------------
    // Keeping them starts over.
    void setRawMode(bool on);
    // The samples kept since the last drain, and the position of the first of them.
    [[nodiscard]] std::vector<int16_t> drainRaw(int64_t& position);

private:
    [[nodiscard]] uint8_t codecHeader() const;
    // Applies a pending format and opens a device; the last good format when the new one fails.
    [[nodiscard]] bool prepare();
    [[nodiscard]] bool openDevice();
    void closeDevice();
    [[nodiscard]] int32_t deviceRate() const;
    void appendRaw(const int16_t* samples, int32_t bytes, bool silentBlock);
    void stopThread();
    // The thread's body: the packets of the run go to every registered instance.
    void captureThreadRun();

    std::atomic<int32_t> index_;
    const std::string name_;
    DeviceFactory devices_;
    EnhancedMicrophoneManager* const enhanced_;
    std::function<bool()> outputPlaying_;

    std::atomic<bool> silent_{true};
    double silenceLevel_ = kDefaultSilenceLevel;
    int32_t silenceTimeoutMs_ = kDefaultSilenceTimeoutMs;
    int32_t rateKHz_ = 8;
    double gain_ = 50;
    float gainFactor_ = 1.0f;
    bool useEchoSuppression_ = false;
    bool echoFromSettings_ = true;
    std::string codec_ = "nellymoser";

    // Guards the pending header, the packet and speech-codec settings and the format.
    mutable std::mutex settingsLock_;
    int32_t framesPerPacket_ = 2;
    int32_t noiseSuppressionLevel_ = -30;
    bool enableVAD_ = true;
    int32_t encodeQuality_ = 6;
    SoundDefinition format_;
    int32_t pendingHeader_ = -1;
    int32_t lastGoodHeader_ = -1;

    std::atomic<float> activityRaw_{-1.0f};
    // The open device's full level; 0 without one.
    std::atomic<int32_t> maxLevel_{0};
    // The open device: the core's own, or the enhanced manager's shared one.
    MicrophoneDevice* device_ = nullptr;
    std::unique_ptr<MicrophoneDevice> ownDevice_;
    std::vector<int16_t> captureBuffer_;
    // Written by the capture run only; read by the player thread for the end of audio.
    std::atomic<int32_t> lastTimestamp_{0};
    int32_t timeBase_ = 0;
    int32_t samplesSinceBase_ = 0;

    // Guards the registered instances.
    mutable std::mutex clientsLock_;
    std::vector<MicrophoneClient*> clients_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    // False once the thread's run has ended (a device that did not open ends it at once).
    std::atomic<bool> threadRunning_{false};
    // Set once a run has opened its device or failed to: starting the thread waits for it, so that the
    // capture starts at the engine time it was asked for.
    std::atomic<bool> runPrepared_{false};
    std::atomic<bool> deviceOpen_{false};

    // Guards the raw samples and their counters.
    std::mutex rawLock_;
    bool rawMode_ = false;
    std::vector<int16_t> raw_;
    int64_t samplesCaptured_ = 0;
    // The capture position of raw_'s first sample.
    int64_t rawStart_ = 0;
};

}  // namespace lumio::media
