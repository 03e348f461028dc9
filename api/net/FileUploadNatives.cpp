// The uploads of files and the upload natives of lumio.net::FileReference: a chosen file, or a File's
// own file (api/filesystem/FileUploadNatives.cpp), goes to an http or https URL as a multipart form on a
// thread of its own; the outcome events
// reach the script half's report function on the player's thread, "progress" among them while the file
// goes out. While the transfer runs it counts as its player's background work.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "api/net/FileUploads.h"

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/system/FileUpload.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/NetworkASyncMessage.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "base/text/UrlEncodedText.h"
#include "api/net/ChosenFiles.h"
#include "player/vm/ConstantStrings.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "api/net/ScriptUrlRequest.h"
#include "services/filesystem/FileOperations.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The name=value pairs of a request's variables, in their order.
class UploadVariables final : public lumio::UrlVariableSink {
public:
    void setVariable(const std::string& name, const std::string& value) override { fields.emplace_back(name, value); }
    platform::FormFields fields;
};

platform::PlayerNetworkSettings uploadSettings() {
    platform::PlayerNetworkSettings settings;
    settings.tlsTrustAnchorsFile = platform::tlsTrustAnchorsFromEnvironment();
    return settings;
}

// One upload of a File: the receiver its transfer thread reports to, and the listener of the transfer's
// outcome. The report function stays pinned (and with it the File it closes over) until the job ends
// on the player's thread (the player's shutdown drops the pin with its core). A refused upload sends
// nothing and reports its error id on the next delivery.
class FileUploadJob final : public lumio::NetworkASync, public platform::FileUploadListener {
public:
    FileUploadJob(lumio::CorePlayer& player, lumio::PlayerVmCore& core, Toplevel& toplevel, ScriptObject* report,
                  platform::FileUploadRequest request, lumio::PlayerError refusal)
        : NetworkASync(player.globals().asyncManager(), &player), core_(core), toplevel_(toplevel), report_(report),
          refusal_(refusal), settings_(uploadSettings()), upload_(settings_, *this, std::move(request), nullptr) {
        core_.pinnedObjects().pin(report_);
        if (refusal_ != lumio::PlayerError{}) {
            postMessage(std::make_unique<TransferEnded>());
            return;
        }
        setDone(false);
        thread_ = std::thread([this] { transfer(); });
    }

    ~FileUploadJob() override {
        if (thread_.joinable()) thread_.join();
    }

    // The transfer thread is joined by the close, so the registry may delete a closed job at once.
    [[nodiscard]] bool canDelete() const override { return isClosed(); }

    void cancel() override {
        cancelled_ = true;
        upload_.cancel();
    }

    // An end or the player's shutdown: the connection is aborted and the thread joined.
    void close() override {
        cancel();
        if (thread_.joinable()) thread_.join();
    }

    // On the player's thread: no more events; the registry deletes the job.
    void end() {
        destroy();
        if (report_ != nullptr) core_.pinnedObjects().unpin(std::exchange(report_, nullptr));
    }

    // On the player's thread once the transfer has ended: the owed events, then the job closes.
    void finish() {
        if (refusal_ == lumio::PlayerError::SecuritySandboxViolationCannotUpload) {
            call(lumio::constantStringText(lumio::ConstantString::SecurityError), 0, {}, 0, 0,
                 static_cast<int32_t>(refusal_));
        } else if (refusal_ != lumio::PlayerError{}) {
            call(lumio::constantStringText(lumio::ConstantString::IoError), 0, {}, 0, 0,
                 static_cast<int32_t>(refusal_));
        } else {
            upload_.completion();
        }
        end();
    }

    // ---- FileUploadListener ------------------------------------------------------------------------
    [[nodiscard]] bool isLegacyListener() const override { return false; }
    void sendOpenNotification() override { call(lumio::constantStringText(lumio::ConstantString::Open)); }
    void sendProgressNotification(uint32_t bytesSent, uint32_t bytesTotal) override {
        call(lumio::constantStringText(lumio::ConstantString::Progress), 0, {}, bytesSent, bytesTotal);
    }
    // The message reaches the player's thread in order, before the transfer's end.
    void transferProgress() override { postMessage(std::make_unique<TransferProgressed>()); }
    [[nodiscard]] bool isCancelled() const override { return cancelled_; }
    // Every event goes to the script half, which keeps a failed upload's answer from those who do not
    // listen for "httpResponseStatus".
    [[nodiscard]] bool hasEventListener(std::string_view /*type*/) const override { return true; }
    void deliver(const platform::FileUploadEvent& event) override {
        call(event.name, event.status, event.data, 0, 0, event.errorId);
    }
    void resetTransferFields() override {}
    void releaseListenerReferences() override {}

private:
    class TransferProgressed final : public lumio::NetworkASyncMessageImpl {
    public:
        void deliver(lumio::NetworkASync& receiver) override {
            auto& job = static_cast<FileUploadJob&>(receiver);
            if (job.report_ != nullptr) job.upload_.reportProgress();
        }
    };

    class TransferEnded final : public lumio::NetworkASyncMessageImpl {
    public:
        void deliver(lumio::NetworkASync& receiver) override { static_cast<FileUploadJob&>(receiver).finish(); }
    };

    void transfer() {
        (void)upload_.transfer();
        // A closed job drops the message; the close joins this thread.
        postMessage(std::make_unique<TransferEnded>());
        setDone(true);
    }

    // report(type, status, data, bytesSent, bytesTotal, errorId) of the script half.
    void call(std::string_view type, int32_t status = 0, std::string_view data = {}, uint32_t sent = 0,
              uint32_t total = 0, int32_t errorId = 0) {
        if (report_ == nullptr || cancelled_) return;
        (void)catchScriptException(
            core_,
            [&] {
                Atom args[] = {
                    stringAtom(core_.newStringUTF8(type.data(), static_cast<int32_t>(type.size()))),
                    VmCore::intToAtom(status),
                    stringAtom(core_.newStringUTF8(data.data(), static_cast<int32_t>(data.size()))),
                    core_.doubleToAtom(sent),
                    core_.doubleToAtom(total),
                    VmCore::intToAtom(errorId),
                };
                (void)toplevel_.callFunctionAtom(objectAtom(report_), kUndefinedAtom, 6, args);
            },
            [&](ScriptException* exception) { core_.uncaughtException(exception, nullptr); });
    }

    lumio::PlayerVmCore& core_;
    Toplevel& toplevel_;
    ScriptObject* report_;
    const lumio::PlayerError refusal_;
    const platform::PlayerNetworkSettings settings_;
    platform::FileUpload upload_;
    bool cancelled_ = false;
    std::thread thread_;
};

}  // namespace

double startUpload(MethodEnv* env, lumio::CorePlayer& player, std::string localPath, String* fileName, String* url,
                   String* method, String* headerText, String* variables, String* dataFieldName, bool unencoded,
                   String* contentType, Atom report) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->toplevel()->core());
    const std::string target = lumio::filePathText(url);
    lumio::PlayerError refusal{};
    if (!lumio::hasUrlPrefix(target, "http:") && !lumio::hasUrlPrefix(target, "https:")) {
        refusal = lumio::PlayerError::FileIOError;
    } else if (lumio::checkURLPermission(target, &core.callerSecurityContext(), lumio::kRequestData, false) !=
               lumio::kUrlAllowed) {
        refusal = lumio::PlayerError::SecuritySandboxViolationCannotUpload;
    }
    const lumio::UrlResolution parsed(target);
    platform::FileUploadRequest request;
    request.url = target;
    request.host = parsed.serverHost.c_str();
    request.port = parsed.serverPort;
    // The request target: the path and query, without the fragment.
    std::string_view rest(parsed.path.c_str());
    rest = rest.substr(0, rest.find('#'));
    request.path = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    request.localPath = std::move(localPath);
    request.fileName = lumio::filePathText(fileName);
    request.method = lumio::filePathText(method);
    request.headerText = lumio::filePathText(headerText);
    request.dataFieldName = lumio::filePathText(dataFieldName);
    request.rawUpload = unencoded;
    if (unencoded) request.contentType = lumio::filePathText(contentType);
    UploadVariables decoded;
    lumio::decodeUrlVariables(lumio::filePathText(variables), {.contentVersion = player.contentVersion()}, decoded);
    request.variables = std::move(decoded.fields);
    auto* job = new FileUploadJob(player, core, *env->toplevel(), atomObject(report), std::move(request),
                                  refusal);
    return static_cast<double>(job->id());
}

lumio::CorePlayer& uploadPlayer(MethodEnv* env, Atom report) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    if (player == nullptr || !isObjectAtom(report)) {
        env->toplevel()->throwIllegalOperationError(
            lumio::playerError(lumio::PlayerError::FunctionsCalledIncorrectSequence));
    }
    return *player;
}

// The upload of the file the open dialog chose; a handle the dialog never gave sends nothing and ends
// with "ioError" 2038.
double FileReference_static__upload(MethodEnv* env, ClassClosure* /*cls*/, double handle, String* fileName,
                                    String* url, String* method, String* headerText, String* variables,
                                    String* dataFieldName, bool unencoded, String* contentType, Atom report) {
    lumio::CorePlayer& player = uploadPlayer(env, report);
    const std::optional<std::filesystem::path> path = lumio::chosenFile(handle);
    return startUpload(env, player, path ? path->string() : std::string(), fileName, url, method, headerText,
                       variables, dataFieldName, unencoded, contentType, report);
}

String* FileReference_static__sentAgent(MethodEnv* env, ClassClosure* /*cls*/, Atom request) {
    const std::string agent = lumio::readRequestAgent(*env->toplevel(), request);
    return env->core()->newStringUTF8(agent.data(), static_cast<int32_t>(agent.size()));
}

// Ends the upload without further events.
void FileReference_static__cancelUpload(MethodEnv* env, ClassClosure* /*cls*/, double id) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    if (player == nullptr) return;
    if (auto* job = dynamic_cast<FileUploadJob*>(player->globals().asyncManager().find(static_cast<int64_t>(id)))) {
        job->end();
    }
}

}  // namespace vexcore
