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
// (on the transfer thread), completion() turns the outcome into events (on the player thread, while the
// transfer is active), cancel() ends it. A cancelled connection stays alive until the transfer that uses
// it has let go of it.
class FileUpload {
public:
    static constexpr int32_t kIOErrorId = 2038;

    // proxies: the system's proxy settings (null: none).
    FileUpload(const PlayerNetworkSettings& settings, FileUploadListener& listener, FileUploadRequest request,
               ProxySettings* proxies);

    // Performs the upload; answers true.
    bool transfer();
    void completion();
    void cancel();

    [[nodiscard]] bool isDone() const { return done_.load(); }
    [[nodiscard]] bool hasFailed() const { return failed_.load(); }
    [[nodiscard]] uint32_t bytesSent() const { return bytesSent_.load(); }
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
    std::atomic<uint32_t> bytesSent_{0};
    std::atomic<bool> openPending_{false};
    std::atomic<bool> progressPending_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string responseText_;
};

}  // namespace platform
