#pragma once

#include "platform/os/AudioSink.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace platform {

// An audio sink that writes a PCM WAV file. The header is brought up to date after every buffer, so the
// file is complete at any moment; the data stops growing before its size would pass the format's 4 GB.
class WavFileWriter final : public AudioSink {
public:
    // Null when the file cannot be created or the format cannot be written.
    [[nodiscard]] static std::unique_ptr<WavFileWriter> create(const std::filesystem::path& path,
                                                               const AudioStreamFormat& format);
    // Sinks for the queues of an output: the first writes to the path, the n-th to "<stem>-n<extension>".
    [[nodiscard]] static AudioSinkFactory factoryFor(const std::filesystem::path& path);

    ~WavFileWriter() override;
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    void play(std::span<const uint8_t> bytes) override;

    [[nodiscard]] uint32_t dataBytes() const { return dataBytes_; }

private:
    WavFileWriter(std::FILE* file, const AudioStreamFormat& format) : file_(file), format_(format) {}
    [[nodiscard]] bool writeHeader();

    std::FILE* file_;
    AudioStreamFormat format_;
    uint32_t dataBytes_ = 0;
};

}  // namespace platform
