#pragma once

#include <array>
#include <cstdint>

namespace lumio {

class ConnectionRecord;

// Bytes per second of one kind of a stream's traffic, from a history of byte counts and their arrival
// times on the owning connection's player clock. The history is a ring used in one of two modes:
//
// - byte mode (add, mark, currentRate, averageRate): all 512 entries; count is incremented and then
//   names the entry written. Pause marks (kinds 31 and 32) let averageRate leave paused time out.
// - sample mode (addSample, sampleRate): the first 256 entries, each sample taking the entry count
//   names before count is incremented, with the process CPU time and heap size summed per sample.
//
// A meter without an owner records nothing in byte mode. The meters have no lock: their stream
// updates and reads them under its statistics lock.
class ByteRateMeter {
public:
    static constexpr uint32_t kEntryCount = 512;
    static constexpr uint32_t kSampleEntryCount = 256;
    static constexpr uint16_t kData = 0;
    static constexpr uint16_t kPauseStart = 31;
    static constexpr uint16_t kPauseEnd = 32;
    // currentRate counts bytes fully for a second, fading to nothing over the next.
    static constexpr uint32_t kFullWeightMs = 1000;
    static constexpr uint32_t kWindowMs = 2000;

    struct Entry {
        // 0: an empty entry.
        uint32_t timeMs = 0;
        uint64_t bytes = 0;
        uint16_t kind = kData;
    };

    explicit ByteRateMeter(const ConnectionRecord* owner = nullptr) : owner_(owner) {}

    void setOwner(const ConnectionRecord* owner) { owner_ = owner; }
    // Forgets everything: no entries, no samples, no totals.
    void reset();

    // Byte mode: bytes arrived now. kind is the message type that brought them; it is not kept.
    void add(uint64_t bytes, int32_t kind);
    // Byte mode: a pause starts (kPauseStart) or ends (kPauseEnd) now. A pause start never takes the
    // ring's last entry, where a search across the wrap could not pair it: that entry gets an empty
    // data entry and the start goes to the first.
    void mark(uint16_t kind);
    // Bytes a second over the last two seconds, those older than one second fading out; 0 without an
    // owner.
    [[nodiscard]] double currentRate() const;
    // Bytes a second over the whole history with paused time left out.
    [[nodiscard]] double averageRate() const;

    // Sample mode: bytes taken at timeMs.
    void addSample(uint64_t bytes, uint32_t timeMs, int32_t kind);
    // Bytes a second between the earliest and the latest sample in the ring.
    [[nodiscard]] double sampleRate() const;

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] double totalBytes() const { return totalBytes_; }
    [[nodiscard]] uint32_t minTimeMs() const { return minTimeMs_; }
    [[nodiscard]] uint32_t maxTimeMs() const { return maxTimeMs_; }
    [[nodiscard]] int32_t firstTimeMs() const { return firstTimeMs_; }
    [[nodiscard]] double cpuSeconds() const { return cpuSeconds_; }
    [[nodiscard]] double memoryBytes() const { return memoryBytes_; }
    [[nodiscard]] uint32_t sampleCount() const { return sampleCount_; }
    [[nodiscard]] const Entry& entry(uint32_t index) const { return entries_[index % kEntryCount]; }

private:
    [[nodiscard]] uint32_t now() const;

    uint32_t count_ = 0;
    double totalBytes_ = 0;
    uint32_t minTimeMs_ = UINT32_MAX;
    uint32_t maxTimeMs_ = 0;
    int32_t firstTimeMs_ = -1;
    double cpuSeconds_ = 0;
    double memoryBytes_ = 0;
    uint32_t sampleCount_ = 0;
    std::array<Entry, kEntryCount> entries_{};
    const ConnectionRecord* owner_;
};

}  // namespace lumio
