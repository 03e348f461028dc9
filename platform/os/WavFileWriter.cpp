/*
 * Writes PCM buffers to a WAV file behind a 44-byte header, which is written at creation with a
 * data size of zero and again after each buffer that adds data. The byte count dataBytes_ ties the
 * two together: it gives the sizes in the header and the file position where the next samples go.
 */
#include "platform/os/WavFileWriter.h"

#include <array>
#include <bit>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kHeaderBytes = 44;

void putLittleEndian(std::array<uint8_t, kHeaderBytes>& header, size_t offset, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) header[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void putTag(std::array<uint8_t, kHeaderBytes>& header, size_t offset, const char (&tag)[5]) {
    for (size_t i = 0; i < 4; ++i) header[offset + i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

std::unique_ptr<WavFileWriter> WavFileWriter::create(const std::filesystem::path& path, const AudioStreamFormat& format) {
    if (format.sampleRate == 0 || format.channels == 0 || (format.bitsPerChannel != 8 && format.bitsPerChannel != 16)) {
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return nullptr;
    // The writer owns the file from here on, so a failed header write closes it through the
    // destructor.
    std::unique_ptr<WavFileWriter> writer(new WavFileWriter(file, format));
    if (!writer->writeHeader()) return nullptr;
    return writer;
}

AudioSinkFactory WavFileWriter::factoryFor(const std::filesystem::path& path) {
    // The path is captured by value, so the factory does not depend on the caller's argument
    // staying alive.
    return [path](const AudioStreamFormat& format, int queueNumber) -> std::unique_ptr<AudioSink> {
        std::filesystem::path target = path;
        if (queueNumber > 1) {
            target.replace_filename(path.stem().string() + "-" + std::to_string(queueNumber) + path.extension().string());
        }
        return create(target, format);
    };
}

WavFileWriter::~WavFileWriter() { std::fclose(file_); }

bool WavFileWriter::writeHeader() {
    // RIFF chunk, "fmt " chunk of plain PCM, then the "data" chunk header.
    std::array<uint8_t, kHeaderBytes> header{};
    const uint32_t blockAlign = format_.bytesPerFrame();
    putTag(header, 0, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 1000 data bytes give 44 - 8 +
    // 1000 = 1036.
    putLittleEndian(header, 4, kHeaderBytes - 8 + dataBytes_, 4);
    putTag(header, 8, "WAVE");
    putTag(header, 12, "fmt ");
    putLittleEndian(header, 16, 16, 4);
    putLittleEndian(header, 20, 1, 2);
    putLittleEndian(header, 22, format_.channels, 2);
    putLittleEndian(header, 24, format_.sampleRate, 4);
    putLittleEndian(header, 28, format_.sampleRate * blockAlign, 4);
    putLittleEndian(header, 32, blockAlign, 2);
    putLittleEndian(header, 34, format_.bitsPerChannel, 2);
    putTag(header, 36, "data");
    putLittleEndian(header, 40, dataBytes_, 4);
    // The header is overwritten in place, then the position returns to the end of the counted data
    // for the next samples.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), file_) == header.size() &&
           std::fseek(file_, static_cast<long>(kHeaderBytes + dataBytes_), SEEK_SET) == 0 && std::fflush(file_) == 0;
}

void WavFileWriter::play(std::span<const uint8_t> bytes) {
    const uint32_t blockAlign = format_.bytesPerFrame();
    // Taking off the header too keeps the RIFF size within 32 bits.
    const uint64_t room = std::numeric_limits<uint32_t>::max() - kHeaderBytes - dataBytes_;
    // Whole frames only, and no more than the header can count.
    uint64_t length = std::min<uint64_t>(bytes.size(), room);
    // With 4-byte frames, 10 bytes become 8; the other 2 are dropped, not kept for the next call.
    length -= length % blockAlign;
    if (length == 0) return;
    // WAV keeps 8-bit samples unsigned and 16-bit samples little-endian.
    std::vector<uint8_t> samples(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
    if (format_.bitsPerChannel == 8) {
        // Flipping the top bit maps signed to unsigned: silence 0 becomes 0x80, -128 becomes 0.
        for (uint8_t& sample : samples) sample ^= 0x80;
    } else if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i + 1 < samples.size(); i += 2) std::swap(samples[i], samples[i + 1]);
    }
    const size_t written = std::fwrite(samples.data(), 1, samples.size(), file_);
    // After a short write only whole frames count, so writeHeader seeks back to a frame boundary.
    dataBytes_ += static_cast<uint32_t>(written - written % blockAlign);
    (void)writeHeader();
}

}  // namespace platform
