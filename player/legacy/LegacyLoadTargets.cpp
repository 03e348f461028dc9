/*
 * Receives the bytes of a transfer in the form its requester needs. The request flags select a
 * kind of target; a target then takes chunks through pushData and is closed by endTransfer. Policy
 * files and raw data are collected up to a limit and handed over whole, stream data is passed on
 * chunk by chunk, and debug information is delivered together with a counted handle to its movie.
 */
#include "player/legacy/LegacyLoadTargets.h"

#include <iterator>
#include <new>
#include <utility>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "base/containers/RefCountedBlock.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

namespace {

// The request flags that choose a target, in the order they are tested.
struct LoadTargetFlag {
    uint32_t flag;
    LoadTargetChoice choice;
};
// The first matching row wins, so the order matters when several flags are set: 0x2004 matches
// 0x2000 before 0x4 and gives kRawData with 0, not 1.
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
    // No listed flag is set: the default choice stands.
    return {};
}

PolicyFileLoadTarget::PolicyFileLoadTarget(std::string url, Answer answer)
    : url_(std::move(url)), answer_(std::move(answer)) {}

PolicyFileLoadTarget::PolicyFileLoadTarget(std::string url, PolicyFileManager& manager)
    : PolicyFileLoadTarget(std::move(url), [&manager](std::string_view answered, const PolicyFileResponse& response) {
          manager.urlPolicyLoaded(answered, response);
      }) {}

void PolicyFileLoadTarget::pushData(const uint8_t* data, int32_t length) {
    if (tooLong_ || length <= 0) return;
    // A body of exactly the limit is accepted. The chunk that would pass it is dropped whole, and
    // later ones are ignored.
    if (body_.size() + static_cast<std::size_t>(length) > kMaxPolicyBytes) {
        tooLong_ = true;
        return;
    }
    body_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
}

void PolicyFileLoadTarget::endTransfer(bool success) {
    PolicyFileResponse response;
    // An overlong body counts as a failure even when the transfer itself succeeded; the part
    // collected before the limit still goes along in the response.
    response.success = success && !tooLong_;
    // Without a recorded final URL the requested one is reported. The answer below is always given
    // under the requested URL.
    response.finalUrl = finalUrl_.empty() ? url_ : finalUrl_;
    response.body = std::move(body_);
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
    // The source is adopted once, even when the consumer pushes more bytes while it adopts it.
    if (SecurityContextTable* table = std::exchange(table_, nullptr)) {
        // The security context is looked up at the first bytes, from the URL and version given to
        // setSource. A transfer without data never adopts a source.
        consumer_->adoptSource(url_, table->contextForLoadedURL(UrlResolution(url_), version_));
    }
    consumer_->streamBytes(data, length, expectedLength());
}

void StreamDataLoadTarget::endTransfer(bool success) {
    (void)success;
    // A null chunk of length 0 marks the end for the consumer. pushData drops empty chunks, so it
    // can't send this mark early.
    if (consumer_ != nullptr) consumer_->streamBytes(nullptr, 0, expectedLength());
}

void RawDataLoadTarget::pushData(const uint8_t* data, int32_t length) {
    if (length <= 0) return;
    // Counted before the failure test, so the total keeps growing after bytes are no longer kept.
    // With a limit of 100, chunks of 60 and 50 make 110 and fail; a further 10 gives 120.
    received_ += length;
    if (failed_) return;
    if (received_ > maxBytes_) return fail();
    try {
        bytes_.insert(bytes_.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        fail();
    }
}

void RawDataLoadTarget::fail() {
    failed_ = true;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(bytes_);
}

void RawDataLoadTarget::endTransfer(bool success) {
    // After a failure here the vector is empty. A transfer that broke off by itself hands over the
    // bytes it had, with false.
    if (handOver_) handOver_(success && !failed_, std::move(bytes_));
}

DebugInfoLoadTarget::DebugInfoLoadTarget(RefCountedBlock* movie, DebugInfoConsumer& consumer)
    : movie_(movie), consumer_(consumer) {
    if (movie_ != nullptr) movie_->addRef();
}

DebugInfoLoadTarget::~DebugInfoLoadTarget() { releaseMovie(); }

void DebugInfoLoadTarget::releaseMovie() {
    // Clearing the pointer below makes a second call harmless, so the destructor can follow an
    // endTransfer that already took the handle.
    if (movie_ == nullptr) return;
    movie_->release();
    movie_ = nullptr;
}

void DebugInfoLoadTarget::endTransfer(bool success) {
    // The hold on the handle, the consumer and the bytes' block are taken into this call before any
    // callback, so that nothing below needs this target once a callback has run (a debugger may drop
    // the load, and this target with it).
    RefCountedBlock* handle = std::exchange(movie_, nullptr);
    if (handle == nullptr) return data_.freeBlockData();
    DebugInfoConsumer& consumer = consumer_;
    // Null for a failed or empty transfer; the consumer is then told of the arrival but gets no
    // data.
    DataBlock* block = success && data_.received() > 0 ? data_.block() : nullptr;
    const int32_t length = data_.received();
    // Retained before freeBlockData gives up this target's use of the block, so the bytes last
    // until the consumer has read them.
    if (block != nullptr) block->retain();
    data_.freeBlockData();
    consumer.debugInfoArrived(*handle);
    ScriptPlayer* movie = ScriptPlayer::fromHandle(*handle);
    if (movie != nullptr && block != nullptr) consumer.debugInfoLoaded(*movie, block->data(), length);
    if (block != nullptr) block->release();
    // Looked up again because the callbacks may have made the movie go away.
    movie = ScriptPlayer::fromHandle(*handle);
    const bool finishing = movie != nullptr && movie->allBytesPresent();
    // A movie still there holds its own count on the handle.
    handle->release();
    if (finishing) consumer.finishMovie(*movie);
}

}  // namespace lumio
