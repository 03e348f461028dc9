/*
 * Streams import libraries into their movies. fetch() creates a Feed, whose constructor starts the
 * stream and whose callbacks pass the length, data and outcome to the library. The feeds are owned
 * here, and destroying one releases its stream.
 */
#include "player/vm/ImportLibraryFeeds.h"

#include <algorithm>
#include <climits>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/LocalUrlPaths.h"
#include "player/vm/URLStreamProvider.h"

namespace lumio {

// One library's stream: its bytes go to the library movie as they arrive.
class ImportLibraryFeeds::Feed final : public UrlStreamClient {
public:
    // The stream is started by the last member's initialiser, so library_ is already bound should
    // a callback arrive during start. The library is held by reference and must outlive the feed.
    Feed(CorePlayer& player, ScriptPlayer& library)
        : manager_(player.globals().asyncManager()),
          library_(library),
          streamId_(URLStreamProvider::start(
              player, resolveLocalUrl(library.url(), library.url(), player.masterPlayer().application()), *this)) {}
    ~Feed() { URLStreamProvider::release(manager_, streamId_); }
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    void onStreamOpen() override { library_.streamOpened(); }
    void onStreamLength(int64_t length) override {
        // The movie takes a 32-bit length, so 3000000000 is passed as 2147483647.
        library_.setExpectedLength(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
    }
    void onStreamData(std::span<const uint8_t> bytes) override {
        library_.pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    }
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override { library_.streamDone(true); }
    void onStreamError() override { library_.streamDone(false); }

private:
    ASyncManager& manager_;
    ScriptPlayer& library_;
    int64_t streamId_;
};

ImportLibraryFeeds::ImportLibraryFeeds(CorePlayer& player) : player_(player) {}

// Defaulted here, where Feed is a complete type, as destroying the owned feeds requires.
ImportLibraryFeeds::~ImportLibraryFeeds() = default;

std::optional<std::string> ImportLibraryFeeds::libraryUrl(const ScriptPlayer& importer, std::string_view url) {
    // A relative address is resolved against the importing movie's own URL.
    return resolveLocalUrl(url, importer.url(), player_.masterPlayer().application()).url;
}

void ImportLibraryFeeds::fetch(ScriptPlayer& library) { feeds_.push_back(std::make_unique<Feed>(player_, library)); }

}  // namespace lumio
