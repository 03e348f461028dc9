#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The cloud key-value store of the application, kept on the device: one file per key in a folder
// beside the application's storage folder (as its preferences list is). A stored string is seen at
// once by later reads; synchronize() writes every changed key to its file under a temporary name,
// renamed into place once whole, so a crash leaves each key's old or new text, never half of one.
// Key file names are the key's bytes, those outside letters, digits, "-", "_" and "." written as
// "%XX", so every key has a file of its own and none names another folder.
class CloudKeyValueStore {
public:
    // The folder's name beside the storage folder.
    static constexpr std::string_view kFolderName = "Cloud Key-Value Store";

    CloudKeyValueStore() = default;
    CloudKeyValueStore(const CloudKeyValueStore&) = delete;
    CloudKeyValueStore& operator=(const CloudKeyValueStore&) = delete;

    // The application's store.
    [[nodiscard]] static CloudKeyValueStore& standard();

    // Starts over from the key files of the folder (made when missing, at the first synchronize).
    void open(std::filesystem::path folder);

    // The string under the key; absent when the store holds none.
    [[nodiscard]] std::optional<std::string> stringForKey(std::string_view key);
    // Stores the string (the empty one too) for the next synchronize. False for the empty key.
    bool setString(std::string_view key, std::string value);
    // Writes the changed keys; false when one cannot be written (it stays changed) or no folder is open.
    bool synchronize();

    // The file name of a key's text.
    [[nodiscard]] static std::string fileNameOf(std::string_view key);

private:
    std::optional<std::string> readKeyFile(std::string_view key) const;

    std::mutex mutex_;
    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> values_;   // read or stored since open()
    std::map<std::string, std::string, std::less<>> changed_;  // stored since the last synchronize()
};

}  // namespace host
