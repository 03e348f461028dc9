#include "player/core/files/FileHost.h"

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Legacy8BitText.h"
#include "vm/core/UnicodeUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace lumio {

namespace {

// UTF-16 units from bytes, swapped when the text's byte order is not the machine's.
std::string utf16BytesToUtf8(const uint8_t* bytes, uint64_t n, bool littleEndian) {
    std::vector<char16_t> units(n / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        const uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        units[i] = littleEndian ? static_cast<char16_t>(first | second << 8) : static_cast<char16_t>(first << 8 | second);
    }
    const auto count = static_cast<int32_t>(units.size());
    std::string text(static_cast<size_t>(vexcore::utf16ToUtf8(units.data(), count, nullptr, 0)), '\0');
    static_cast<void>(vexcore::utf16ToUtf8(units.data(), count, text.data(), static_cast<int32_t>(text.size())));
    return text;
}

bool startsWith(const uint8_t* bytes, int64_t n, std::string_view mark) {
    return n >= static_cast<int64_t>(mark.size()) && std::memcmp(bytes, mark.data(), mark.size()) == 0;
}

}  // namespace

bool FileHost::writeFile(const char* path, const void* data, uint64_t n) {
    Handle file = openForWriting(path);
    if (file == nullptr) return false;
    const bool written = write(file, data, n) == static_cast<int64_t>(n);
    close(file);
    return written;
}

bool FileHost::readExact(const char* path, void* buffer, uint64_t n) {
    Handle file = openForReading(path);
    if (file == nullptr) return false;
    const bool read = this->read(file, buffer, n) == static_cast<int64_t>(n);
    close(file);
    return read;
}

uint8_t* FileHost::readWhole(const char* path, int64_t* n) {
    Handle file = openForReading(path);
    if (file == nullptr) return nullptr;
    uint8_t* bytes = nullptr;
    const int64_t length = size(file);
    if (length >= 0 && length <= UINT32_MAX) {
        bytes = static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(length) + 2));
        if (read(file, bytes, static_cast<uint64_t>(length)) == length) {
            // Two zero bytes end the text in any width.
            bytes[length] = 0;
            bytes[length + 1] = 0;
            *n = length;
        } else {
            pelgc::systemFree(bytes);
            bytes = nullptr;
        }
    }
    close(file);
    return bytes;
}

bool FileHost::readText(const char* path, std::string* text) {
    int64_t n = 0;
    uint8_t* bytes = readWhole(path, &n);
    if (bytes == nullptr) return false;
    if (startsWith(bytes, n, "\xEF\xBB\xBF")) {
        text->assign(reinterpret_cast<const char*>(bytes) + 3, static_cast<size_t>(n - 3));
    } else if (startsWith(bytes, n, "\xFF\xFE")) {
        *text = utf16BytesToUtf8(bytes + 2, static_cast<uint64_t>(n - 2), true);
    } else if (startsWith(bytes, n, "\xFE\xFF")) {
        *text = utf16BytesToUtf8(bytes + 2, static_cast<uint64_t>(n - 2), false);
    } else {
        *text = platform::legacy8BitToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)),
                                           platform::LegacyEncodingKind::kSystemCodePage, false);
    }
    pelgc::systemFree(bytes);
    return true;
}

bool FileHost::makeParentDirectory(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return false;
    return createDirectory(std::string(path, slash).c_str());
}

FileHost::Handle PosixFileHost::openForReading(const char* path) { return std::fopen(path, "rb"); }

FileHost::Handle PosixFileHost::openForWriting(const char* path) { return std::fopen(path, "wb"); }

int64_t PosixFileHost::size(Handle file) {
    struct stat status {};
    if (fstat(fileno(static_cast<FILE*>(file)), &status) != 0) return -1;
    return status.st_size;
}

int64_t PosixFileHost::read(Handle file, void* buffer, uint64_t n) {
    const size_t read = std::fread(buffer, 1, n, static_cast<FILE*>(file));
    return std::ferror(static_cast<FILE*>(file)) ? -1 : static_cast<int64_t>(read);
}

int64_t PosixFileHost::write(Handle file, const void* data, uint64_t n) {
    const size_t written = std::fwrite(data, 1, n, static_cast<FILE*>(file));
    return std::ferror(static_cast<FILE*>(file)) ? -1 : static_cast<int64_t>(written);
}

void PosixFileHost::close(Handle file) { std::fclose(static_cast<FILE*>(file)); }

bool PosixFileHost::createDirectory(const char* path) { return mkdir(path, 0755) == 0; }

}  // namespace lumio
