// The natives of lumio.data::EncryptedLocalStore: each gathers the application's identity and store
// folder and drives the keychain file, answering the result code the script half turns into an error.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "services/filesystem/FileOperations.h"
#include "services/filesystem/KeychainFile.h"
#include "base/text/LumioFileString.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

enum StoreResult : uint32_t {
    kStoreSuccess = 0,
    kStoreDatabaseAccessError = 1,
    kStoreInternalError = 2,
    kStoreAppHashComputationError = 6,
};

// The keychain in the application's store folder: the storage base joined with the application id (and
// "." and the publisher id when there is one) and "ELS", made with its parents for a write (reads of a
// missing folder find no items). The items live in its "PrivateEncryptedData"; the key in the file the
// "KeychainKeyFile" setting names, else beside them.
std::optional<lumio::KeychainFile> storeKeychain(MethodEnv* env, bool forWrite) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    if (player == nullptr) return std::nullopt;
    const lumio::ApplicationRecord& record = player->masterPlayer().application();
    if (record.applicationId.empty()) return std::nullopt;
    lumio::LumioFileString folder(lumio::PlatformFileManager::storageBaseDirectory().c_str());
    const std::string storeName =
        record.publisherId.empty() ? record.applicationId : record.applicationId + "." + record.publisherId;
    folder.appendComponent(storeName.c_str());
    folder.appendComponent("ELS");
    const std::filesystem::path folderPath(folder.getUTF8());
    std::error_code error;
    if (forWrite) std::filesystem::create_directories(folderPath, error);
    if (error) return std::nullopt;
    const std::string& keySetting = player->globals().settings().keychainKeyFile;
    return lumio::KeychainFile(folderPath / "PrivateEncryptedData",
                               keySetting.empty() ? folderPath / "PrivateEncryptedKey" : std::filesystem::path(keySetting));
}

uint32_t storeCode(lumio::KeychainFile::Status status) {
    return status == lumio::KeychainFile::Status::kFailed ? kStoreDatabaseAccessError : kStoreSuccess;
}

}  // namespace

// This host keeps the store for every application.
bool EncryptedLocalStore_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

// A strongly bound item needs the application's digest, which this host cannot give.
uint32_t EncryptedLocalStore_static_setItemNative(MethodEnv* env, ClassClosure* /*cls*/, String* name, Atom data,
                                                  bool stronglyBound) {
    std::optional<lumio::KeychainFile> keychain = storeKeychain(env, true);
    if (!keychain) return kStoreInternalError;
    if (stronglyBound) return kStoreAppHashComputationError;
    const ByteArray& bytes = ByteArrayObject::fromAtom(data)->array();
    return storeCode(keychain->store(lumio::filePathText(name), std::span<const uint8_t>(bytes.data(), bytes.length())));
}

uint32_t EncryptedLocalStore_static_getItemNative(MethodEnv* env, ClassClosure* /*cls*/, String* name, Atom out) {
    std::optional<lumio::KeychainFile> keychain = storeKeychain(env, false);
    if (!keychain) return kStoreInternalError;
    std::vector<uint8_t> value;
    const lumio::KeychainFile::Status status = keychain->find(lumio::filePathText(name), value);
    if (status != lumio::KeychainFile::Status::kSuccess) return storeCode(status);
    ByteArray& bytes = ByteArrayObject::fromAtom(out)->array();
    bytes.setLength(0);
    bytes.setPosition(0);
    if (!value.empty()) {
        bytes.setLength(static_cast<uint32_t>(value.size()));
        std::copy(value.begin(), value.end(), bytes.dataForWrite());
    }
    lumio::wipeKeychainBytes(value.data(), value.size());
    return kStoreSuccess;
}

uint32_t EncryptedLocalStore_static_removeItemNative(MethodEnv* env, ClassClosure* /*cls*/, String* name) {
    std::optional<lumio::KeychainFile> keychain = storeKeychain(env, false);
    if (!keychain) return kStoreInternalError;
    return storeCode(keychain->remove(lumio::filePathText(name)));
}

uint32_t EncryptedLocalStore_static_resetNative(MethodEnv* env, ClassClosure* /*cls*/) {
    std::optional<lumio::KeychainFile> keychain = storeKeychain(env, false);
    if (!keychain) return kStoreInternalError;
    (void)keychain->removeAll();
    return kStoreSuccess;
}

}  // namespace vexcore
