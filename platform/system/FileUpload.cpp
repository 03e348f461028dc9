#include "platform/system/FileUpload.h"

#include "platform/os/MultipartBodyBuilder.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <strings.h>

namespace platform {

namespace {

constexpr int32_t kDefaultPort = 80;
constexpr int32_t kDefaultSecurePort = 443;
constexpr int32_t kContinueStatus = 100;

}  // namespace

FileUpload::FileUpload(const PlayerNetworkSettings& settings, FileUploadListener& listener, FileUploadRequest request,
                       ProxySettings* proxies)
    : settings_(settings), listener_(listener), request_(std::move(request)), proxies_(proxies) {}

std::shared_ptr<HttpStream> FileUpload::connection() {
    std::lock_guard lock(connectionLock_);
    return connection_;
}

void FileUpload::setConnection(std::shared_ptr<HttpStream> stream) {
    std::shared_ptr<HttpStream> previous;
    std::lock_guard lock(connectionLock_);
    previous = std::exchange(connection_, std::move(stream));
}

void FileUpload::fail() {
    if (std::shared_ptr<HttpStream> stream = connection()) stream->abort();
    failed_ = true;
    done_ = true;
}

bool FileUpload::transfer() {
    openPending_ = false;
    reportedBytes_ = 0;
    done_ = false;
    failed_ = false;
    responseText_.clear();
    // The transfer's own reference keeps the stream alive even when a cancel drops the upload's.
    std::shared_ptr<HttpStream> stream;
    if (!upload(stream)) fail();
    return true;
}

bool FileUpload::upload(std::shared_ptr<HttpStream>& stream) {
    bool secure = request_.url.size() >= 5 && strncasecmp(request_.url.c_str(), "https", 5) == 0;
    const std::string method = request_.method.empty() ? "POST" : request_.method;
    MultipartBodyBuilder builder;
    leadingBytes_ = 0;

    // The file: it must exist, open, and its size fit in 32 bits.
    if (request_.localPath.empty() || !builder.openFile(request_.localPath) ||
        builder.fileSize() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    const auto size = static_cast<uint32_t>(builder.fileSize());
    fileSize_ = size;

    // The framing around the file.
    std::string contentType = request_.contentType;
    std::string before, after;
    if (!request_.rawUpload) {
        builder.makeBoundary();
        contentType = builder.contentType(request_.contentType);
        before = builder.framingBefore(request_.fileName, request_.dataFieldName, request_.variables);
        after = builder.framingAfter();
    }
    leadingBytes_ = static_cast<uint32_t>(before.size());

    // A new connection, through the system's proxy when asked.
    stream = std::make_shared<HttpStream>(settings_);
    setConnection(stream);
    std::string proxyHost;
    int32_t proxyPort = 0;
    if (useSystemProxy_ && proxies_ != nullptr && proxies_->proxyFor(request_.host, secure, proxyHost, proxyPort)) {
        stream->setProxy(proxyHost, proxyPort);
    }
    int32_t port = request_.port != 0 ? request_.port : secure ? kDefaultSecurePort : kDefaultPort;
    if (!stream->open(request_.host, port, secure)) return false;
    if (!request_.headerText.empty()) stream->setHeaderText(request_.headerText);
    openPending_ = true;

    // The request: framing, the file chunk by chunk, framing.
    uint64_t total = uint64_t{size} + before.size() + after.size();
    if (!stream->prepareRequest(request_.path, contentType, total, method)) return false;
    bytesRemaining_ = size;
    if (!stream->appendBody(reinterpret_cast<const uint8_t*>(before.data()), before.size())) return false;
    uint32_t announced = 0;
    while (bytesRemaining_ > 0) {
        size_t read = builder.readChunk(bytesRemaining_);
        // A file that shrank while it was read fails the upload.
        if (read == 0 || !stream->appendBody(builder.chunk(), read)) return false;
        bytesRemaining_ -= static_cast<uint32_t>(read);
        const uint32_t sent = size - bytesRemaining_;
        if (bytesRemaining_ > 0 && sent - announced >= kProgressStep) {
            announced = sent;
            listener_.transferProgress();
        }
    }
    if (!stream->appendBody(reinterpret_cast<const uint8_t*>(after.data()), after.size())) return false;

    // Send; the stream reads the response, which completion() picks up.
    if (stream->send() != 0) {
        failed_ = true;
        done_ = true;
    }
    return true;
}

void FileUpload::cancel() {
    std::shared_ptr<HttpStream> stream = connection();
    if (!stream) return;
    done_ = true;
    failed_ = true;
    stream->abort();
    setConnection(nullptr);
}

void FileUpload::reportProgress() {
    std::shared_ptr<HttpStream> stream = connection();
    if (!stream) return;
    if (openPending_.exchange(false)) listener_.sendOpenNotification();
    // The stream counts the whole body: the framing before the file is not file bytes, nor is that after.
    const uint64_t leading = leadingBytes_.load();
    const uint64_t bodySent = stream->bytesSent();
    const auto sent = static_cast<uint32_t>(
        std::min<uint64_t>(bodySent > leading ? bodySent - leading : 0, fileSize_.load()));
    if (sent <= reportedBytes_) return;
    reportedBytes_ = sent;
    listener_.sendProgressNotification(sent, fileSize_);
}

void FileUpload::completion() {
    std::shared_ptr<HttpStream> stream = connection();
    int32_t status = 0;
    if (stream) {
        status = stream->httpStatus();
        reportProgress();
        if (status != 0 && status != kContinueStatus) {
            failed_ = status < 200 || status >= 300;
            done_ = true;
        }
    }
    if (!done_) return;
    if (stream && status != 0) responseText_ = stream->responseBody();
    reportOutcome(status, status != 0 ? stream.get() : nullptr);
    listener_.releaseListenerReferences();
    failed_ = false;
    setConnection(nullptr);
}

void FileUpload::reportOutcome(int32_t status, const HttpStream* stream) {
    auto event = [&](std::string name) {
        FileUploadEvent made;
        made.name = std::move(name);
        made.status = status;
        made.url = request_.url;
        if (stream != nullptr) {
            made.responseURL = stream->responseURL();
            made.responseHeaders = stream->response().headers;
        }
        return made;
    };
    auto withData = [&](std::string name) {
        FileUploadEvent made = event(std::move(name));
        made.data = responseText_;
        return made;
    };
    bool failed = failed_;
    if (listener_.isLegacyListener()) {
        if (!failed) {
            listener_.deliver(event("onComplete"));
            if (!responseText_.empty()) listener_.deliver(withData("onUploadCompleteData"));
        } else if (!listener_.isCancelled()) {
            listener_.deliver(event(status <= 0 ? "onIOError" : "onHTTPError"));
        }
        return;
    }
    if (!failed) {
        listener_.deliver(event("httpResponseStatus"));
        listener_.resetTransferFields();
        listener_.deliver(event("complete"));
        if (!responseText_.empty()) listener_.deliver(withData("uploadCompleteData"));
        return;
    }
    if (listener_.isCancelled()) return;
    if (status > 0) {
        listener_.deliver(event("httpResponseStatus"));
        listener_.deliver(event("httpStatus"));
        if (listener_.hasEventListener("httpResponseStatus")) listener_.deliver(withData("uploadCompleteData"));
    }
    listener_.resetTransferFields();
    FileUploadEvent ioError = event("ioError");
    ioError.errorId = kIOErrorId;
    listener_.deliver(ioError);
}

}  // namespace platform
