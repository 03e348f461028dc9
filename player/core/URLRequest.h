#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

class CorePlayer;
class SecurityContext;

// The player's record of one request content made to load or navigate to a URL (navigateToURL, the
// host commands, the legacy sends and loaders): filled by its creator, queued on the player's pending
// list and dispatched at the next frame (PendingURLRequests), then discarded. It is no script object and
// is never shared.
struct URLRequest {
    // The kind bits the dispatcher reads.
    static constexpr int32_t kMethodGet = 0x1;
    static constexpr int32_t kMethodPost = 0x2;

    std::string url;
    // A browser window name ("_blank", "_self", ...); empty when absent.
    std::string window;
    // The level the window names (windowLevel), read when the request is made; -1 when it names none.
    int32_t level = -1;
    std::vector<uint8_t> postData;
    // A host command's argument text (a "QSCommand:" URL), UTF-8.
    std::string arguments;
    // Extra request header lines as text.
    std::string headers;
    int32_t flags = 0;
    // The context of the content that made the request.
    const SecurityContext* securityContext = nullptr;
    // Made straight from a user action (navigateToURL while a user event is handled).
    bool fromUserAction = false;
    // Whether the player counted the moment of creation as user-initiated.
    bool userInitiated = false;
};

// The characters of UTF-8 text: every byte that does not continue a sequence starts one.
[[nodiscard]] std::size_t characterCount(std::string_view text);

// Whether the URL sends a command to the host ("QSCommand:" in any case).
[[nodiscard]] bool isHostCommandURL(std::string_view url);

// The level a window name names, by the player's level rules: -1 when it names none, and
// CorePlayer::kFirstRefusedLevel for any level from there up (such a request is refused).
[[nodiscard]] int32_t windowLevel(const CorePlayer& player, std::string_view window);

// The player's pending requests in queue order. Requests queued while the list is processed wait for
// the next processing.
class PendingURLRequests {
public:
    // Header texts of this many characters or more are refused.
    static constexpr std::size_t kMaxHeaderLength = 8192;

    // Takes the request; false (and the request is dropped) when its header text is too long.
    bool queue(std::unique_ptr<URLRequest> request);
    // Empties the list: each request with a window, and each host command, goes to dispatch, in order;
    // closing drops them all without dispatch. Answers the number dispatched.
    template <typename Dispatch>
    int32_t process(bool closing, Dispatch&& dispatch) {
        std::vector<std::unique_ptr<URLRequest>> detached;
        detached.swap(requests_);
        int32_t dispatched = 0;
        for (const std::unique_ptr<URLRequest>& request : detached) {
            if (closing || (request->window.empty() && !isHostCommandURL(request->url))) continue;
            dispatch(*request);
            ++dispatched;
        }
        return dispatched;
    }
    [[nodiscard]] std::size_t size() const { return requests_.size(); }

private:
    std::vector<std::unique_ptr<URLRequest>> requests_;
};

}  // namespace lumio
