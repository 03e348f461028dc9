#include "player/legacy/LegacyLoadTargets.h"

#include <iterator>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/containers/RefCountedBlock.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

namespace {

// The request flags that choose a target, in the order they are tested.
struct LoadTargetFlag {
    uint32_t flag;
    LoadTargetChoice choice;
};
constexpr LoadTargetFlag kLoadTargetFlags[] = {
    {0x20, {LoadTargetKind::kPolicyFile, 0}},
    {0x4000, {LoadTargetKind::kStreamData, 0}},
    {0x2000, {LoadTargetKind::kRawData, 0}},
    {0x4, {LoadTargetKind::kRawData, 1}},
    {0x400, {LoadTargetKind::kDebugInfo, 0}},
};

}  // namespace

LoadTargetChoice loadTargetKindOf(uint32_t requestFlags) {
    for (const LoadTargetFlag& row : kLoadTargetFlags) {
        if ((requestFlags & row.flag) != 0) return row.choice;
    }
    return {};
}

PolicyFileLoadTarget::PolicyFileLoadTarget(std::string url, Answer answer)
    : url_(std::move(url)), answer_(std::move(answer)) {}

PolicyFileLoadTarget::PolicyFileLoadTarget(std::string url, PolicyFileManager& manager)
    : PolicyFileLoadTarget(std::move(url), [&manager](std::string_view answered, const PolicyFileResponse& response) {
          manager.urlPolicyLoaded(answered, response);
      }) {}

void PolicyFileLoadTarget::finish(bool success) {
    PolicyFileResponse response;
    response.success = success;
    response.finalUrl = finalUrl_.empty() ? url_ : finalUrl_;
    response.body.assign(data_.text(), static_cast<std::size_t>(data_.received()));
    response.headers = headers_;
    answer_(url_, response);
}

void StreamDataLoadTarget::setSource(std::string url, SecurityContextTable& table, std::optional<int32_t> version) {
    url_ = std::move(url);
    table_ = &table;
    version_ = version;
}

void StreamDataLoadTarget::pushData(const uint8_t* data, int32_t length) {
    if (consumer_ == nullptr || length <= 0) return;
    if (table_ != nullptr) {
        consumer_->adoptSource(url_, table_->contextForLoadedURL(UrlResolution(url_), version_));
        table_ = nullptr;
    }
    consumer_->streamBytes(data, length, expectedLength());
}

void StreamDataLoadTarget::finish(bool success) {
    (void)success;
    if (consumer_ != nullptr) consumer_->streamBytes(nullptr, 0, expectedLength());
}

void RawDataLoadTarget::pushData(const uint8_t* data, int32_t length) {
    if (length <= 0) return;
    received_ += length;
    bytes_.insert(bytes_.end(), data, data + length);
}

void RawDataLoadTarget::finish(bool success) {
    if (handOver_) handOver_(success, std::move(bytes_));
}

DebugInfoLoadTarget::DebugInfoLoadTarget(RefCountedBlock* movie, DebugInfoConsumer& consumer)
    : movie_(movie), consumer_(consumer) {
    if (movie_ != nullptr) movie_->addRef();
}

DebugInfoLoadTarget::~DebugInfoLoadTarget() { releaseMovie(); }

void DebugInfoLoadTarget::releaseMovie() {
    if (movie_ == nullptr) return;
    movie_->release();
    movie_ = nullptr;
}

void DebugInfoLoadTarget::finish(bool success) {
    if (movie_ != nullptr) {
        consumer_.debugInfoArrived(*movie_);
        if (ScriptPlayer* movie = ScriptPlayer::fromHandle(*movie_)) {
            if (success && data_.received() > 0) consumer_.debugInfoLoaded(*movie, data_.data(), data_.received());
            if (movie->allBytesPresent()) consumer_.finishMovie(*movie);
        }
        releaseMovie();
    }
    data_.freeBlockData();
}

}  // namespace lumio
