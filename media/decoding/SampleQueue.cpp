#include "media/decoding/SampleQueue.h"

#include <algorithm>

#include "media/video/filters/MediaSample.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio {

using platform::CriticalSectionLock;

namespace {

bool isFormatChange(const MediaSample& sample) {
    return sample.kind() == MediaSample::kAudioFormatChange || sample.kind() == MediaSample::kVideoFormatChange;
}

// A sample the video decoder must get even when frames around it are late.
bool mustReachTheDecoder(const MediaSample& sample) {
    return sample.frameKind() == MediaSample::kCodecConfiguration || sample.kind() == MediaSample::kVideoFormatChange;
}

}  // namespace

SampleQueue::SampleQueue() = default;

SampleQueue::~SampleQueue() {
    clear(false);
    for (Node* node : pool_) delete node;
    pool_.clear();
}

void SampleQueue::push(MediaSample* sample) {
    CriticalSectionLock guard(lock_);
    Node* node = pool_.count() > 0 ? pool_.removeAt(pool_.count() - 1) : new Node;
    node->sample = sample;
    node->older = newest_;
    node->newer = nullptr;
    if (newest_ != nullptr) {
        newest_->newer = node;
    } else {
        earliest_ = node;
    }
    newest_ = node;
    byteTotal_.fetch_add(static_cast<int32_t>(sample->length()), std::memory_order_relaxed);
}

MediaSample* SampleQueue::take(Node* node) {
    (node->older != nullptr ? node->older->newer : earliest_) = node->newer;
    (node->newer != nullptr ? node->newer->older : newest_) = node->older;
    MediaSample* sample = node->sample;
    byteTotal_.fetch_sub(static_cast<int32_t>(sample->length()), std::memory_order_relaxed);
    *node = Node{};
    pool_.append(node);
    return sample;
}

MediaSample* SampleQueue::pop() {
    CriticalSectionLock guard(lock_);
    return earliest_ != nullptr ? take(earliest_) : nullptr;
}

MediaSample* SampleQueue::popForTime(int32_t timeMs, int32_t& dropped) {
    CriticalSectionLock guard(lock_);
    dropped = 0;
    Node* current = earliest_;
    if (current == nullptr) return nullptr;
    while (current->newer != nullptr && !mustReachTheDecoder(*current->sample) &&
           current->sample->timestamp() < timeMs) {
        current = current->newer;
    }
    if (current->sample->timestamp() > timeMs && current->older != nullptr) current = current->older;
    if (!mustReachTheDecoder(*current->sample)) {
        // The walk stopped at the first sample that must reach the decoder, so none is older than this.
        while (current->sample->frameKind() != MediaSample::kKeyFrame && current->older != nullptr) {
            current = current->older;
        }
    }
    while (earliest_ != current) {
        take(earliest_)->release();
        ++dropped;
    }
    return take(current);
}

void SampleQueue::clear(bool keepFormatChange) {
    CriticalSectionLock guard(lock_);
    Node* kept = nullptr;
    for (Node* node = newest_; node != nullptr;) {
        Node* older = node->older;
        if (keepFormatChange && kept == nullptr && isFormatChange(*node->sample)) {
            kept = node;
        } else {
            take(node)->release();
        }
        node = older;
    }
}

int32_t SampleQueue::span() {
    CriticalSectionLock guard(lock_);
    if (earliest_ == nullptr) return 0;
    // Times far apart would overflow a 32-bit difference.
    const int64_t span = int64_t{newest_->sample->timestamp()} - earliest_->sample->timestamp();
    return static_cast<int32_t>(std::clamp<int64_t>(span, INT32_MIN, INT32_MAX));
}

}  // namespace lumio
