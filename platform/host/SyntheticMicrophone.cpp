/*
 * Paces a simulated capture by the engine's media clock and computes the sine tone that can fill
 * it. dueBlocks turns elapsed time into a block count, readDue hands out blocks up to that count,
 * and catchUp holds another thread until they are taken and handled. read_ counts blocks handed
 * out and handled_ those finished; both are guarded by lock_.
 */
#include "platform/host/SyntheticMicrophone.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"

namespace host {

namespace {

// Nothing signals changed_ when the media clock moves, so waiters look again at this interval.
constexpr auto kMicrophonePollInterval = std::chrono::milliseconds(1);
constexpr uint64_t kMicrophoneCatchUpMicros = 1'000'000;
constexpr std::string_view kTonePrefix = "tone:";

template <typename Number>
bool parseToneNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "440x" is refused.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<SyntheticTone> parseSyntheticTone(std::string_view setting) {
    if (!setting.starts_with(kTonePrefix)) return std::nullopt;
    setting.remove_prefix(kTonePrefix.size());
    SyntheticTone tone;
    const size_t colon = setting.find(':');
    // Written as a negated comparison so that "nan", which from_chars accepts, is refused too.
    if (!parseToneNumber(setting.substr(0, colon), tone.frequency) || !(tone.frequency >= 0)) return std::nullopt;
    // "tone:440" keeps the default amplitude, "tone:440:1000" sets 1000. The upper bound keeps
    // samples within int16_t.
    if (colon != std::string_view::npos &&
        (!parseToneNumber(setting.substr(colon + 1), tone.amplitude) || tone.amplitude < 0 || tone.amplitude > 32767)) {
        return std::nullopt;
    }
    return tone;
}

void drawSyntheticTone(const SyntheticTone& tone, int32_t rate, int64_t first, int16_t* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // The phase comes from the absolute sample number, so successive blocks join without a
        // jump. At 1000 Hz and rate 8000, sample 2 is the peak.
        const double phase = 2 * std::numbers::pi * tone.frequency * static_cast<double>(first + i) / rate;
        samples[i] = static_cast<int16_t>(std::floor(tone.amplitude * std::sin(phase) + 0.5));
    }
}

void SyntheticMicrophone::open(int32_t blockSamples, int32_t rate, BlockSource source) {
    std::lock_guard hold(lock_);
    // Sizes or rates below 1 leave the capture closed, which also keeps dueBlocks from dividing by
    // zero, as its callers test open_ first.
    open_ = blockSamples > 0 && rate > 0;
    blockSamples_ = blockSamples;
    rate_ = rate;
    source_ = std::move(source);
    startMicros_ = platform::mediaMicros();
    read_ = 0;
    handled_ = 0;
    changed_.notify_all();
}

void SyntheticMicrophone::close() {
    std::lock_guard hold(lock_);
    open_ = false;
    source_ = nullptr;
    changed_.notify_all();
}

bool SyntheticMicrophone::isOpen() const {
    std::lock_guard hold(lock_);
    return open_;
}

int64_t SyntheticMicrophone::dueBlocks() const {
    const uint64_t now = platform::mediaMicros();
    if (now <= startMicros_) return 0;
    // At rate 8000 with blocks of 160 samples, 50000 microseconds are 2.5 blocks, so 2 are due.
    return static_cast<int64_t>((now - startMicros_) * static_cast<uint64_t>(rate_) /
                                (1'000'000 * static_cast<uint64_t>(blockSamples_)));
}

bool SyntheticMicrophone::readDue(int16_t* samples) {
    std::unique_lock hold(lock_);
    handled_ = read_;
    changed_.notify_all();
    if (!open_) return false;
    if (read_ >= dueBlocks()) {
        changed_.wait_for(hold, kMicrophonePollInterval);
        if (!open_ || read_ >= dueBlocks()) return false;
    }
    // The source runs outside the lock; only the capture thread reads, so the block stays this one.
    const BlockSource source = source_;
    const int32_t count = blockSamples_;
    const int64_t first = read_ * count;
    // From here read_ is ahead of handled_, which keeps catchUp waiting until the capture thread
    // enters readDue again.
    ++read_;
    hold.unlock();
    source(first, samples, count);
    return true;
}

void SyntheticMicrophone::catchUp() {
    std::unique_lock hold(lock_);
    const uint64_t deadline = platform::realMonotonicMicros() + kMicrophoneCatchUpMicros;
    while (open_ && (read_ < dueBlocks() || handled_ < read_) && platform::realMonotonicMicros() < deadline) {
        changed_.wait_for(hold, kMicrophonePollInterval);
    }
}

}  // namespace host
