#include "base/numeric/RateMeter.h"

#include "platform/os/Clocks.h"

namespace lumio {

void RateMeter::clear() {
    // Unlinked one by one, so that a long list is not freed by deep recursion.
    while (first_ != nullptr) first_ = std::move(first_->next);
    lastTime_ = 0;
}

void RateMeter::record(uint64_t value, double rate) { recordAt(platform::getTimerMillis(), value, rate); }

bool RateMeter::shouldTake(int32_t* time, double rate) { return shouldTakeAt(platform::getTimerMillis(), time, rate); }

void RateMeter::recordAt(int32_t now, uint64_t value, double rate) {
    // The first event has no interval.
    if (lastTime_ != 0) {
        auto entry = std::make_unique<Entry>();
        entry->interval = now - lastTime_;
        entry->value = value;
        entry->next = std::move(first_);
        first_ = std::move(entry);
    }
    lastTime_ = now;
    // Keep the newest entries up to the one where both about rate entries and a counted one are met.
    int32_t seen = 0;
    bool counted = false;
    for (Entry* entry = first_.get(); entry != nullptr; entry = entry->next.get()) {
        ++seen;
        counted = counted || entry->value != 0;
        if (seen >= rate && counted) {
            while (entry->next != nullptr) entry->next = std::move(entry->next->next);
            break;
        }
    }
}

bool RateMeter::shouldTakeAt(int32_t now, int32_t* time, double rate) {
    const double wanted = 1000.0 / rate;
    const int32_t sinceLast = now - lastTime_;
    bool take = sinceLast >= wanted;
    if (!take) {
        // Late frames before may make up for an early one: the mean interval with this one counts.
        int64_t sum = sinceLast;
        int32_t count = 1;
        for (const Entry* entry = first_.get(); entry != nullptr; entry = entry->next.get()) {
            sum += entry->interval;
            ++count;
        }
        take = static_cast<double>(sum) / count >= wanted;
    }
    if (!take) return false;
    if (time != nullptr) *time = now;
    recordAt(now, 1, rate);
    return true;
}

double RateMeter::rates(double* eventRate, double* valueRate) const {
    int64_t intervals = 0;
    int32_t counted = 0;
    uint64_t values = 0;
    for (const Entry* entry = first_.get(); entry != nullptr; entry = entry->next.get()) {
        intervals += entry->interval;
        values += entry->value;
        if (entry->value != 0) ++counted;
    }
    const double events = intervals > 0 ? counted * 1000.0 / static_cast<double>(intervals) : 0;
    const double perSecond = counted > 0 && intervals > 0 ? static_cast<double>(values) * 1000.0 / static_cast<double>(intervals) : 0;
    if (eventRate != nullptr) *eventRate = events;
    if (valueRate != nullptr) *valueRate = perSecond;
    return counted > 0 ? perSecond : static_cast<double>(intervals);
}

int32_t RateMeter::entryCount() const {
    int32_t count = 0;
    for (const Entry* entry = first_.get(); entry != nullptr; entry = entry->next.get()) ++count;
    return count;
}

FittedAspect fitAspect(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight) {
    // Without two ratios to compare (a zero or negative side) the size stays, rather than a ratio
    // of infinity being cut to an integer.
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return {width, height};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float target = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    if (aspect < target) return {width, static_cast<int32_t>(static_cast<float>(width) / target + 0.5f)};
    if (aspect > target) return {static_cast<int32_t>(target * static_cast<float>(height) + 0.5f), height};
    return {width, height};
}

}  // namespace lumio
