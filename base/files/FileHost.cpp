#include "base/files/FileHost.h"

#include "platform/gc/SystemAlloc.h"
#include "platform/os/ConfigFileReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace lumio {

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
    *text = platform::ConfigFileReader::decodeText(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)));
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
