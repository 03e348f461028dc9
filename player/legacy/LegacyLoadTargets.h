#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/security/PolicyFileManager.h"
#include "net/url/HttpHeaders.h"
#include "player/movie/MovieData.h"

namespace lumio {

class RefCountedBlock;
class ScriptPlayer;
class SecurityContext;
class SecurityContextTable;

// Where the URL loader hands the answer to a request that loads no movie: the bytes as they arrive,
// the announced length, and the end of the transfer once (with its success), after which the loader
// destroys the target. A data sink takes its bytes as they come; a forwarding target belongs to a
// movie that is loading.
class LoadTarget {
public:
    virtual ~LoadTarget() = default;
    [[nodiscard]] virtual bool isDataSink() const { return false; }
    [[nodiscard]] virtual bool isForwarding() const { return false; }
    virtual void setExpectedLength(int32_t length) { expectedLength_ = length; }
    virtual void pushData(const uint8_t* data, int32_t length) = 0;
    // Ends the transfer; a later call does nothing. The target may be gone when this returns.
    void finish(bool success) {
        if (finished_) return;
        finished_ = true;
        endTransfer(success);
    }
    // The total length the transfer announced, -1 while none was.
    [[nodiscard]] int32_t expectedLength() const { return expectedLength_; }

protected:
    // What the end of the transfer does, once.
    virtual void endTransfer(bool success) = 0;

private:
    int32_t expectedLength_ = -1;
    bool finished_ = false;
};

// The kinds of load target a request's flags choose, and the raw data mode the flag gives.
enum class LoadTargetKind { kMovie, kPolicyFile, kStreamData, kRawData, kDebugInfo };
struct LoadTargetChoice {
    LoadTargetKind kind = LoadTargetKind::kMovie;
    uint8_t rawMode = 0;
};
[[nodiscard]] LoadTargetChoice loadTargetKindOf(uint32_t requestFlags);

// A cross-domain policy file: the text is collected (up to kMaxPolicyBytes: a longer file fails)
// and, at the end, answered to the policy file manager with the request's URL, its final URL, the
// success flag and the response headers.
class PolicyFileLoadTarget final : public LoadTarget {
public:
    using Answer = std::function<void(std::string_view url, const PolicyFileResponse& response)>;
    PolicyFileLoadTarget(std::string url, Answer answer);
    // Answers the player's policy file manager.
    PolicyFileLoadTarget(std::string url, PolicyFileManager& manager);

    void setFinalUrl(std::string url) { finalUrl_ = std::move(url); }
    void setResponseHeaders(HttpHeaders headers) { headers_ = std::move(headers); }
    void pushData(const uint8_t* data, int32_t length) override;

private:
    void endTransfer(bool success) override;

    std::string url_;
    std::string finalUrl_;
    HttpHeaders headers_;
    Answer answer_;
    std::string body_;
    bool tooLong_ = false;
};

// The consumer of a progressively downloaded stream's bytes (the stream core of a net stream): where
// the data comes from (the request URL and the security context of data loaded from it, once, before
// the first bytes), then each chunk in order with the transfer's expected total, then one empty chunk
// as the end of data.
class ProgressiveStreamConsumer {
public:
    virtual ~ProgressiveStreamConsumer() = default;
    virtual void adoptSource(const std::string& url, SecurityContext& context) = 0;
    virtual void streamBytes(const uint8_t* data, int32_t length, int32_t expectedTotal) = 0;
};

// A progressive stream's data: forwarded to its consumer as it comes; without one (the request's
// target is no stream with a core) the bytes are dropped.
class StreamDataLoadTarget final : public LoadTarget {
public:
    explicit StreamDataLoadTarget(ProgressiveStreamConsumer* consumer) : consumer_(consumer) {}
    [[nodiscard]] bool isDataSink() const override { return true; }
    // The request URL, and the table that finds or makes the context of data loaded from it for content
    // of the version (that of the loading content's context): the consumer adopts both before the
    // first bytes.
    void setSource(std::string url, SecurityContextTable& table, std::optional<int32_t> version);
    void pushData(const uint8_t* data, int32_t length) override;

private:
    void endTransfer(bool success) override;

    ProgressiveStreamConsumer* consumer_;
    std::string url_;
    SecurityContextTable* table_ = nullptr;
    std::optional<int32_t> version_;
};

// Raw data for the loader: the bytes are counted and kept, and handed over once at the end with the
// success flag. Past maxBytes, or when memory for them cannot be had, the data fails: what was kept is
// dropped, later bytes are only counted, and the end hands over a failure with no bytes. The mode
// comes from the request's flag and is kept for the loader.
class RawDataLoadTarget final : public LoadTarget {
public:
    using HandOver = std::function<void(bool success, std::vector<uint8_t>&& bytes)>;
    static constexpr int64_t kMaxBytes = INT32_MAX;
    RawDataLoadTarget(uint8_t mode, HandOver handOver, int64_t maxBytes = kMaxBytes)
        : mode_(mode), handOver_(std::move(handOver)), maxBytes_(maxBytes) {}
    void pushData(const uint8_t* data, int32_t length) override;
    [[nodiscard]] uint8_t mode() const { return mode_; }
    [[nodiscard]] int64_t received() const { return received_; }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    void endTransfer(bool success) override;
    void fail();

    uint8_t mode_;
    HandOver handOver_;
    int64_t maxBytes_;
    int64_t received_ = 0;
    bool failed_ = false;
    std::vector<uint8_t> bytes_;
};

// What becomes of a movie's debug-information file: the debugger learns that it arrived for the
// movie, takes its bytes, and a movie whose own data is complete is finished so that the player goes on.
class DebugInfoConsumer {
public:
    virtual ~DebugInfoConsumer() = default;
    virtual void debugInfoArrived(const RefCountedBlock& movie) = 0;
    virtual void debugInfoLoaded(ScriptPlayer& movie, const uint8_t* data, int32_t length) = 0;
    virtual void finishMovie(ScriptPlayer& movie) = 0;
};

// The debug-information file of a movie that is loading, kept through the movie's counted handle: the
// bytes are collected, and at the end joined with the movie when it is still there.
class DebugInfoLoadTarget final : public LoadTarget {
public:
    // Takes a count on the handle (null: the file belongs to no movie).
    DebugInfoLoadTarget(RefCountedBlock* movie, DebugInfoConsumer& consumer);
    ~DebugInfoLoadTarget() override;
    DebugInfoLoadTarget(const DebugInfoLoadTarget&) = delete;
    DebugInfoLoadTarget& operator=(const DebugInfoLoadTarget&) = delete;

    [[nodiscard]] bool isForwarding() const override { return true; }
    void pushData(const uint8_t* data, int32_t length) override { (void)data_.append(data, length); }
    [[nodiscard]] const MovieData& data() const { return data_; }

private:
    // Joins the file with its movie. The debugger may drop the movie, and finishing the movie may run
    // script that frees this target: the movie is looked up again after each call, and the hold and
    // the bytes are let go before the last one.
    void endTransfer(bool success) override;
    void releaseMovie();

    RefCountedBlock* movie_;
    DebugInfoConsumer& consumer_;
    MovieData data_;
};

}  // namespace lumio
