#include "services/filesystem/SignedLibraryCache.h"

#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include "platform/os/Clocks.h"

namespace lumio {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSubdirectoryAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kSubdirectoryLength = 8;
constexpr size_t kCachedNameLength = 44;  // 40 hexadecimal characters and an extension of 4
// A whole record: flag, a 13-digit time, count, the digest and the URL hash with their NULs pass 130 bytes,
// so a limit of 130 would cut the URL hash and never flag a second URL.
constexpr size_t kUsageRecordReadLimit = 256;
constexpr size_t kSizeFileReadLimit = 20;
constexpr size_t kHashTextLength = 64;
constexpr double kPurgeTarget = 0.6;

std::string upperHex(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::string sha256Text(std::string_view text) {
    uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return upperHex(digest, sizeof digest);
}

// Up to limit bytes of a file; none when it cannot be read.
std::optional<std::string> readPrefix(const std::string& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(limit, '\0');
    in.read(bytes.data(), std::streamsize(limit));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The NUL-terminated texts of a record.
std::vector<std::string> recordFields(const std::string& bytes) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = std::min(bytes.find('\0', at), bytes.size());
        fields.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

int64_t fieldNumber(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? std::strtoll(fields[index].c_str(), nullptr, 10) : 0;
}

constexpr std::string_view kPartExtension = ".part";

// Writes the file whole beside its place, then renames it there: a reader (another process, or a
// stream still reading a library found earlier) sees the old file or the new one, never a part. The
// part is named path.PID-N.part, N counting this process's writes, so that no two writes (of two
// processes, or two threads of one) ever share one.
bool writeFileBytes(const std::string& path, std::string_view bytes) {
    static std::atomic<uint64_t> writes{0};
    const std::string part = path + "." + std::to_string(::getpid()) + "-" + std::to_string(writes++) +
                             std::string(kPartExtension);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    std::error_code error;
    if (out.good()) {
        fs::rename(part, path, error);
        if (!error) return true;
    }
    fs::remove(part, error);
    return false;
}

// Whether name is a part some live process may still be writing: its writer's process is running.
bool isLivePart(const std::string& name) {
    if (!name.ends_with(kPartExtension)) return false;
    const std::string stem = name.substr(0, name.size() - kPartExtension.size());
    const size_t dot = stem.rfind('.');
    if (dot == std::string::npos) return false;
    char* end = nullptr;
    const long pid = std::strtol(stem.c_str() + dot + 1, &end, 10);
    if (pid <= 0 || *end != '-') return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int64_t blocksOf(int64_t bytes) { return SignedLibraryCache::kBlockSize * (bytes / SignedLibraryCache::kBlockSize + 1); }

// The blocks of a file in the cache; none when it is not there.
std::optional<int64_t> storedBlocks(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return blocksOf(static_cast<int64_t>(size));
}

}  // namespace

SignedLibraryCache::SignedLibraryCache(const std::string& storageRoot, std::string_view component, LimitsSource limits)
    : limits_(std::move(limits)) {
    if (storageRoot.empty()) return;
    base_ = (fs::path(storageRoot) / component).string();
    openDirectory();
}

bool SignedLibraryCache::openDirectory() {
    const fs::path base(base_);
    std::error_code error;
    if (!fs::is_directory(base, error)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        if (entry.is_directory(error) && entry.path().filename().string().size() == kSubdirectoryLength) {
            directory_ = entry.path().string();
            break;
        }
    }
    if (directory_.empty()) {
        std::random_device random;
        std::string name;
        for (size_t i = 0; i < kSubdirectoryLength; ++i) name.push_back(kSubdirectoryAlphabet[random() & 0x1F]);
        if (!fs::create_directory(base / name, error)) return false;
        directory_ = (base / name).string();
    }
    sizeFile_ = pathOf("cacheSize.txt");
    return true;
}

int64_t SignedLibraryCache::limit() const {
    const LibraryCacheLimits limits = limits_ ? limits_() : LibraryCacheLimits{};
    if (limits.localFileReadDisabled) return 0;
    if (limits.assetCacheSizeMegabytes) return *limits.assetCacheSizeMegabytes * 1048576;
    if (limits.crossDomainCacheSizeKilobytes == -1) return kDefaultLimit;
    return limits.crossDomainCacheSizeKilobytes * 1024;
}

std::optional<std::string> SignedLibraryCache::find(const Digest& digest, std::string_view url) {
    if (limit() == 0 || directory_.empty()) return std::nullopt;
    const std::string name = upperHex(digest.data(), 20);
    const std::string library = pathOf(name + ".lmz");
    std::error_code error;
    if (!fs::is_regular_file(library, error)) return std::nullopt;
    // The file is named by the digest's first 20 bytes only: the record's full digest must be this one.
    const std::string recordPath = pathOf(name + ".heu");
    const std::optional<std::string> record = readPrefix(recordPath, kUsageRecordReadLimit);
    if (!record) return std::nullopt;
    const std::vector<std::string> fields = recordFields(*record);
    if (fields.size() < 4 || fields[3] != upperHex(digest.data(), digest.size())) return std::nullopt;
    touchUsageRecord(recordPath, fields, digest, sha256Text(url));
    return library;
}

bool SignedLibraryCache::addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) {
    const int64_t cap = limit();
    if (cap == 0 || base_.empty()) return false;
    // A library larger than the whole cache would only be purged again.
    if (blocksOf(static_cast<int64_t>(bytes.size())) > cap) return false;
    // Bytes that are not the library the digest names never go in: a later load by that digest would
    // read them as that library.
    uint8_t actual[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), actual);
    if (!std::equal(digest.begin(), digest.end(), actual)) return false;
    // The first library stored makes the cache's folder.
    std::error_code error;
    if (directory_.empty() && !(fs::create_directories(base_, error) || fs::is_directory(base_, error))) return false;
    if (directory_.empty() && !openDirectory()) return false;
    const std::string name = upperHex(digest.data(), 20);
    const std::string library = pathOf(name + ".lmz");
    const std::string record = pathOf(name + ".heu");
    // A library stored again (two loads that missed it at once) replaces its files, and a write that
    // fails leaves what was there: the recorded size takes the change of the files' blocks.
    const auto heldBlocks = [&] { return storedBlocks(library).value_or(0) + storedBlocks(record).value_or(0); };
    const int64_t before = heldBlocks();
    bool stored = writeFileBytes(library, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (stored) stored = writeUsageRecord(record, 0, 1, digest, true, sha256Text(url), {});
    // A library without a usage record is never found nor purged: it goes.
    if (!stored && !storedBlocks(record)) fs::remove(library, error);
    addToRecordedSize(heldBlocks() - before);
    if (!stored) return false;
    // Each store may pass the limit: the earliest libraries make room.
    enforceLimit();
    return true;
}

void SignedLibraryCache::touchUsageRecord(const std::string& path, const std::vector<std::string>& fields,
                                          const Digest& digest, const std::string& urlHash) {
    const std::string oldUrlHash = fields.size() > 4 ? fields[4] : std::string();
    writeUsageRecord(path, fieldNumber(fields, 0), fieldNumber(fields, 2) + 1, digest, false, urlHash, oldUrlHash);
}

bool SignedLibraryCache::writeUsageRecord(const std::string& path, int64_t flag, int64_t count, const Digest& digest,
                                          bool isNew, const std::string& urlHash, const std::string& oldUrlHash) {
    // A library requested from a second URL is flagged: purges of unflagged records keep it.
    if (flag == 0 && !isNew) {
        flag = oldUrlHash.size() == kHashTextLength && urlHash.size() == kHashTextLength && oldUrlHash != urlHash ? 1 : 0;
    }
    std::string record;
    const auto field = [&record](const std::string& text) {
        record += text;
        record.push_back('\0');
    };
    field(std::to_string(flag));
    field(std::to_string(static_cast<int64_t>(platform::wallClockMillis())));
    field(std::to_string(count));
    field(upperHex(digest.data(), digest.size()));
    if (urlHash.size() == kHashTextLength) field(urlHash);
    return writeFileBytes(path, record);
}

int64_t SignedLibraryCache::addToRecordedSize(int64_t bytes) {
    if (directory_.empty()) return 0;
    const std::optional<std::string> recorded = readPrefix(sizeFile_, kSizeFileReadLimit);
    const int64_t total = (recorded ? std::strtoll(recorded->c_str(), nullptr, 10) : 0) + bytes;
    std::string text = std::to_string(total);
    text.push_back('\0');
    static_cast<void>(writeFileBytes(sizeFile_, text));
    return total;
}

int64_t SignedLibraryCache::currentSize() {
    if (directory_.empty()) return 0;
    if (const std::optional<std::string> recorded = readPrefix(sizeFile_, kSizeFileReadLimit))
        return std::strtoll(recorded->c_str(), nullptr, 10);
    int64_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        if (entry.is_regular_file(error)) total += blocksOf(static_cast<int64_t>(entry.file_size(error)));
    }
    return addToRecordedSize(total);
}

std::vector<SignedLibraryCache::UsageEntry> SignedLibraryCache::listUsageRecords(bool includeFlagged) const {
    std::vector<UsageEntry> entries(1);
    if (directory_.empty()) return entries;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != kCachedNameLength || entry.path().extension() != ".heu") continue;
        const std::optional<std::string> record = readPrefix(entry.path().string(), kUsageRecordReadLimit);
        if (!record) continue;
        const std::vector<std::string> fields = recordFields(*record);
        if (fieldNumber(fields, 0) != 0 && !includeFlagged) continue;
        entries.push_back({fields.size() > 1 ? std::strtod(fields[1].c_str(), nullptr) : 0, fieldNumber(fields, 2),
                           name.substr(0, kCachedNameLength - 4)});
    }
    return entries;
}

std::optional<int64_t> SignedLibraryCache::deleteFile(const std::string& path) {
    const std::optional<int64_t> blocks = storedBlocks(path);
    std::error_code error;
    if (!blocks || !fs::remove(path, error) || error) return std::nullopt;
    return blocks;
}

int64_t SignedLibraryCache::purge(bool includeFlagged, int64_t size, int64_t limit) {
    std::vector<UsageEntry> entries = listUsageRecords(includeFlagged);
    if (entries.size() > 1) {
        int64_t toFree = size - static_cast<int64_t>(static_cast<float>(limit) * static_cast<float>(kPurgeTarget));
        // Entry 0 is the empty placeholder: a damaged record with no time or one before 0 sorts after it.
        std::sort(entries.begin() + 1, entries.end(), [](const UsageEntry& a, const UsageEntry& b) { return a.time < b.time; });
        for (size_t i = 1; i < entries.size() && toFree > 0; ++i) {
            if (const std::optional<int64_t> freed = deleteFile(pathOf(entries[i].name + ".lmz"))) toFree -= *freed;
            if (deleteFile(pathOf(entries[i].name + ".heu"))) toFree -= kBlockSize;
        }
    }
    std::error_code error;
    fs::remove(sizeFile_, error);
    return currentSize();
}

int64_t SignedLibraryCache::removeStrayFiles() {
    std::error_code error;
    std::vector<fs::path> strays;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        // Another process's write in progress is not a stray: it is renamed into place when done.
        const std::string name = entry.path().filename().string();
        if (name.size() != kCachedNameLength && !isLivePart(name)) strays.push_back(entry.path());
    }
    for (const fs::path& stray : strays) fs::remove(stray, error);
    fs::remove(sizeFile_, error);
    return currentSize();
}

void SignedLibraryCache::enforceLimit() {
    const int64_t cacheLimit = limit();
    if (directory_.empty()) return;
    int64_t size = currentSize();
    if (size > cacheLimit) size = purge(false, size, cacheLimit);
    if (size > cacheLimit) size = removeStrayFiles();
    if (size > cacheLimit) static_cast<void>(purge(true, size, cacheLimit));
}

}  // namespace lumio
