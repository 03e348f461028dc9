/*
 * Keeps strings by key in memory over a folder of key files. Reads fill a cache from the files on
 * demand, while writes go to the cache and to a second map of changes, which synchronizing empties
 * into the folder. One mutex guards the maps and the folder path, and is held during file work
 * too.
 */
#include "platform/host/CloudKeyValueStore.h"

#include <fstream>
#include <iterator>

#include "platform/files/StagedFile.h"

namespace host {

CloudKeyValueStore& CloudKeyValueStore::standard() {
    static CloudKeyValueStore store;
    return store;
}

void CloudKeyValueStore::open(std::filesystem::path folder) {
    const std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    // Changes not yet synchronized are dropped here, not written to the old folder.
    values_.clear();
    changed_.clear();
}

std::string CloudKeyValueStore::fileNameOf(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (const char c : key) {
        // Unsigned, since a negative char would index outside kHex below. "a/b" becomes "a%2Fb"
        // and ".." becomes "%2E%2E".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '_' || byte == '.';
        // A name of dots alone would name a folder: its dots are written as codes too.
        if (plain && !(byte == '.' && key.find_first_not_of('.') == std::string_view::npos)) {
            name += c;
        } else {
            name += '%';
            name += kHex[byte >> 4];
            name += kHex[byte & 15];
        }
    }
    return name;
}

std::optional<std::string> CloudKeyValueStore::readKeyFile(std::string_view key) const {
    // Without this check an empty folder would make the name relative to the working directory.
    if (folder_.empty()) return std::nullopt;
    std::ifstream file(folder_ / fileNameOf(key), std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::optional<std::string> CloudKeyValueStore::stringForKey(std::string_view key) {
    if (key.empty()) return std::nullopt;
    const std::lock_guard lock(mutex_);
    if (const auto known = values_.find(key); known != values_.end()) return known->second;
    std::optional<std::string> text = readKeyFile(key);
    // Only a found string is cached; an absent key is looked for on disk again at the next read.
    if (text) values_.emplace(std::string(key), *text);
    return text;
}

bool CloudKeyValueStore::setString(std::string_view key, std::string value) {
    if (key.empty()) return false;
    const std::lock_guard lock(mutex_);
    // Copied here and moved on the next line; the other order would cache a moved-from string.
    values_.insert_or_assign(std::string(key), value);
    changed_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

bool CloudKeyValueStore::synchronize() {
    const std::lock_guard lock(mutex_);
    if (folder_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    bool written = true;
    for (auto entry = changed_.begin(); entry != changed_.end();) {
        auto staged = platform::StagedFile::create(folder_ / fileNameOf(entry->first));
        bool ok = staged.file.has_value();
        if (ok) {
            std::ofstream out(staged.file->temporaryPath(), std::ios::binary | std::ios::trunc);
            out.write(entry->second.data(), static_cast<std::streamsize>(entry->second.size()));
            out.close();
            // Tested after close, because buffered bytes may fail only when flushed; a short file
            // is thus never committed.
            ok = out.good() && staged.file->commit();
        }
        written = written && ok;
        // A failed key stays for the next call and the loop goes on, so one bad file does not hold
        // back the others.
        entry = ok ? changed_.erase(entry) : std::next(entry);
    }
    return written;
}

}  // namespace host
