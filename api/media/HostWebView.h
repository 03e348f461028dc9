#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/net/URLStreamProvider.h"
#include "api/media/PlatformWebView.h"

namespace lumio {

class ASyncManager;
class CorePlayer;
class WebViewLaterTurn;

// The web view of the host, which has no page engine: it fetches pages through the engine's URL
// streams (local files and http or https), keeps their history and reads each page's <title>. It
// shows nothing and runs no page script, so only navigations the script starts exist, plus the
// redirects of a fetch, which are the page's own and ask "locationChanging" first. A string load, an
// "about:" page and a failed navigation end on a later turn, like a fetch. Every report goes to the
// client after the view's own state is settled, and nothing is touched after a report that might
// have started another navigation or disposed the view.
class HostWebView final : public PlatformWebView, private UrlStreamClient {
public:
    HostWebView(CorePlayer& player, CoreWebViewClient& client, bool mediaPlaybackRequiresUserAction);
    ~HostWebView() override;

    static std::unique_ptr<PlatformWebView> create(CorePlayer& player, CoreWebViewClient& client, bool preferNative,
                                                   bool mediaPlaybackRequiresUserAction);

    void dispose() override;
    void stop() override;
    void reload() override;
    [[nodiscard]] std::optional<std::string> location() const override;
    [[nodiscard]] std::optional<std::string> title() const override;
    [[nodiscard]] bool isHistoryBackEnabled() const override;
    void historyBack() override;
    [[nodiscard]] bool isHistoryForwardEnabled() const override;
    void historyForward() override;
    void loadURL(const std::string& url) override;
    void loadString(const std::string& text, const std::string& mimeType) override;
    void assignFocus(int32_t direction) override;
    // Nothing is shown, so there is nothing to place or to put into a window.
    void layout() override {}
    void attachToWindow() override {}
    void detachFromWindow() override {}
    void nativeFocusOut() override;
    // There is no page rendering on the host: nothing is drawn and the pixels stay as they are.
    bool drawViewPortToBitmapData(NativeBitmapData& /*bitmap*/) override { return false; }
    // Fixed when the view is made, as on a device whose web view takes it only then.
    void setMediaPlaybackRequiresUserAction(bool /*value*/) override {}
    [[nodiscard]] bool getMediaPlaybackRequiresUserAction() const override { return mediaPlaybackRequiresUserAction_; }

    // The turn of a navigation that needs no fetch, or that failed before one began.
    void finishTurn();

private:
    // One page of the history: its URL and, for a page loaded from a string, its text and type.
    struct Page {
        std::string url;
        std::optional<std::string> content;
        std::string mimeType;
    };
    // Where a finished navigation lands in the history.
    enum class Landing : uint8_t { NewPage, SamePage };

    void navigate(Page page, Landing landing, std::size_t historyIndex);
    void onStreamOpen() override {}
    void onStreamLength(int64_t /*length*/) override {}
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t status) override { status_ = status; }
    void onStreamComplete() override;
    void onStreamError() override;
    void onStreamFinalUrl(std::string_view url) override;

    void releaseStream();
    void postTurn();
    // The page is shown: the history takes it, then "complete".
    void completeNavigation();
    void failNavigation(const std::string& message, int32_t code);
    // "locationChange" when url differs (ignoring case) from the last location reported.
    void checkLocationChange(const std::string& url);
    [[nodiscard]] const Page* shownPage() const;
    [[nodiscard]] bool loading() const { return pending_.has_value(); }

    CorePlayer& player_;
    // The process's receiver registry, which outlives the player: a view the collector takes late
    // still lets its stream go through it.
    ASyncManager& manager_;
    std::vector<Page> history_;
    std::size_t current_ = 0;  // index of the page shown, history_.size() for none
    std::optional<Page> pending_;
    Landing landing_ = Landing::NewPage;
    std::size_t landingIndex_ = 0;
    // Counts navigations and stops, so that code calling out to a listener sees whether it started another.
    uint64_t navigation_ = 0;
    uint64_t stringLoads_ = 0;  // counts string loads: each string page has a URL of its own
    std::optional<std::pair<std::string, int32_t>> turnError_;
    int64_t streamId_ = 0;
    WebViewLaterTurn* turn_ = nullptr;
    std::string body_;
    int32_t status_ = 0;
    std::string title_;
    std::string requestedUrl_;
    std::string reportedLocation_;
    bool locationDispatched_ = false;
    bool errorState_ = false;
    bool stringContentLoaded_ = false;
    bool disposed_ = false;
    bool hasFocus_ = false;
    const bool mediaPlaybackRequiresUserAction_;

    friend class WebViewLaterTurn;
};

// Scheme rules of a URL given to loadURL: absolute paths count as "file"; the scheme is the text before
// a colon within the first 31 characters. http, https, file, data, javascript and about are supported.
[[nodiscard]] std::string webViewSchemeOf(std::string_view url);
[[nodiscard]] bool webViewSchemeSupported(std::string_view scheme);
// The text of the first <title> element of an HTML page, its white space collapsed and the common
// character references decoded; empty without one.
[[nodiscard]] std::string htmlPageTitle(std::string_view page);

}  // namespace lumio
