#pragma once

#include "platform/os/HttpResponseReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One outcome event of an upload. Legacy listeners receive "onComplete", "onUploadCompleteData",
// "onIOError" and "onHTTPError"; event-dispatching file references "httpResponseStatus", "complete",
// "uploadCompleteData", "httpStatus" and "ioError".
struct FileUploadEvent {
    std::string name;
    int32_t status = 0;
    std::string url;
    std::string responseURL;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string data;
    // The error id of "ioError" (2038), else 0.
    int32_t errorId = 0;
};

// The file reference an upload reports to: the base transfer's notifications and the delivery of events.
class FileUploadListener {
public:
    // Whether the owner is a legacy listener object (else an event-dispatching file reference).
    [[nodiscard]] virtual bool isLegacyListener() const = 0;
    virtual void sendOpenNotification() = 0;
    virtual void sendProgressNotification(uint32_t bytesSent, uint32_t bytesTotal) = 0;
    // On the transfer thread, each time about FileUpload::kProgressStep more file bytes have gone out
    // (not for the file's last bytes, which the completion reports): the owner may call reportProgress()
    // on its player thread.
    virtual void transferProgress() = 0;
    [[nodiscard]] virtual bool isCancelled() const = 0;
    [[nodiscard]] virtual bool hasEventListener(std::string_view type) const = 0;
    // Runs under the transfer's security context.
    virtual void deliver(const FileUploadEvent& event) = 0;
    virtual void resetTransferFields() = 0;
    virtual void releaseListenerReferences() = 0;

protected:
    ~FileUploadListener() = default;
};

}  // namespace platform
