// The game services' files on the device, from random bytes: the bytes as a player's achievements
// file, read and then reported into (the reported achievement must read back with its percentage,
// every line read before it kept), and the bytes as a cloud key, whose file name must stay inside the
// store's folder and give the key back when its codes are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/host/CloudKeyValueStore.h"
#include "platform/host/GamePlayerAccount.h"

namespace {

// A key file name read back: "%XX" codes to their bytes.
std::string keyOfFileName(const std::string& name) {
    std::string key;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size()) {
            key += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            key += name[i];
        }
    }
    return key;
}

void checkKeyFileName(const std::string& key) {
    const std::string name = host::CloudKeyValueStore::fileNameOf(key);
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) std::abort();
    if (!key.empty() && (name.empty() || name == "." || name == "..")) std::abort();
    if (keyOfFileName(name) != key) std::abort();
}

void checkAchievementsFile(const std::string& bytes) {
    // In memory where the machine has a memory file system: an input writes the file twice, and on a
    // disk those writes were nine tenths of an input's time. The folder goes when the process ends.
    struct Folder {
        std::filesystem::path path =
            (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path()) /
            ("game_services_files_fuzz." + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder kept;
    const std::filesystem::path& folder = kept.path;
    const std::filesystem::path file = folder / std::string(host::GamePlayerAccount::kAchievementsFileName);
    { std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
    host::GamePlayerAccount account;
    account.open(host::GamePlayerAccount::SignIn::SignedIn, file);
    const auto before = account.achievements();
    if (!before) std::abort();
    if (!account.reportAchievement("fuzz.reported", 37.5)) std::abort();
    const auto after = account.achievements();
    if (!after) std::abort();
    size_t found = 0;
    for (const auto& achievement : *after)
        if (achievement.identifier == "fuzz.reported") found += achievement.percentComplete == 37.5 ? 1 : 2;
    if (found != 1) std::abort();
    // Every achievement read before the report is still there (one more, or the same count when it
    // was one of them).
    if (after->size() != before->size() && after->size() != before->size() + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x4000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkKeyFileName(bytes);
    checkAchievementsFile(bytes);
    return 0;
}
