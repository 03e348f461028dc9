/*
 * Carries one download from the first sandbox check through the stream's callbacks to its closing
 * report. The check's answer either starts the load or refuses it; after that the callbacks write
 * to the target and tell the listener. The ended_ flag is set before a closing report, and
 * callbacks that could write or report an end test it first. A redirect puts the reports on hold
 * until redirectChecked picks them up again.
 */
#include "api/net/FileDownloadStream.h"

#include <utility>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/net/RequestSandbox.h"

namespace lumio {

FileDownloadStream::FileDownloadStream(CorePlayer& player, const SecurityContext& requester,
                                       std::unique_ptr<DownloadTarget> target, DownloadListener& listener)
    : player_(player),
      manager_(player.globals().asyncManager()),
      requester_(requester),
      target_(std::move(target)),
      listener_(listener) {}

FileDownloadStream::~FileDownloadStream() {
    // Completion and errors reset the id to -1, so only a load still under way is released here.
    if (streamId_ >= 0) URLStreamProvider::release(manager_, streamId_);
    if (target_ != nullptr) target_->discard();
}

void FileDownloadStream::start(LocalUrlTarget target, UrlRequestBody request) {
    // The check answers at once or when a policy file arrives; the stream may be gone by then.
    auto pending = std::make_shared<std::pair<LocalUrlTarget, UrlRequestBody>>(std::move(target), std::move(request));
    const std::string url = pending->first.url;
    checkRequestSandbox(
        requester_, url, pending->second, {}, [token = std::weak_ptr<int>(checkToken_)] { return !token.expired(); },
        [this, pending, url](RequestRefusal refusal, const std::string& originUrl) {
            if (refusal != RequestRefusal::kNone) return refuse(originUrl, url);
            streamId_ = URLStreamProvider::start(player_, std::move(pending->first), *this, std::move(pending->second));
        });
}

void FileDownloadStream::onStreamOpen() { listener_.onDownloadOpen(); }

void FileDownloadStream::onStreamLength(int64_t length) {
    // The first positive length wins: after -1, 500 and 800 the total stays 500. With none it
    // stays 0.
    if (expectedLength_ == 0 && length > 0) expectedLength_ = static_cast<uint64_t>(length);
}

void FileDownloadStream::onStreamFinalUrl(std::string_view url) {
    // The answer comes from elsewhere: the requester's sandbox decides about that URL too.
    holding_ = true;
    checkRequestSandbox(
        requester_, std::string(url), {}, {}, [token = std::weak_ptr<int>(checkToken_)] { return !token.expired(); },
        [this, finalUrl = std::string(url)](RequestRefusal refusal, const std::string& originUrl) {
            redirectChecked(refusal, originUrl, finalUrl);
        });
}

void FileDownloadStream::redirectChecked(RequestRefusal refusal, const std::string& originUrl,
                                         const std::string& url) {
    if (ended_) return;
    if (refusal != RequestRefusal::kNone) return refuse(originUrl, url);
    holding_ = false;
    // Bytes held back are reported as one total: 8 and then 20 bytes give a single report of 28.
    reportProgress();
    // The listener may cancel during that progress report, so ended_ is read again before
    // committing.
    if (!ended_ && completedWhileHolding_) finish();
}

void FileDownloadStream::onStreamData(std::span<const uint8_t> bytes) {
    if (ended_ || bytes.empty()) return;
    // A file with a hole in it is not the file asked for: a failed write ends the download. While a
    // redirect's check is pending the bytes wait in the uncommitted partial result, unreported.
    if (!target_->write(bytes)) return fail();
    bytesWritten_ += bytes.size();
    if (!holding_) reportProgress();
}

void FileDownloadStream::reportProgress() {
    // The count is cumulative: writes of 5, 5 and 4 bytes stay silent at 5 and 10 and first report
    // at 14.
    if (bytesWritten_ >= kFirstProgressBytes) listener_.onDownloadProgress(bytesWritten_, expectedLength_);
}

void FileDownloadStream::onStreamComplete() {
    streamId_ = -1;
    if (ended_) return;
    if (holding_) {
        completedWhileHolding_ = true;
        return;
    }
    finish();
}

void FileDownloadStream::onStreamError() {
    streamId_ = -1;
    if (!ended_) fail();
}

void FileDownloadStream::finish() {
    ended_ = true;
    // With zero bytes the commit is skipped and the ioError branch runs.
    const bool committed = bytesWritten_ > 0 && target_->commit();
    if (committed) {
        listener_.onDownloadComplete();
    } else {
        target_->discard();
        listener_.onDownloadIOError();
    }
}

void FileDownloadStream::cancel() {
    ended_ = true;
    // Expires the token a pending check holds; the callback in start does not test ended_, so a
    // late answer could otherwise start a load.
    checkToken_.reset();
    if (streamId_ >= 0) URLStreamProvider::release(manager_, std::exchange(streamId_, -1));
    target_->discard();
}

void FileDownloadStream::fail() {
    // Cleanup comes first because the listener may destroy the stream during the report, so no
    // member is touched after it.
    cancel();
    listener_.onDownloadIOError();
}

void FileDownloadStream::refuse(const std::string& originUrl, const std::string& url) {
    cancel();
    listener_.onDownloadSecurityError(originUrl, url);
}

}  // namespace lumio
