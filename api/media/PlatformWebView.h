#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

class CorePlayer;
class NativeBitmapData;

// The view's rectangle over the stage in stage pixels; all four zero means that none is set.
struct WebViewport {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;

    [[nodiscard]] bool isNone() const { return xmin == 0 && xmax == 0 && ymin == 0 && ymax == 0; }
    [[nodiscard]] bool hasArea() const { return xmin != xmax && ymin != ymax; }
    friend bool operator==(const WebViewport&, const WebViewport&) = default;
};

// Focus directions as both sides pass them; any other code stands for no direction.
enum class WebFocusDirection : int32_t { None = 1, Top = 2, Bottom = 3 };

// Error ids of the reports: a failed load, and a URL whose protocol the view refuses.
inline constexpr int32_t kWebViewLoadFailed = static_cast<int32_t>(PlayerError::StageWebViewEncounteredErrorDuring);
inline constexpr int32_t kWebViewProtocolRefused = static_cast<int32_t>(PlayerError::ProtocolNotSupported);

// What a web view reports to the object that owns it. A back end makes every report through the
// player's entry into script, never while it is half-way through changing its own state.
class CoreWebViewClient {
public:
    // True when a listener prevented the default: the navigation to url is then cancelled.
    virtual bool onLocationChanging(const std::string& url) = 0;
    virtual void onLocationChange() = 0;
    // code 0 stands for a failed load (kWebViewLoadFailed).
    virtual void onError(const std::string& message, int32_t code) = 0;
    virtual void onComplete() = 0;
    virtual void onFocusIn(int32_t direction) = 0;
    virtual void onFocusOut(int32_t direction) = 0;

protected:
    ~CoreWebViewClient() = default;
};

// A web view of the platform behind one lumio.media::StageWebView. The owner checks every argument
// before it calls; the view only loads, navigates and reports.
class PlatformWebView {
public:
    explicit PlatformWebView(CoreWebViewClient& client) : client_(&client) {}
    virtual ~PlatformWebView() = default;
    PlatformWebView(const PlatformWebView&) = delete;
    PlatformWebView& operator=(const PlatformWebView&) = delete;

    // Releases the view: no report reaches the client afterwards.
    virtual void dispose() { client_ = nullptr; }
    virtual void stop() = 0;
    virtual void reload() = 0;
    [[nodiscard]] virtual std::optional<std::string> location() const = 0;
    [[nodiscard]] virtual std::optional<std::string> title() const = 0;
    [[nodiscard]] virtual bool isHistoryBackEnabled() const = 0;
    virtual void historyBack() = 0;
    [[nodiscard]] virtual bool isHistoryForwardEnabled() const = 0;
    virtual void historyForward() = 0;
    virtual void loadURL(const std::string& url) = 0;
    virtual void loadString(const std::string& text, const std::string& mimeType) = 0;
    virtual void assignFocus(int32_t direction) = 0;
    // Places the view from the viewport.
    virtual void layout() = 0;
    virtual void attachToWindow() = 0;
    virtual void detachFromWindow() = 0;
    // The stage's focus has left the view's sprite.
    virtual void nativeFocusOut() = 0;
    // Draws the view into a bitmap of the viewport's size; false when nothing was drawn.
    virtual bool drawViewPortToBitmapData(NativeBitmapData& bitmap) = 0;
    virtual void setMediaPlaybackRequiresUserAction(bool value) = 0;
    [[nodiscard]] virtual bool getMediaPlaybackRequiresUserAction() const = 0;

    [[nodiscard]] const WebViewport& viewport() const { return viewport_; }
    void setViewport(const WebViewport& viewport) {
        viewport_ = viewport;
        layout();
    }

protected:
    [[nodiscard]] CoreWebViewClient* client() const { return client_; }

private:
    CoreWebViewClient* client_;
    WebViewport viewport_;
};

// How the shell provides web views: the player, the client, whether a native view was asked for and
// whether media playback waits for the user. A process without a factory has no web views.
using WebViewFactory = std::unique_ptr<PlatformWebView> (*)(CorePlayer& player, CoreWebViewClient& client,
                                                            bool preferNative, bool mediaPlaybackRequiresUserAction);
void installWebViewFactory(WebViewFactory factory);
[[nodiscard]] WebViewFactory webViewFactory();

}  // namespace lumio
