/*
 * Turns one URL load into script events and queues its bytes until the script half takes them. A
 * load first stops the one before it and resets its state, then either reads a cached library or
 * waits for a sandbox decision before a stream starts. From then on the provider's callbacks fill
 * the shared fields (URLs, status, counters, queue) and dispatch from them. The stream id and the
 * check token mark what is still pending, and stopping gives up both.
 */
#include "api/net/URLStreamObject.h"

#include <algorithm>
#include <cstring>

#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/ConstantStrings.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/RequestSandbox.h"
#include "api/net/ScriptUrlRequest.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Table and traits come from the same class closure, so the allocation and the constructed object
// describe the same script class.
ScriptObject* URLStreamObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) URLStreamObject(instances, classObject->prototypePtr());
}

void URLStreamObject::load(std::string_view url, lumio::UrlRequestBody request,
                           std::optional<lumio::PlayerLibraryCache::Digest> digest) {
    // Runs before the fields are reset: releasing the old stream needs the manager and id of the
    // load that started it.
    stop();
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    if (player == nullptr) return;
    lumio::LocalUrlTarget target =
        lumio::resolveLocalUrl(url, lumio::requestingMovieUrl(*core), player->masterPlayer().application());
    // Kept as a copy because target is moved away below, while the events still have to name the
    // URL.
    url_ = target.url;
    responseUrl_ = url_;
    responseHeaders_.clear();
    listensForResponseStatus_ = hasListenerInChain(core->constantString(lumio::ConstantString::HttpResponseStatus), false);
    waiting_.clear();
    bytesLoaded_ = 0;
    bytesTotal_ = 0;
    httpStatus_ = 0;
    manager_ = &player->globals().asyncManager();
    player_ = player;
    fetchedDigest_.reset();
    fetchedLibrary_.clear();
    dropTakenBytes_ = false;
    const lumio::ScriptPlayer* movie = core->callingMovie();
    readsErrorBodies_ = movie == nullptr || movie->lmvVersion() >= kFirstVersionReadingErrorBodies;
    if (digest) {
        lumio::PlayerLibraryCache* cache = player->libraryCache();
        std::optional<std::string> cached = cache != nullptr ? cache->find(*digest, target.url) : std::nullopt;
        if (cached) {
            // The cached copy is read as a local file; the stream keeps the URL it was asked for.
            target.path = std::move(cached);
            target.local = true;
            streamId_ = lumio::URLStreamProvider::start(*player, std::move(target), *this);
            return;
        }
        // Set on a cache miss only, and it makes onStreamData keep a second copy for the cache.
        // After a hit it stays empty, so the file's bytes reach the script like those of an
        // ordinary load.
        fetchedDigest_ = digest;
    }

    // The check holds the token weakly. Stopping or destroying the stream expires it, which keeps
    // the callback's bare this pointer from being used for an abandoned load.
    checkToken_ = std::make_shared<int>(0);
    // Target and request move into members because the decision may come after this call has
    // returned.
    pendingTarget_ = std::move(target);
    pendingRequest_ = std::move(request);
    requester_ = &core->callerSecurityContext();
    lumio::checkRequestSandbox(
        *requester_, pendingTarget_.url, pendingRequest_, {},
        [token = std::weak_ptr<int>(checkToken_)] { return !token.expired(); },
        [this](lumio::RequestRefusal refusal, const std::string& originUrl) { onSandboxDecision(refusal, originUrl); });
}

// The check is over, so its token goes first. On a refusal no stream has run since load() reset
// the fields, so the status event carries 0 and the requested URL.
void URLStreamObject::onSandboxDecision(lumio::RequestRefusal refusal, const std::string& originUrl) {
    checkToken_.reset();
    if (refusal == lumio::RequestRefusal::kNone) {
        streamId_ = lumio::URLStreamProvider::start(*player_, std::move(pendingTarget_), *this, std::move(pendingRequest_));
        return;
    }
    dispatchStatus();
    // The unchecked cast holds here and in the stream callbacks because load() goes on only after
    // its dynamic_cast to PlayerVmCore succeeded.
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    const auto error = refusal == lumio::RequestRefusal::kHeaders ? lumio::PlayerError::SecuritySandboxViolationCannotSend
                                                                 : lumio::PlayerError::SecuritySandboxViolationCannotLoad;
    (void)dispatchSecurityErrorEvent(static_cast<int32_t>(error), core.newStringUTF8(originUrl.c_str()),
                                     core.newStringUTF8(url_.c_str()));
}

// May be called repeatedly or before any load: without a manager or stream id there is nothing to
// release. Bytes already queued stay takeable until the next load clears them.
void URLStreamObject::stop() {
    checkToken_.reset();
    connected_ = false;
    if (manager_ != nullptr && streamId_ >= 0) lumio::URLStreamProvider::release(*manager_, streamId_);
    streamId_ = -1;
}

void URLStreamObject::takeBytes(ByteArray& into) {
    // After a library load, bytes handed out during progress still sit in the array; moving the
    // position to its end leaves nothing to read.
    if (dropTakenBytes_) {
        dropTakenBytes_ = false;
        into.setPosition(into.length());
    }
    if (waiting_.empty()) return;
    // With length 10 and position 10 the array is emptied and refilled from 0. With position 4 and
    // 6 bytes waiting it grows to 16, and the unread bytes stay in front.
    if (into.position() >= into.length()) {
        into.setLength(0);
        into.setPosition(0);
    }
    const uint32_t start = into.length();
    // Array lengths are 32-bit, so bytes beyond that limit remain queued for a later call.
    const auto count = static_cast<uint32_t>(std::min<std::size_t>(waiting_.size(), UINT32_MAX - start));
    into.setLength(start + count);
    std::memcpy(into.dataForWrite() + start, waiting_.data(), count);
    waiting_.erase(waiting_.begin(), waiting_.begin() + count);
}

void URLStreamObject::onStreamOpen() {
    connected_ = true;
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchSimpleEvent(core.constantString(lumio::ConstantString::Open), false, false);
}

void URLStreamObject::onStreamData(std::span<const uint8_t> bytes) {
    waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    if (fetchedDigest_) fetchedLibrary_.insert(fetchedLibrary_.end(), bytes.begin(), bytes.end());
    // The reported total is never below the loaded count: with no length known, 512 bytes are
    // announced as 512 of 512; with a length of 1000, as 512 of 1000.
    bytesLoaded_ += bytes.size();
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchProgressEvent(core.constantString(lumio::ConstantString::Progress), false, false, bytesLoaded_,
                                std::max(bytesTotal_, bytesLoaded_));
}

// An exception thrown while noting the response URL is swallowed, so the status event still goes
// out.
void URLStreamObject::dispatchStatus() {
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    // The request hears where the answer came from (for useRedirectedURL) before the status goes out.
    (void)catchScriptException(
        core, [&] { lumio::noteResponseUrl(scriptToplevel(), toAtom(), core.newStringUTF8(responseUrl_.c_str())); },
        [](ScriptException*) {});
    (void)dispatchHttpStatus(core.constantString(lumio::ConstantString::HttpStatus), false, false, httpStatus_,
                             url_.c_str(), responseUrl_.c_str());
}

void URLStreamObject::onStreamResponseStatus(int32_t status) {
    if (!listensForResponseStatus_) return;
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    dispatchHttpResponseStatus(status, core.newStringUTF8(url_.c_str()), core.newStringUTF8(responseUrl_.c_str()),
                               core.newStringUTF8(responseHeaders_.c_str()));
}

void URLStreamObject::onStreamComplete() {
    // The finished stream's id is dropped before any event, so a listener that closes or reloads
    // does not release it again.
    streamId_ = -1;
    if (fetchedDigest_) {
        // A library fetched by digest goes to the cache, and its bytes are not for the script.
        if (lumio::PlayerLibraryCache* cache = player_->libraryCache()) {
            cache->addLibrary(*fetchedDigest_, url_, fetchedLibrary_);
        }
        // Cleared ahead of the events, because a listener may read the stream or begin another
        // load whose state this would overwrite.
        fetchedDigest_.reset();
        fetchedLibrary_ = {};
        waiting_.clear();
        dropTakenBytes_ = true;
    }
    dispatchStatus();
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchSimpleEvent(core.constantString(lumio::ConstantString::Complete), false, false);
}

void URLStreamObject::onStreamError() {
    streamId_ = -1;
    // Listeners of the events below already see the stream as disconnected; bytes received before
    // the failure remain queued.
    connected_ = false;
    dispatchStatus();
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchIOErrorEvent(core.constantString(lumio::ConstantString::IoError), false, false,
                               static_cast<int32_t>(lumio::PlayerError::StreamError), url_.c_str());
}

}  // namespace vexcore
