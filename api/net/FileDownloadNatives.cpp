// The download natives of lumio.net::FileReference: the host's save dialog chooses the file, then the
// URL's answer goes into it through a file download stream; its reports reach the script half's report
// function on the player's thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "net/url/UrlPrefixes.h"
#include "player/core/ASyncManager.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/files/FileUrlConversion.h"
#include "api/events/EventDispatcherObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/NetworkASyncMessage.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "api/net/FileDownloadStream.h"
#include "api/net/FileDownloadTarget.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/ScriptUrlRequest.h"
#include "platform/host/SaveDialog.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// What _download answers besides a download's id.
constexpr double kDownloadNotChosen = 0;
constexpr double kDownloadBadUrl = -2;
constexpr double kDownloadNoName = -3;
constexpr double kDownloadBadName = -4;

// Whether a name given as a download's default name may be a file's: no character below 32 and none of
// / \ : * ? " < > % |.
bool isValidDownloadFileName(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("/\\:*?\"<>%|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The last segment of a URL's path, its query and fragment left out, percent-decoded: the name the
// save dialog offers when the script gave none.
std::string urlFileName(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t path = url.find('/', scheme + 3);
        url = path == std::string_view::npos ? std::string_view() : url.substr(path);
    }
    const std::size_t slash = url.rfind('/');
    return lumio::percentDecode(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

// One download of a FileReference: the receiver its stream is addressed by, and the listener of the
// stream's reports. The report function stays pinned (and with it the FileReference it closes over)
// until the download ends; a cancel or the player's shutdown ends it without more reports (the
// shutdown drops the pin with its core).
class FileDownloadJob final : public lumio::NetworkASync, public lumio::DownloadListener {
public:
    FileDownloadJob(lumio::CorePlayer& player, lumio::PlayerVmCore& core, Toplevel& toplevel,
                    EventDispatcherObject& owner, ScriptObject* report, std::unique_ptr<lumio::DownloadTarget> target)
        : NetworkASync(player.globals().asyncManager(), &player),
          core_(core),
          toplevel_(toplevel),
          owner_(owner),
          report_(report),
          stream_(std::make_unique<lumio::FileDownloadStream>(player, core.callerSecurityContext(), std::move(target),
                                                              *this)) {
        core_.pinnedObjects().pin(report_);
    }

    // The download starts on the next delivery, so that even a refusal at once reaches a script half
    // that knows the download's id.
    void start(lumio::LocalUrlTarget target, lumio::UrlRequestBody request) {
        url_ = target.url;
        postMessage(std::make_unique<DownloadStarts>(std::move(target), std::move(request)));
    }

    // No more reports: the stream stops its load and drops its partial file; the registry deletes the
    // job, and the stream with it, at its next round (a cancel may come from a report, inside the
    // stream's own call).
    void end() {
        if (report_ != nullptr) core_.pinnedObjects().unpin(std::exchange(report_, nullptr));
        stream_->cancel();
        destroy();
    }

    // ---- DownloadListener ----------------------------------------------------------------------------
    void onDownloadOpen() override { call(lumio::constantStringText(lumio::ConstantString::Open)); }
    void onDownloadProgress(uint64_t bytesWritten, uint64_t bytesTotal) override {
        call(lumio::constantStringText(lumio::ConstantString::Progress), bytesWritten, bytesTotal);
    }
    void onDownloadComplete() override { last(lumio::constantStringText(lumio::ConstantString::Complete)); }
    void onDownloadIOError() override { last(lumio::constantStringText(lumio::ConstantString::IoError)); }
    // The script half learns that the download ended; the event, naming the caller and the refused URL,
    // is made here as for every other sandbox refusal of a load.
    void onDownloadSecurityError(const std::string& originUrl, const std::string& url) override {
        if (report_ == nullptr) return;
        call(lumio::constantStringText(lumio::ConstantString::SecurityError));
        (void)owner_.dispatchSecurityErrorEvent(
            static_cast<int32_t>(lumio::PlayerError::SecuritySandboxViolationCannotUpload),
            core_.newStringUTF8(originUrl.c_str()), core_.newStringUTF8(url.c_str()));
        endReports();
    }

private:
    class DownloadStarts final : public lumio::NetworkASyncMessageImpl {
    public:
        DownloadStarts(lumio::LocalUrlTarget target, lumio::UrlRequestBody request)
            : target_(std::move(target)), request_(std::move(request)) {}
        void deliver(lumio::NetworkASync& receiver) override {
            auto& job = static_cast<FileDownloadJob&>(receiver);
            job.stream_->start(std::move(target_), std::move(request_));
        }

    private:
        lumio::LocalUrlTarget target_;
        lumio::UrlRequestBody request_;
    };

    // The stream may not go inside its own report: the job ends on the next delivery.
    class DownloadEnded final : public lumio::NetworkASyncMessageImpl {
    public:
        void deliver(lumio::NetworkASync& receiver) override { static_cast<FileDownloadJob&>(receiver).end(); }
    };

    void last(std::string_view type) {
        call(type);
        endReports();
    }

    void endReports() {
        if (report_ != nullptr) core_.pinnedObjects().unpin(std::exchange(report_, nullptr));
        postMessage(std::make_unique<DownloadEnded>());
    }

    // report(type, bytesLoaded, bytesTotal, url) of the script half.
    void call(std::string_view type, uint64_t loaded = 0, uint64_t total = 0) {
        if (report_ == nullptr) return;
        (void)catchScriptException(
            core_,
            [&] {
                Atom args[] = {
                    stringAtom(core_.newStringUTF8(type.data(), static_cast<int32_t>(type.size()))),
                    core_.doubleToAtom(static_cast<double>(loaded)),
                    core_.doubleToAtom(static_cast<double>(total)),
                    stringAtom(core_.newStringUTF8(url_.c_str())),
                };
                (void)toplevel_.callFunctionAtom(objectAtom(report_), kUndefinedAtom, 4, args);
            },
            [&](ScriptException* exception) { core_.uncaughtException(exception, nullptr); });
    }

    lumio::PlayerVmCore& core_;
    Toplevel& toplevel_;
    // The FileReference, kept alive by the pinned report function that closes over it.
    EventDispatcherObject& owner_;
    ScriptObject* report_;
    std::string url_;
    std::unique_ptr<lumio::FileDownloadStream> stream_;
};

}  // namespace

// Answers the download's id for a cancel; kDownloadNotChosen when the save dialog chose no file
// (the script half reports "cancel"), or a negative code for the script half's error: a URL that is not
// http or https, no file name from either the default name or the URL, or a given default name that
// may not be one.
// The URL permission is checked first (the sandbox error for "FileReference.download").
double FileReference_static__download(MethodEnv* env, ClassClosure* /*cls*/, Atom owner, Atom request,
                                      String* defaultName, Atom report) {
    Toplevel& toplevel = *env->toplevel();
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    auto* dispatcher = isObjectAtom(owner) ? dynamic_cast<EventDispatcherObject*>(atomObject(owner)) : nullptr;
    if (player == nullptr || dispatcher == nullptr || !isObjectAtom(request) || !isObjectAtom(report)) {
        return kDownloadNotChosen;
    }
    std::string name = defaultName != nullptr ? std::string(StringUtf8Buffer(defaultName).c_str()) : std::string();
    if (!isValidDownloadFileName(name)) return kDownloadBadName;
    std::optional<lumio::ScriptUrlRequest> read =
        lumio::readPermittedScriptUrlRequest(env, request, lumio::kRequestData, "FileReference.download");
    if (!read) return kDownloadNotChosen;
    lumio::LocalUrlTarget target =
        lumio::resolveLocalUrl(read->url, lumio::requestingMovieUrl(*core), player->masterPlayer().application());
    if (!lumio::hasUrlPrefix(target.url, "http:") && !lumio::hasUrlPrefix(target.url, "https:")) return kDownloadBadUrl;
    if (name.empty()) name = urlFileName(target.url);
    if (name.empty()) return kDownloadNoName;
    std::optional<std::filesystem::path> chosen = host::saveDialog().chooseSaveFile(name);
    std::unique_ptr<lumio::FileDownloadTarget> file =
        chosen ? lumio::FileDownloadTarget::create(chosen->parent_path(), chosen->filename().string()) : nullptr;
    if (file == nullptr) return kDownloadNotChosen;
    auto* job = new FileDownloadJob(*player, *core, toplevel, *dispatcher, atomObject(report), std::move(file));
    job->start(std::move(target), std::move(read->network));
    return static_cast<double>(job->id());
}

void FileReference_static__ensureIsRootPlayer(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::native::checkMainPlayerOnly(*env->toplevel());
}

bool FileReference_static__isRootPlayer(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return core != nullptr && core->isMainPlayerCore();
}

bool FileReference_static__isValidFileName(MethodEnv* /*env*/, ClassClosure* /*cls*/, String* name) {
    return name == nullptr || isValidDownloadFileName(StringUtf8Buffer(name).c_str());
}

void FileReference_static__ensureUserInitiated(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::native::checkUserInitiated(*env->toplevel());
}

int32_t FileReference_static__callerVersion(MethodEnv* env, ClassClosure* /*cls*/) {
    return lumio::native::callerContentVersion(*env->toplevel());
}

void FileReference_static__cancelDownload(MethodEnv* env, ClassClosure* /*cls*/, double id) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    if (player == nullptr) return;
    if (auto* job = dynamic_cast<FileDownloadJob*>(player->globals().asyncManager().find(static_cast<int64_t>(id)))) {
        job->end();
    }
}

}  // namespace vexcore
