#pragma once

#include "platform/os/HttpStream.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/system/FileUploadListener.h"
#include "platform/system/FileUploadRequest.h"
#include "platform/system/ProxySettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Uploads a local file to a URL: transfer() builds the request and sends the file through an HTTP stream
// (on the transfer thread), reportProgress() reports the file bytes sent so far and completion() turns
// the outcome into events (both on the player thread, while the transfer is active), cancel() ends it.
// A cancelled connection stays alive until the transfer that uses it has let go of it.
class FileUpload {
public:
    static constexpr int32_t kIOErrorId = 2038;
    // The file bytes between two transferProgress calls to the listener.
    static constexpr uint32_t kProgressStep = 64 * 1024;

    // proxies: the system's proxy settings (null: none).
    FileUpload(const PlayerNetworkSettings& settings, FileUploadListener& listener, FileUploadRequest request,
               ProxySettings* proxies);

    // Performs the upload; answers true.
    bool transfer();
    // "open" once the connection is up, then "progress" whenever more of the file has gone out.
    void reportProgress();
    void completion();
    void cancel();

    [[nodiscard]] bool isDone() const { return done_.load(); }
    [[nodiscard]] bool hasFailed() const { return failed_.load(); }
    [[nodiscard]] uint32_t fileSize() const { return fileSize_.load(); }
    [[nodiscard]] const std::string& responseText() const { return responseText_; }
    void setUseSystemProxy(bool use) { useSystemProxy_ = use; }

private:
    [[nodiscard]] bool upload(std::shared_ptr<HttpStream>& stream);
    void fail();
    [[nodiscard]] std::shared_ptr<HttpStream> connection();
    void setConnection(std::shared_ptr<HttpStream> stream);
    void reportOutcome(int32_t status, const HttpStream* stream);

    const PlayerNetworkSettings& settings_;
    FileUploadListener& listener_;
    const FileUploadRequest request_;
    ProxySettings* proxies_;
    bool useSystemProxy_ = true;

    std::mutex connectionLock_;
    std::shared_ptr<HttpStream> connection_;
    std::atomic<uint32_t> fileSize_{0};
    std::atomic<uint32_t> bytesRemaining_{0};
    // The body bytes before the file's first byte (its multipart framing).
    std::atomic<uint32_t> leadingBytes_{0};
    std::atomic<bool> openPending_{false};
    // The file bytes the last "progress" reported (player thread; reset by transfer() before any report).
    uint32_t reportedBytes_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string responseText_;
};

}  // namespace platform
