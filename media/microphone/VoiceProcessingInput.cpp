/*
 * Plays a WAV file as if it were captured sound. Opening loads the whole file, mixes it to mono
 * and sets up a Speex converter; each read then waits for its block's due time, if paced, and
 * pulls one block through the converter. The read position and the converter's state carry over
 * between reads, so blocks join without gaps, and opening again starts from the beginning of the
 * file.
 */
#include "media/microphone/VoiceProcessingInput.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace lumio::media {

namespace {

struct CapturedWav {
    int32_t rate = 0;
    std::vector<int16_t> mono;
};

// The bytes 44 AC 00 00 (hex) give 0x44 + 0xAC00 = 44100. The cast to uint8_t keeps bytes from
// 0x80 up from being sign-extended over the higher ones. The caller makes sure that offset + size
// lies within bytes.
uint32_t wavLittleEndian(const std::string& bytes, size_t offset, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

// The samples of a PCM WAV file mixed to mono; nothing for other files.
std::optional<CapturedWav> readCaptureWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    uint32_t channels = 0;
    uint32_t bits = 0;
    CapturedWav wav;
    // Walks the chunks: "fmt " first, then "data".
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // A chunk that claims more than the file holds is cut to what is there; the loop's
        // condition keeps this subtraction from wrapping.
        const size_t size = std::min<size_t>(wavLittleEndian(bytes, at + 4, 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            const uint32_t tag = wavLittleEndian(bytes, body, 2);
            channels = wavLittleEndian(bytes, body + 2, 2);
            wav.rate = static_cast<int32_t>(wavLittleEndian(bytes, body + 4, 4));
            bits = wavLittleEndian(bytes, body + 14, 2);
            // Past this check a frame has at least one byte, so the division by frameBytes below
            // is never by zero.
            if ((tag != 1 && tag != 0xFFFE) || channels == 0 || (bits != 8 && bits != 16) || wav.rate <= 0) {
                return std::nullopt;
            }
        } else if (id == "data" && channels != 0) {
            // A partial frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames. A
            // data chunk before any format chunk is skipped, as channels is still 0.
            const size_t frameBytes = channels * bits / 8;
            const size_t frames = size / frameBytes;
            wav.mono.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int32_t sum = 0;
                for (uint32_t c = 0; c < channels; ++c) {
                    const size_t sample = body + f * frameBytes + c * bits / 8;
                    // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0
                    // and 255 becomes 32512.
                    sum += bits == 16 ? static_cast<int16_t>(wavLittleEndian(bytes, sample, 2))
                                      : (static_cast<int32_t>(static_cast<uint8_t>(bytes[sample])) - 128) * 256;
                }
                // The cast keeps the division signed; with an unsigned divisor a negative sum
                // would turn into a huge positive one.
                wav.mono[f] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
            }
            return wav;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one byte of padding.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

VoiceProcessingInput::VoiceProcessingInput(std::filesystem::path file, bool paced)
    : file_(std::move(file)), paced_(paced) {}

std::unique_ptr<VoiceProcessingInput> VoiceProcessingInput::fromEnvironment() {
    const char* file = std::getenv(kMicrophoneFileVariable);
    if (file == nullptr || *file == '\0') return nullptr;
    return std::make_unique<VoiceProcessingInput>(file);
}

VoiceProcessingInput::~VoiceProcessingInput() { close(); }

bool VoiceProcessingInput::open(int32_t blockBytes, int32_t rate) {
    close();
    std::optional<CapturedWav> wav = readCaptureWav(file_);
    if (!wav || blockBytes < 2 || rate <= 0) return false;
    int error = 0;
    converter_ = speex_resampler_init(1, static_cast<spx_uint32_t>(wav->rate), static_cast<spx_uint32_t>(rate),
                                      SPEEX_RESAMPLER_QUALITY_MAX, &error);
    if (converter_ == nullptr || error != RESAMPLER_ERR_SUCCESS) {
        close();
        return false;
    }
    // Drops the converter's start-up delay, so the first block begins with the file's first sound
    // instead of filter silence.
    speex_resampler_skip_zeros(converter_);
    samples_ = std::move(wav->mono);
    position_ = 0;
    blockSamples_ = blockBytes / 2;
    rate_ = rate;
    started_ = std::chrono::steady_clock::now();
    blocksRead_ = 0;
    return true;
}

void VoiceProcessingInput::close() {
    if (converter_ != nullptr) {
        speex_resampler_destroy(converter_);
        converter_ = nullptr;
    }
    samples_.clear();
    samples_.shrink_to_fit();
    position_ = 0;
}

bool VoiceProcessingInput::read(int16_t* buffer, bool& gotData) {
    gotData = false;
    if (stopRequested_) return false;
    // A closed device answers true with no data, unlike a requested stop, which answers false.
    if (converter_ == nullptr) return true;
    if (paced_) {
        // Due times count from the opening, not from the last read, so delays don't add up and a
        // late reader catches up without sleeping. With 320-sample blocks at 16000 Hz, block 3 is
        // due after 60000 microseconds.
        const auto due = started_ + std::chrono::microseconds(blocksRead_ * blockSamples_ * 1'000'000 / rate_);
        std::this_thread::sleep_until(due);
    }
    // The file's samples, then silence through the converter so that its last samples come out too.
    static constexpr std::array<int16_t, 256> kSilence{};
    int32_t produced = 0;
    while (produced < blockSamples_) {
        const bool fromFile = position_ < samples_.size();
        const int16_t* input = fromFile ? samples_.data() + position_ : kSilence.data();
        // Both counts go in as what is available and come back as what was used.
        auto inCount = static_cast<spx_uint32_t>(fromFile ? samples_.size() - position_ : kSilence.size());
        auto outCount = static_cast<spx_uint32_t>(blockSamples_ - produced);
        speex_resampler_process_int(converter_, 0, input, &inCount, buffer + produced, &outCount);
        if (fromFile) position_ += inCount;
        produced += static_cast<int32_t>(outCount);
        // Without progress on either side the loop would never end; the rest of the block is
        // zeroed below.
        if (inCount == 0 && outCount == 0) break;
    }
    std::fill(buffer + produced, buffer + blockSamples_, int16_t{0});
    ++blocksRead_;
    gotData = true;
    return true;
}

}  // namespace lumio::media
