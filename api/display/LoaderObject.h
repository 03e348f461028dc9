#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderUrlFeed.h"

namespace lumio {
class LoaderMovies;
class PlayerVmCore;
class RefCountedBlock;
class ScriptPlayer;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.display::Loader: it loads a movie or an image and shows the content as
// its only child. Its movie lives in the player's content (LoaderMovies), which reports the load's
// end back here; the Loader keeps the movie through its counted handle.
class LoaderObject final : public DisplayObjectObject {
public:
    enum class State : uint8_t {
        Idle = 0,
        Loading = 1,
        // init was sent, complete is pending
        Initialised = 2,
        // the load completed before init: complete follows init at once
        CompletedBeforeInit = 3,
    };

    LoaderObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    ~LoaderObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static LoaderObject* fromObject(ScriptObject* object) { return dynamic_cast<LoaderObject*>(object); }
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The context fields every load takes (LoaderContext, read by the script half).
    struct LoadContext {
        bool checkPolicyFile = false;
        ScriptObject* applicationDomain = nullptr;
        ScriptObject* securityDomain = nullptr;
        ScriptObject* requestedContentParent = nullptr;
        ScriptObject* parameters = nullptr;
        double deblockingFilter = 0;
        bool allowCodeImport = true;
        // The "onLoad" decoding policy: a loaded image's pixels are decoded on a worker from the load on.
        bool decodeOnLoad = false;
    };

    // Loads bytes as a movie or an image: the argument checks, then the bytes fed to a new movie at
    // once. The load's events follow from the next frame on.
    void loadBytes(std::span<const uint8_t> bytes, const LoadContext& context);
    // A URL load: the URL, resolved against the calling movie's, is streamed into a new movie (local
    // files, and http URLs sent as the request says); a stream that fails ends in an ioError.
    void loadUrl(std::string_view url, const LoadContext& context, lumio::UrlRequestBody request = {});
    // A file promise's load: start takes the context as loadBytes does and reports "open"; each chunk
    // is pushed as it comes; finish ends the stream with what arrived. Chunks and the end count only
    // while the promise loads.
    void startPromiseLoad(const LoadContext& context);
    [[nodiscard]] bool pushPromiseBytes(std::span<const uint8_t> bytes);
    void finishPromiseLoad();
    // An ioError with the id's message on contentLoaderInfo; the promise stops loading.
    void failPromiseLoad(int32_t errorId);
    // Drops the content and the movie; with stop the movie's timelines stop too.
    void unload(bool stop);
    void close();

    [[nodiscard]] LoaderInfoObject* contentLoaderInfo();
    [[nodiscard]] ScriptObject* content() const { return content_.get(); }
    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] ScriptObject* uncaughtErrorEvents() const { return uncaughtErrorEvents_.get(); }
    void setUncaughtErrorEvents(ScriptObject* events) { uncaughtErrorEvents_ = events; }
    [[nodiscard]] const std::string& url() const { return url_; }
    // The JPEG deblocking strength of the current load's context.
    [[nodiscard]] double deblockingFilter() const { return deblockingFilter_; }
    // The content version of the player the core runs for (its root movie's version).
    [[nodiscard]] static int32_t playerContentVersion(lumio::PlayerVmCore& core);

    // ---- What the movie's load reports (LoaderMovies) --------------------------------------------------------

    // The loaded movie is about to get its code sink: its code is to define its names in the
    // application domain this load named (the core holds the domain while it knows the movie).
    void nameMovieDomain(lumio::ScriptPlayer& loaded);
    // The stream ended with the whole movie or image: complete waits for init (onInit) unless init
    // came first.
    void onComplete();
    // The load failed, or the movie turned out damaged: an ioError with text on contentLoaderInfo; the
    // movie is dropped.
    void onLoadError(int32_t errorId, std::string_view text);
    // The movie was refused a sandbox: a securityError naming the requesting content's URL and the
    // movie's on contentLoaderInfo; the movie is dropped.
    void onLoadRefused(int32_t errorId, std::string_view requesterUrl, std::string_view movieUrl);
    // The content is ready: a movie's root with its script object (root), or an image, decoded now into
    // a Bitmap (root null). It becomes the content, then init, and a complete that came first follows
    // at once. Answers whether init was sent (an image that does not decode gets its ioError instead).
    bool onInit(ScriptObject* root);

private:
    [[nodiscard]] lumio::PlayerVmCore* playerCore() const;
    // A failed load leaves the Loader idle and its movie dropped; the info that reports it.
    LoaderInfoObject* endFailedLoad();
    // Checks of every load that come before anything changes; the previous content goes.
    void prepareLoad(const LoadContext& context);
    // The checks of bytes from script (no security domain, no policy file, an application domain).
    void checkBytesContext(const LoadContext& context);
    // A new movie for this Loader in the player's content, as its contentLoaderInfo's movie; false
    // without a content to load into, or when the load was refused at once (nothing is fed to it).
    bool createMovie(std::string url, const LoadContext& context);
    // content becomes the content: added to the requested parent by its own addChild (overrides run)
    // when one was given, else under the Loader's node.
    void attachContent(ScriptObject* content);
    // The requested parent's addChild with content; one that throws leaves the content in the Loader
    // and reports asyncError 2195 on contentLoaderInfo.
    void addToRequestedParent(ScriptObject& parent, ScriptObject& content);
    void addUnderLoader(ScriptObject& content);
    // Drops the movie (its LoaderMovies entry and the handle).
    void dropMovie();
    [[nodiscard]] lumio::ScriptPlayer* movie() const;
    // The image the movie holds as a Bitmap on a new BitmapData; null when it does not decode (with the
    // "onLoad" policy: when its header does not read; its pixels decode on a worker meanwhile).
    [[nodiscard]] ScriptObject* decodeImageContent(lumio::ScriptPlayer& movie);
    void sendComplete();

    pelgc::GCMember<ScriptObject> content_;
    pelgc::GCMember<LoaderInfoObject> contentLoaderInfo_;
    pelgc::GCMember<ScriptObject> uncaughtErrorEvents_;
    pelgc::GCMember<ScriptObject> applicationDomain_;
    // The container the content goes to instead of the Loader (content version 11 and later).
    pelgc::GCMember<ScriptObject> requestedContentParent_;
    lumio::RefCountedBlock* movieHandle_ = nullptr;
    // The stream of a URL load under way.
    std::unique_ptr<LoaderUrlFeed> urlFeed_;
    std::string url_;
    double deblockingFilter_ = 0;
    State state_ = State::Idle;
    bool fromBytes_ = false;
    bool allowCodeImport_ = true;
    bool decodeOnLoad_ = false;
    bool promiseLoading_ = false;
};

}  // namespace vexcore
