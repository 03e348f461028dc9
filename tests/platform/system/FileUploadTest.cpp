/*
 * Runs real uploads over loopback sockets and checks both ends: the bytes the server received and
 * the notifications the listener got. A test starts a server on its own thread, builds a request
 * for its port, runs transfer() on a second thread and then calls completion(), which turns the
 * outcome into events. The server hands its request over through a promise, and the listener is a
 * plain record without locks, so most tests read it only after the transfer thread is joined.
 * Failures are also reported through completion(), while transfer() itself still returns true.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/FileUpload.h"
#include "tests/platform/os/SocketTestSupport.h"

namespace platform {
namespace {

// A one-connection HTTP server on loopback: it reads one request (head and Content-Length body), keeps
// it, answers with the given bytes and closes. With no answer it holds the connection until stopped.
class OneShotServer {
public:
    // The thread starts in the body, when every member it uses is already initialised.
    explicit OneShotServer(std::string answer) : answer_(std::move(answer)), listening_(listener_.descriptor()) {
        thread_ = std::thread([this] { serve(); });
    }
    ~OneShotServer() {
        // Shutting the listening socket down wakes an accept that is still waiting.
        ::shutdown(listening_, SHUT_RDWR);
        ::shutdown(connection_.load(), SHUT_RDWR);
        // The descriptors are closed only after the join; closed earlier, their numbers could be
        // reused while the thread still reads from them.
        thread_.join();
        listener_.close();
        if (connection_ >= 0) ::close(connection_);
    }

    [[nodiscard]] int32_t port() const { return listener_.port(); }
    // The request, once the server has read it.
    [[nodiscard]] std::string request() { return received_.get_future().get(); }
    // 1 once a client has connected, otherwise 0; the server accepts no second connection.
    [[nodiscard]] int32_t accepted() const { return accepted_.load(); }

private:
    void serve() {
        int descriptor = ::accept(listening_, nullptr, nullptr);
        // The promise is fulfilled here too, so a request() call does not wait for a client that
        // can no longer come.
        if (descriptor < 0) return received_.set_value({});
        accepted_ = 1;
        connection_ = descriptor;
        std::string request;
        char buffer[4096];
        // npos means that the full size is not known yet.
        size_t expected = std::string::npos;
        while (expected == std::string::npos || request.size() < expected) {
            ssize_t count = ::read(descriptor, buffer, sizeof buffer);
            // The client closed or the read failed: what came so far is kept, which is how a
            // request that was cut short or never sent reaches the test.
            if (count <= 0) break;
            request.append(buffer, static_cast<size_t>(count));
            size_t headEnd = request.find("\r\n\r\n");
            size_t lengthAt = request.find("Content-Length: ");
            if (expected == std::string::npos && headEnd != std::string::npos && lengthAt != std::string::npos) {
                // The size of head and body together: with the blank line found at 100 and a
                // length of 5, the loop ends at 109 bytes. The 16 skips "Content-Length: ", and
                // stoul stops at the line break after the digits.
                expected = headEnd + 4 + std::stoul(request.substr(lengthAt + 16));
            }
            // A TLS client hello is not HTTP: keep it and stop.
            if (!request.empty() && request[0] == '\x16') break;
        }
        // Handed over before answering, so a test can look at the request while the client is
        // still waiting for a response.
        received_.set_value(request);
        if (!answer_.empty()) {
            // The client may already have gone (a refused request): no SIGPIPE for the test process.
            (void)!::send(descriptor, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            ::shutdown(descriptor, SHUT_RDWR);
        } else {
            // Discards input until the client closes or the destructor shuts the connection down;
            // either makes read return 0 or an error.
            while (::read(descriptor, buffer, sizeof buffer) > 0) {
            }
        }
    }

    // Must stay ahead of listening_, which is initialised from it: members are constructed in
    // declaration order.
    testing::LoopbackListener listener_;
    std::string answer_;
    const int32_t listening_;
    // A promise gives out its future once, so request() can be called a single time per server.
    std::promise<std::string> received_;
    // Written by the server thread and read by the destructor on the test's thread; -1 stands for
    // no connection.
    std::atomic<int> connection_{-1};
    std::atomic<int32_t> accepted_{0};
    std::thread thread_;
};

// Writes down the callbacks in the order they come, with switches for how it answers the upload's
// questions. Nothing is locked, so callbacks must not arrive from two threads at once.
class RecordingListener final : public FileUploadListener {
public:
    bool isLegacyListener() const override { return legacy; }
    void sendOpenNotification() override { names.push_back("open"); }
    void sendProgressNotification(uint32_t sent, uint32_t total) override {
        names.push_back("progress " + std::to_string(sent) + "/" + std::to_string(total));
    }
    void transferProgress() override {
        // The hook runs inside the transfer, which lets a test act at a known point of the upload.
        if (onTransferProgress) onTransferProgress();
    }
    bool isCancelled() const override { return cancelled; }
    bool hasEventListener(std::string_view type) const override { return type == listenedType; }
    // An event goes into both lists, but open, progress and reset only into names, so the same
    // event has different indexes in the two.
    void deliver(const FileUploadEvent& event) override {
        names.push_back(event.name);
        events.push_back(event);
    }
    void resetTransferFields() override { names.push_back("reset"); }
    // Counted apart from names, so the expected name lists do not mention the release.
    void releaseListenerReferences() override { ++releases; }

    bool legacy = false;
    bool cancelled = false;
    std::string listenedType;
    std::vector<std::string> names;
    std::vector<FileUploadEvent> events;
    int releases = 0;
    std::function<void()> onTransferProgress;
};

class FileUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "upload-" + std::to_string(::getpid()) + ".bin";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the test body starts.
        std::ofstream(path_, std::ios::binary) << content_;
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // The scheme goes into the url alone. Method, content type, header text and the raw flag keep
    // their defaults, which give a multipart POST.
    [[nodiscard]] FileUploadRequest requestTo(int32_t port, std::string scheme = "http") const {
        FileUploadRequest request;
        request.url = scheme + "://127.0.0.1:" + std::to_string(port) + "/upload";
        request.host = "127.0.0.1";
        request.path = "/upload";
        request.port = port;
        request.localPath = path_;
        request.fileName = "notes.txt";
        return request;
    }
    // Runs the transfer and the completion step as the two threads of the file reference would.
    void run(FileUpload& upload) {
        std::thread transfer([&] { EXPECT_TRUE(upload.transfer()); });
        transfer.join();
        // Running after the join makes the order of the recorded names repeatable.
        upload.completion();
    }

    // 18 bytes of text and 70000 of filling, 70018 in all, more than one 64 KiB progress step.
    const std::string content_ = std::string("line one\nline two\n") + std::string(70000, 'x');
    std::string path_;
    PlayerNetworkSettings settings_;
    RecordingListener listener_;
};

TEST_F(FileUploadTest, MultipartUploadSendsTheFileAndReportsTheResponse) {
    // The body is one byte longer than announced, so the "thank" expected below shows that the
    // client stops at Content-Length.
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nthanks");
    FileUpload upload(settings_, listener_, requestTo(server.port()), nullptr);
    run(upload);
    std::string request = server.request();

    EXPECT_EQ(request.rfind("POST /upload HTTP/1.1\r\n", 0), 0u);
    size_t boundaryAt = request.find("Content-Type: multipart/form-data; boundary=");
    ASSERT_NE(boundaryAt, std::string::npos);
    // 44 is the length of the header text searched for above, so this takes the 40 characters
    // after the equals sign.
    std::string boundary = request.substr(boundaryAt + 44, 40);
    EXPECT_EQ(boundary.substr(0, 10), "----------");
    std::string body = request.substr(request.find("\r\n\r\n") + 4);
    // The announced length must match the body with its multipart framing, not just the file.
    EXPECT_NE(request.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(body.rfind("--" + boundary + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\nnotes.txt\r\n", 0), 0u);
    // Looks for the whole content between the part's blank line and the next delimiter, so a lost
    // or added byte fails the check.
    EXPECT_NE(body.find("filename=\"notes.txt\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content_ + "\r\n--" + boundary),
              std::string::npos);
    EXPECT_NE(body.find("name=\"Upload\"\r\n\r\nSubmit Query\r\n--" + boundary + "--\r\n"), std::string::npos);

    // The transfer had sent the whole file before the completion step ran: its bytes are reported once.
    const std::string sent = std::to_string(content_.size());
    EXPECT_EQ(listener_.names, (std::vector<std::string>{"open", "progress " + sent + "/" + sent, "httpResponseStatus",
                                                         "reset", "complete", "uploadCompleteData"}));
    // In events, index 0 is httpResponseStatus, 1 is complete and 2 is uploadCompleteData.
    EXPECT_EQ(listener_.events[0].status, 200);
    EXPECT_EQ(listener_.events[2].data, "thank");
    EXPECT_EQ(listener_.releases, 1);
    EXPECT_FALSE(upload.hasFailed());
}

TEST_F(FileUploadTest, ProgressDuringTheTransferCountsFileBytesOnly) {
    // 300000 bytes go out in 32 KiB chunks: the transfer thread announces progress after every 64 KiB,
    // and a completion step polled then reports exactly the file bytes sent, the framing before them aside.
    const uint32_t size = 300000;
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << std::string(size, 'p');
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    FileUpload upload(settings_, listener_, requestTo(server.port()), nullptr);
    // Set after the upload exists, because it captures it. Here completion() runs on the transfer
    // thread, inside transfer(), so each step is reported before more data goes out.
    listener_.onTransferProgress = [&] { upload.completion(); };
    run(upload);
    // Four steps of 65536 make 262144; the remaining 37856 bytes fill no further step and show up
    // only in the final total.
    const std::vector<std::string> steps{"open", "progress 65536/300000", "progress 131072/300000",
                                         "progress 196608/300000", "progress 262144/300000",
                                         "progress 300000/300000"};
    // Guards the range of six names taken below.
    ASSERT_GE(listener_.names.size(), steps.size());
    EXPECT_EQ(std::vector<std::string>(listener_.names.begin(), listener_.names.begin() + 6), steps);
    EXPECT_EQ(listener_.names.back(), "complete");
}

TEST_F(FileUploadTest, RawUploadWithEmptyAnswerCompletesWithoutData) {
    // The interim 100 response has to be skipped: the upload's result is the 201 after it.
    OneShotServer server("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n");
    FileUploadRequest request = requestTo(server.port());
    request.rawUpload = true;
    request.method = "PUT";
    request.contentType = "text/plain";
    request.headerText = "X-Upload-Tag: 7\r\n";
    listener_.legacy = true;
    FileUpload upload(settings_, listener_, request, nullptr);
    run(upload);
    std::string sent = server.request();
    EXPECT_EQ(sent.rfind("PUT /upload HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(sent.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_NE(sent.find("X-Upload-Tag: 7\r\n"), std::string::npos);
    // A raw body is the file alone, without boundaries or form fields.
    EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), content_);
    EXPECT_EQ(listener_.names.back(), "onComplete");
}

TEST_F(FileUploadTest, NotFoundEndsAsHttpAndIoErrors) {
    for (bool legacy : {false, true}) {
        // A server takes one connection, so each round needs its own, and a new listener keeps the
        // names of the rounds apart.
        OneShotServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
        RecordingListener listener;
        listener.legacy = legacy;
        FileUpload upload(settings_, listener, requestTo(server.port()), nullptr);
        std::thread transfer([&] { EXPECT_TRUE(upload.transfer()); });
        transfer.join();
        upload.completion();
        ASSERT_GE(listener.names.size(), 2u);
        EXPECT_EQ(listener.names[0], "open");
        EXPECT_EQ(listener.names[1], "progress 70018/70018");
        // The first two names are the same for both kinds of listener; what follows them is where
        // they differ.
        std::vector<std::string> outcome(listener.names.begin() + 2, listener.names.end());
        if (legacy) {
            EXPECT_EQ(outcome, (std::vector<std::string>{"onHTTPError"}));
            EXPECT_EQ(listener.events[0].status, 404);
        } else {
            EXPECT_EQ(outcome, (std::vector<std::string>{"httpResponseStatus", "httpStatus", "reset", "ioError"}));
            // The missing and the shrinking file end with the same id, so it does not tell the
            // causes apart.
            EXPECT_EQ(listener.events.back().errorId, 2038);
            EXPECT_EQ(listener.events.back().url, requestTo(server.port()).url);
        }
    }
}

TEST_F(FileUploadTest, MissingFileFailsWithoutNetworkTraffic) {
    OneShotServer server("HTTP/1.1 200 OK\r\n\r\n");
    FileUploadRequest request = requestTo(server.port());
    request.localPath = path_ + ".missing";
    FileUpload upload(settings_, listener_, request, nullptr);
    run(upload);
    // No "open" is recorded: the file is found missing before a connection is made. The server
    // thread is then still in accept until the destructor wakes it.
    EXPECT_EQ(listener_.names, (std::vector<std::string>{"reset", "ioError"}));
    EXPECT_EQ(listener_.events.back().errorId, 2038);
    EXPECT_EQ(server.accepted(), 0);
}

TEST_F(FileUploadTest, AFileThatShrinksDuringTheTransferFailsWithoutAWholeRequest) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << std::string(300000, 's');
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    {
        // The inner block ends the upload's life before the server is asked for the request. The
        // server's read loop waits for the full announced length, so with a short body it ends
        // only when the connection does.
        FileUpload upload(settings_, listener_, requestTo(server.port()), nullptr);
        // Once 64 KiB have gone out, the rest of the file disappears.
        listener_.onTransferProgress = [&] { std::filesystem::resize_file(path_, 0); };
        run(upload);
    }
    ASSERT_FALSE(listener_.names.empty());
    EXPECT_EQ(listener_.names.back(), "ioError");
    EXPECT_EQ(listener_.events.back().errorId, 2038);
    EXPECT_EQ(std::count(listener_.names.begin(), listener_.names.end(), "complete"), 0);
    // The server never gets as many body bytes as the request announced.
    const std::string request = server.request();
    const size_t lengthAt = request.find("Content-Length: ");
    ASSERT_NE(lengthAt, std::string::npos);
    // Compares the body bytes that arrived with the number announced in the head.
    EXPECT_LT(request.size() - (request.find("\r\n\r\n") + 4), std::stoul(request.substr(lengthAt + 16)));
}

TEST_F(FileUploadTest, UnsafeRequestPartsAreRefused) {
    struct Case {
        const char* what;
        std::string method, headerText, path;
    };
    // Each case spoils one field. A line break as such is allowed in the header text, as the raw
    // upload's tag line shows; here another piece without a colon follows it.
    const Case cases[] = {
        {"header line break", "", "X-A: 1\r\nX-B", "/upload"},
        {"method with space", "PO ST", "", "/upload"},
        {"path with line break", "", "", "/upload\r\nX-Evil: 1"},
    };
    for (const Case& bad : cases) {
        OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        FileUploadRequest request = requestTo(server.port());
        request.method = bad.method;
        request.headerText = bad.headerText;
        // The url stays valid, so a refusal in the path case comes from the path field.
        request.path = bad.path;
        RecordingListener listener;
        FileUpload upload(settings_, listener, request, nullptr);
        std::thread transfer([&] { EXPECT_TRUE(upload.transfer()); });
        transfer.join();
        upload.completion();
        EXPECT_EQ(listener.names.back(), "ioError") << bad.what;
        // The connection was opened, but nothing went out on it.
        EXPECT_EQ(server.request(), "") << bad.what;
    }
}

TEST_F(FileUploadTest, HttpsInAnyLetterCaseIsSentSecure) {
    OneShotServer server("");
    FileUpload upload(settings_, listener_, requestTo(server.port(), "HtTpS"), nullptr);
    std::thread transfer([&] { EXPECT_TRUE(upload.transfer()); });
    // The first byte the server sees is a TLS handshake record.
    std::string request = server.request();
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(request[0], '\x16');
    // The server speaks no TLS, so the handshake cannot finish and the transfer has to be
    // cancelled before the join.
    upload.cancel();
    transfer.join();
}

TEST_F(FileUploadTest, CancelEndsAStalledTransferWithoutEvents) {
    OneShotServer server("");
    // The listener reports the cancellation as well, which completion() can ask about when it runs
    // after the join.
    listener_.cancelled = true;
    FileUpload upload(settings_, listener_, requestTo(server.port()), nullptr);
    std::thread transfer([&] { EXPECT_TRUE(upload.transfer()); });
    (void)server.request();
    // Comes after the server has the request, so the transfer is known to be under way when it is
    // cancelled.
    upload.cancel();
    transfer.join();
    upload.completion();
    EXPECT_TRUE(upload.isDone());
    // Looks at delivered events only; an open or progress notification in names would not fail the
    // test.
    EXPECT_TRUE(listener_.events.empty());
}

}  // namespace
}  // namespace platform
