/*
 * Runs page loads for a view that draws nothing, from the request to the history entry and the
 * client's events. The load, history and reload calls first drop the load under way with stop(),
 * then hand a Page to navigate(), which starts a stream or posts a later turn. The stream's
 * callbacks or finishTurn() then end in completeNavigation() or failNavigation(). pending_ holds
 * the page on its way and is empty when nothing loads, so a callback that ends a load returns
 * early without it. navigation_ rises with each stop and each start, which shows whether a
 * listener changed the load while it was being asked.
 */
#include "api/media/HostWebView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <utility>

#include "platform/os/AsciiCase.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/net/LocalUrlPaths.h"
#include "api/media/WebViewLaterTurn.h"

namespace lumio {

namespace {

constexpr std::size_t kHostWebViewMaxPage = 16u << 20;

// The first place at or after from where text holds needle, ASCII letters compared without case.
std::size_t webViewFindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // Written as a sum because text.size() - needle.size() would wrap around for a text shorter
    // than the needle.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (platform::asciiStartsWithNoCase(text.substr(i), needle)) return i;
    }
    return std::string_view::npos;
}

std::string webViewLowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A run of white space is only remembered, and written as one space before the next visible
// character, so leading and trailing runs vanish: "  A \n B " becomes "A B".
void collapseTitleSpace(std::string& text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    text = std::move(out);
}

// One pass from left to right, in which replaced text is not read again: "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the five names is kept as it stands.
void decodeTitleReferences(std::string& text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kNamed{
        {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [name, value] : kNamed) {
                if (text.compare(i, name.size(), name) == 0) {
                    out.append(value);
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    text = std::move(out);
}

}  // namespace

std::string webViewSchemeOf(std::string_view url) {
    if (!url.empty() && url.front() == '/') return "file";
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon >= 31) return {};
    return webViewLowerCased(url.substr(0, colon));
}

bool webViewSchemeSupported(std::string_view scheme) {
    static constexpr std::array<std::string_view, 6> kSupported{"http", "https", "file", "data", "javascript", "about"};
    return std::find(kSupported.begin(), kSupported.end(), scheme) != kSupported.end();
}

// The character after "<title" must be '>' or white space, so a tag like "<titles>" is passed
// over. For "<title>Hi</title>" open is 0, start 6 and end 9, and the 9 - 6 - 1 = 2 characters
// from 7 on are the title. Without a closing tag the title runs to the end of the page.
std::string htmlPageTitle(std::string_view page) {
    std::size_t open = webViewFindNoCase(page, "<title", 0);
    while (open != std::string_view::npos && open + 6 < page.size() && page[open + 6] != '>' &&
           std::isspace(static_cast<unsigned char>(page[open + 6])) == 0) {
        open = webViewFindNoCase(page, "<title", open + 6);
    }
    if (open == std::string_view::npos) return {};
    const std::size_t start = page.find('>', open);
    if (start == std::string_view::npos) return {};
    const std::size_t end = webViewFindNoCase(page, "</title", start);
    std::string title(page.substr(start + 1, (end == std::string_view::npos ? page.size() : end) - start - 1));
    collapseTitleSpace(title);
    decodeTitleReferences(title);
    return title;
}

HostWebView::HostWebView(CorePlayer& player, CoreWebViewClient& client, bool mediaPlaybackRequiresUserAction)
    : PlatformWebView(client),
      player_(player),
      manager_(player.globals().asyncManager()),
      mediaPlaybackRequiresUserAction_(mediaPlaybackRequiresUserAction) {}

// The stream has this view as its client and the posted turn's callback captures it, so both are
// let go of before the view is gone.
HostWebView::~HostWebView() {
    releaseStream();
    if (turn_ != nullptr) turn_->cancel();
}

std::unique_ptr<PlatformWebView> HostWebView::create(CorePlayer& player, CoreWebViewClient& client, bool /*preferNative*/,
                                                     bool mediaPlaybackRequiresUserAction) {
    return std::make_unique<HostWebView>(player, client, mediaPlaybackRequiresUserAction);
}

void HostWebView::dispose() {
    PlatformWebView::dispose();
    stop();
    disposed_ = true;
    pending_.reset();
    history_.clear();
    current_ = 0;
}

// An id of 0 stands for no stream, so calling this twice releases once.
void HostWebView::releaseStream() {
    if (streamId_ != 0) URLStreamProvider::release(manager_, streamId_);
    streamId_ = 0;
}

// Ends the load without any report to the client. The history and current_ stay, so the page shown
// before is still the shown one.
void HostWebView::stop() {
    releaseStream();
    if (turn_ != nullptr) turn_->cancel();
    ++navigation_;
    pending_.reset();
}

const HostWebView::Page* HostWebView::shownPage() const {
    return current_ < history_.size() ? &history_[current_] : nullptr;
}

// The order of the cases matters. While a string loads, the answer is the text itself, which
// navigate() put into requestedUrl_. During other loads and after an error it is the last location
// reported, or the requested URL if none ever was. Only a settled view answers from its history.
std::optional<std::string> HostWebView::location() const {
    if (disposed_) return std::nullopt;
    if (stringContentLoaded_) return requestedUrl_;
    const Page* shown = shownPage();
    if (!errorState_ && !loading() && shown == nullptr) return std::string("about:blank");
    if (errorState_ || loading()) {
        if (!locationDispatched_ && reportedLocation_.empty()) return requestedUrl_;
        return reportedLocation_;
    }
    return shown->content ? *shown->content : shown->url;
}

std::optional<std::string> HostWebView::title() const {
    if (disposed_ || errorState_ || loading()) return std::string();
    return title_;
}

bool HostWebView::isHistoryBackEnabled() const { return !disposed_ && current_ > 0 && current_ < history_.size(); }

bool HostWebView::isHistoryForwardEnabled() const { return !disposed_ && current_ + 1 < history_.size(); }

// current_ moves only when the load completes, so a failed step back leaves the position as it
// was. Two calls in a row from index 2 both aim at 1, as the second stops the first before it
// lands.
void HostWebView::historyBack() {
    if (disposed_) return;
    stop();
    errorState_ = false;
    if (isHistoryBackEnabled()) navigate(history_[current_ - 1], Landing::SamePage, current_ - 1);
}

void HostWebView::historyForward() {
    if (disposed_) return;
    stop();
    errorState_ = false;
    if (isHistoryForwardEnabled()) navigate(history_[current_ + 1], Landing::SamePage, current_ + 1);
}

// Loads the history's current entry again, not the URL of a load that failed or was stopped.
void HostWebView::reload() {
    if (disposed_) return;
    stop();
    errorState_ = false;
    if (const Page* shown = shownPage()) navigate(*shown, Landing::SamePage, current_);
}

void HostWebView::loadURL(const std::string& url) {
    const std::string scheme = webViewSchemeOf(url);
    if (!webViewSchemeSupported(scheme)) {
        // Refused before anything starts: the navigation under way, if any, goes on.
        requestedUrl_ = url;
        errorState_ = true;
        if (CoreWebViewClient* listener = client()) listener->onError("The protocol is not supported.: " + url, kWebViewProtocolRefused);
        return;
    }
    if (disposed_) return;
    stop();
    errorState_ = false;
    stringContentLoaded_ = false;
    // No page script runs here: a "javascript:" URL does nothing and raises nothing.
    if (scheme == "javascript") return;
    navigate(Page{url, std::nullopt, {}}, Landing::NewPage, 0);
}

void HostWebView::loadString(const std::string& text, const std::string& mimeType) {
    if (disposed_) return;
    stop();
    errorState_ = false;
    // Each string page keeps its own text in the history and has a URL of its own (the time in seconds
    // and the view's count of string loads), so two strings loaded within one second never share
    // their content and each load is a change of location.
    const std::string base = "about:string-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                             std::to_string(++stringLoads_);
    navigate(Page{base, text, mimeType}, Landing::NewPage, 0);
}

// Callers must have called stop() first: streamId_ and turn_ are overwritten here without being
// released. The page is taken by value because callers pass history entries, and a listener called
// below may change the history.
void HostWebView::navigate(Page page, Landing landing, std::size_t historyIndex) {
    locationDispatched_ = false;
    stringContentLoaded_ = page.content.has_value();
    requestedUrl_ = page.content ? *page.content : page.url;
    landing_ = landing;
    landingIndex_ = historyIndex;
    body_.clear();
    status_ = 0;
    turnError_.reset();
    ++navigation_;
    const bool fetched = !page.content && webViewSchemeOf(page.url) != "about";
    std::string url = page.url;
    pending_ = std::move(page);
    if (fetched) {
        LocalUrlTarget target = resolveLocalUrl(url, "", player_.masterPlayer().application());
        if (target.local && !target.path) {
            // A local URL that resolves to no path fails on a later turn, so the caller's load
            // call returns, and the location change is reported, before the error.
            turnError_.emplace("The file could not be found: " + url, 0);
            postTurn();
        } else {
            streamId_ = URLStreamProvider::start(player_, std::move(target), *this);
        }
    } else {
        postTurn();
    }
    // The navigation has started: the view's location is the new URL.
    checkLocationChange(url);
}

void HostWebView::postTurn() {
    turn_ = new WebViewLaterTurn(player_, [this](bool arrived) {
        // Cleared before finishTurn(), whose listeners may stop the view or start a load that
        // posts a new turn; clearing afterwards would lose the pointer to that new turn.
        turn_ = nullptr;
        if (arrived) finishTurn();
    });
}

void HostWebView::finishTurn() {
    if (!pending_) return;
    if (turnError_) {
        // Copied, since the listener told of the error may start a navigation, which resets
        // turnError_ while the message is still in use.
        const auto [message, code] = *turnError_;
        failNavigation(message, code);
        return;
    }
    completeNavigation();
}

void HostWebView::onStreamData(std::span<const uint8_t> bytes) {
    // A chunk that would take the body past the limit is left out whole; the load goes on and the
    // title is read from what was kept.
    if (body_.size() + bytes.size() <= kHostWebViewMaxPage) body_.append(bytes.begin(), bytes.end());
}

void HostWebView::onStreamFinalUrl(std::string_view url) {
    // A redirect is the page's own navigation: it may be refused by a "locationChanging" listener.
    if (!pending_ || platform::asciiEqualsNoCase(url, pending_->url)) return;
    const std::string target(url);
    const uint64_t navigation = navigation_;
    CoreWebViewClient* listener = client();
    const bool prevented = listener != nullptr && listener->onLocationChanging(target);
    // The listener may have started another load: with navigation at 7, its loadURL counts 8 in
    // stop() and 9 in navigate(), and this redirect no longer concerns the view. An unchanged
    // count also means pending_ is still set for the lines below.
    if (navigation != navigation_ || disposed_) return;
    if (prevented) {
        requestedUrl_.clear();
        stop();
        return;
    }
    pending_->url = target;
    requestedUrl_ = target;
    checkLocationChange(target);
}

void HostWebView::onStreamComplete() {
    streamId_ = 0;
    if (!pending_) return;
    // A status that was never reported stays at the 0 set by navigate() and counts as success,
    // while a 404 ends as an error even though its body arrived.
    if (status_ >= 400) {
        failNavigation("The server answered with HTTP status " + std::to_string(status_) + ": " + pending_->url, 0);
        return;
    }
    completeNavigation();
}

void HostWebView::onStreamError() {
    streamId_ = 0;
    if (!pending_) return;
    const std::string message = status_ >= 400
                                    ? "The server answered with HTTP status " + std::to_string(status_) + ": " + pending_->url
                                    : "The page could not be loaded: " + pending_->url;
    failNavigation(message, 0);
}

void HostWebView::completeNavigation() {
    Page page = std::move(*pending_);
    pending_.reset();
    // A fetched body is searched for a title whatever its type; a string page only if it was given
    // as HTML or XHTML.
    const bool html = !page.content || platform::asciiEqualsNoCase(page.mimeType, "text/html") ||
                      platform::asciiEqualsNoCase(page.mimeType, "application/xhtml+xml");
    title_ = html ? htmlPageTitle(page.content ? std::string_view(*page.content) : std::string_view(body_)) : std::string();
    body_.clear();
    if (landing_ == Landing::NewPage) {
        // A new page drops the entries ahead of the current one: with A, B, C and B shown, loading
        // D leaves A, B, D and current_ at 2.
        if (current_ < history_.size()) history_.resize(current_ + 1);
        history_.push_back(std::move(page));
        current_ = history_.size() - 1;
    } else {
        current_ = landingIndex_;
    }
    errorState_ = false;
    CoreWebViewClient* listener = client();
    if (listener == nullptr) return;
    stringContentLoaded_ = false;
    listener->onComplete();
}

// The history is left alone, so reload() and the history calls still work from the page shown
// before.
void HostWebView::failNavigation(const std::string& message, int32_t code) {
    releaseStream();
    pending_.reset();
    body_.clear();
    errorState_ = true;
    if (CoreWebViewClient* listener = client()) listener->onError(message, code);
}

void HostWebView::checkLocationChange(const std::string& url) {
    // reportedLocation_ outlives single loads, so reloading the page last reported raises no
    // second event.
    if (url.empty() || platform::asciiEqualsNoCase(url, reportedLocation_)) return;
    reportedLocation_ = url;
    locationDispatched_ = true;
    if (CoreWebViewClient* listener = client()) listener->onLocationChange();
}

// Focus events come in pairs: a second call while the view has focus reports nothing, nor does
// nativeFocusOut() without it.
void HostWebView::assignFocus(int32_t direction) {
    if (disposed_ || hasFocus_) return;
    hasFocus_ = true;
    if (CoreWebViewClient* listener = client()) listener->onFocusIn(direction);
}

void HostWebView::nativeFocusOut() {
    if (disposed_ || !hasFocus_) return;
    hasFocus_ = false;
    if (CoreWebViewClient* listener = client()) listener->onFocusOut(static_cast<int32_t>(WebFocusDirection::None));
}

}  // namespace lumio
