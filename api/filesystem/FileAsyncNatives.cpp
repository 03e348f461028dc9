// The asynchronous natives of lumio.filesystem::File, and the whole-file loads FileReference's natives
// queue (api/filesystem/FileAsyncJobs.h): a tree operation, a listing or a whole-file load queued on
// the player's asynchronous operation queue,
// whose completion calls the script half's function with the error id (and the listed names or the
// loaded bytes).
#include <cstdio>
#include <memory>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/filesystem/FileAsyncJobs.h"

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/net/ChosenFiles.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/filesystem/AsyncOperationQueue.h"
#include "services/filesystem/FileOperations.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The whole file at path, or nullopt when it cannot be opened or a read fails part way.
std::optional<std::vector<uint8_t>> readWholeFileForLoad(const std::string& path) {
    if (lumio::PlatformFileManager::isDirectory(path)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

enum class FileJobKind { kOperation, kListing, kLoad };

// One File operation in flight. The completion function stays pinned (and with it the File it closes
// over) until the completion runs; an operation the player's shutdown drops goes with its core.
class FileAsyncJob final : public lumio::AsyncOperation {
public:
    // operation is read for kOperation only.
    FileAsyncJob(lumio::PlayerVmCore& core, Toplevel& toplevel, ScriptObject* done, FileJobKind kind,
                 lumio::FileOperation operation, std::string path, std::string destination, bool flag)
        : core_(core), toplevel_(toplevel), done_(done), kind_(kind), operation_(operation), path_(std::move(path)),
          destination_(std::move(destination)), flag_(flag) {
        core_.pinnedObjects().pin(done_);
    }

    void run(lumio::PlatformFileManager& manager) override {
        switch (kind_) {
            case FileJobKind::kOperation:
                errorId_ = lumio::runFileOperation(manager, operation_, path_, destination_, flag_);
                break;
            case FileJobKind::kListing:
                if (!lumio::PlatformFileManager::exists(path_)) {
                    errorId_ = static_cast<int32_t>(lumio::PlayerError::FileDirectoryDoesNot);
                } else {
                    names_ = lumio::directoryEntryNames(path_);
                }
                break;
            case FileJobKind::kLoad:
                if (auto bytes = readWholeFileForLoad(path_)) {
                    bytes_ = std::move(*bytes);
                } else {
                    errorId_ = static_cast<int32_t>(lumio::PlayerError::FileIOError);
                }
                break;
        }
    }

    void cancelled() override { core_.pinnedObjects().unpin(done_); }

    void complete() override {
        // The function stays pinned through its call, however the call ends: the job's field is the only
        // reference to it.
        const lumio::UnpinOnScopeExit unpinAfterCall([this] { cancelled(); });
        (void)catchScriptException(
            core_,
            [&] {
                Atom args[] = {VmCore::intToAtom(errorId_), kUndefinedAtom};
                int32_t count = 1;
                if (errorId_ == 0 && kind_ == FileJobKind::kListing) {
                    args[1] = lumio::directoryNamesArray(toplevel_, names_);
                    count = 2;
                } else if (errorId_ == 0 && kind_ == FileJobKind::kLoad) {
                    ByteArrayObject* loaded = ByteArrayClass::newByteArray(toplevel_);
                    loaded->array().setLength(static_cast<uint32_t>(bytes_.size()));
                    if (!bytes_.empty()) std::copy(bytes_.begin(), bytes_.end(), loaded->array().dataForWrite());
                    args[1] = loaded->toAtom();
                    count = 2;
                }
                (void)toplevel_.callFunctionAtom(objectAtom(done_), kUndefinedAtom, count, args);
            },
            [&](ScriptException* exception) { core_.uncaughtException(exception, nullptr); });
    }

private:
    lumio::PlayerVmCore& core_;
    Toplevel& toplevel_;
    ScriptObject* done_;
    const FileJobKind kind_;
    const lumio::FileOperation operation_;
    const std::string path_;
    const std::string destination_;
    const bool flag_;
    int32_t errorId_ = 0;
    std::vector<std::string> names_;
    std::vector<uint8_t> bytes_;
};

// The operation's ticket, for a cancel. The caller has checked that it may reach the path.
double queueCheckedFileJob(MethodEnv* env, Atom done, FileJobKind kind, lumio::FileOperation operation,
                           std::string path, std::string destination, bool flag) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    // Without a player nothing could complete the operation.
    if (player == nullptr || !isObjectAtom(done)) {
        env->toplevel()->throwIllegalOperationError(
            lumio::playerError(lumio::PlayerError::FunctionsCalledIncorrectSequence));
    }
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->toplevel()->core());
    return static_cast<double>(lumio::AsyncOperationQueue::enqueue(
        *player, std::make_unique<FileAsyncJob>(core, *env->toplevel(), atomObject(done), kind, operation,
                                                std::move(path), std::move(destination), flag)));
}

// File's operations are the application's content's alone.
double queueFileJob(MethodEnv* env, Atom done, FileJobKind kind, lumio::FileOperation operation, String* path,
                    String* destination, bool flag) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return queueCheckedFileJob(env, done, kind, operation, lumio::filePathText(path), lumio::filePathText(destination),
                               flag);
}

}  // namespace

double File_static__operateAsync(MethodEnv* env, ClassClosure* /*cls*/, int32_t operation, String* path,
                                 String* destination, bool flag, Atom done) {
    return queueFileJob(env, done, FileJobKind::kOperation, static_cast<lumio::FileOperation>(operation), path,
                        destination, flag);
}

// A missing path is 3003; a path that is no directory lists as empty.
double File_static__listingAsync(MethodEnv* env, ClassClosure* /*cls*/, String* path, Atom done) {
    return queueFileJob(env, done, FileJobKind::kListing, {}, path, nullptr, false);
}

// The whole file, or 2038 when it cannot be opened or a read fails part way.
double File_static__loadAsync(MethodEnv* env, ClassClosure* /*cls*/, String* path, Atom done) {
    return queueFileJob(env, done, FileJobKind::kLoad, {}, path, nullptr, false);
}

// An operation that has not started never runs.
void File_static__cancelAsync(MethodEnv* env, ClassClosure* /*cls*/, double ticket) {
    if (lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel())) {
        lumio::AsyncOperationQueue::cancel(*player, static_cast<uint64_t>(ticket));
    }
}

// The native path of a file the dialog chose for a File's browse: the application's content's alone.
String* File_static__chosenFilePath(MethodEnv* env, ClassClosure* /*cls*/, double handle) {
    lumio::native::checkApplicationContent(*env->toplevel());
    const std::optional<std::filesystem::path> path = lumio::chosenFile(handle);
    return path ? env->core()->newStringUTF8(path->string().c_str()) : nullptr;
}

double queueChosenFileLoad(MethodEnv* env, Atom done, std::string path) {
    return queueCheckedFileJob(env, done, FileJobKind::kLoad, {}, std::move(path), std::string(), false);
}

}  // namespace vexcore
