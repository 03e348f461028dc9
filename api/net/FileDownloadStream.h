#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/net/FileDownloadTarget.h"
#include "api/net/LocalUrlPaths.h"
#include "api/net/RequestSandbox.h"
#include "api/net/URLStreamProvider.h"

namespace lumio {

class ASyncManager;
class CorePlayer;
class SecurityContext;

// What a download tells the file reference that asked for it, on the player's thread: "open", progress
// once 12 bytes are written, then exactly one of complete, ioError or securityError.
class DownloadListener {
public:
    virtual void onDownloadOpen() = 0;
    virtual void onDownloadProgress(uint64_t bytesWritten, uint64_t bytesTotal) = 0;
    virtual void onDownloadComplete() = 0;
    virtual void onDownloadIOError() = 0;
    // The sandbox refused the requester (originUrl names it) a load of url: the one asked for, or a
    // redirect's.
    virtual void onDownloadSecurityError(const std::string& originUrl, const std::string& url) = 0;

protected:
    ~DownloadListener() = default;
};

// The load of a URL into the file a save dialog chose. The requester's sandbox decides first; the
// answer's bytes go to the target as they arrive, and the target commits when the load completes. An
// answer that came from another URL (a redirect) is decided again: its bytes wait in the target's
// uncommitted partial result, unreported, until the sandbox answers, and a refusal leaves nothing. An
// error answer, a failed write, a load error and an answer of no bytes end in ioError with nothing left
// in the folder. The listener may destroy the stream only after its last report.
class FileDownloadStream final : public UrlStreamClient {
public:
    static constexpr uint64_t kFirstProgressBytes = 12;

    FileDownloadStream(CorePlayer& player, const SecurityContext& requester, std::unique_ptr<DownloadTarget> target,
                       DownloadListener& listener);
    ~FileDownloadStream();
    FileDownloadStream(const FileDownloadStream&) = delete;
    FileDownloadStream& operator=(const FileDownloadStream&) = delete;

    // Asks the sandbox about target's URL, then loads it with request.
    void start(LocalUrlTarget target, UrlRequestBody request = {});
    // Ends the download without another report: the load stops and the partial result goes. It may
    // come from inside one of the listener's reports.
    void cancel();

    // ---- UrlStreamClient ----------------------------------------------------------------------------
    void onStreamOpen() override;
    void onStreamLength(int64_t length) override;
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override;
    void onStreamError() override;
    void onStreamFinalUrl(std::string_view url) override;
    // An error answer's body is not the file asked for.
    [[nodiscard]] bool readsErrorBodies() const override { return false; }

private:
    // Tells the listener the bytes written so far, once there are enough of them.
    void reportProgress();
    void redirectChecked(RequestRefusal refusal, const std::string& originUrl, const std::string& url);
    // Commits and reports complete, or ioError when nothing could be committed.
    void finish();
    // End the download with one report, ioError or securityError: the load stops and the partial
    // result goes.
    void fail();
    void refuse(const std::string& originUrl, const std::string& url);

    CorePlayer& player_;
    ASyncManager& manager_;
    const SecurityContext& requester_;
    std::unique_ptr<DownloadTarget> target_;
    DownloadListener& listener_;
    int64_t streamId_ = -1;
    uint64_t bytesWritten_ = 0;
    uint64_t expectedLength_ = 0;
    // A redirect's sandbox check is pending: progress and a completion wait for the answer.
    bool holding_ = false;
    bool completedWhileHolding_ = false;
    bool ended_ = false;
    // Held by pending sandbox checks; gone with the stream, so that a late answer is dropped.
    std::shared_ptr<int> checkToken_ = std::make_shared<int>(0);
};

}  // namespace lumio
