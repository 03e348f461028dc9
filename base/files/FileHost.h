#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// The engine's file operations over a file host: the host gives the primitive calls (the runtime
// configuration and logging services own the real one; PosixFileHost serves until they land, and tests
// give their own), and the whole-file operations here are written once over them.
class FileHost {
public:
    using Handle = void*;

    virtual ~FileHost() = default;

    // Null when the file cannot be opened.
    [[nodiscard]] virtual Handle openForReading(const char* path) = 0;
    [[nodiscard]] virtual Handle openForWriting(const char* path) = 0;
    // The file's size in bytes, -1 when unknown.
    [[nodiscard]] virtual int64_t size(Handle file) = 0;
    // Bytes read or written, -1 on failure.
    [[nodiscard]] virtual int64_t read(Handle file, void* buffer, uint64_t n) = 0;
    [[nodiscard]] virtual int64_t write(Handle file, const void* data, uint64_t n) = 0;
    virtual void close(Handle file) = 0;
    [[nodiscard]] virtual bool createDirectory(const char* path) = 0;

    // Writes n bytes to a new file at path; the write's result.
    bool writeFile(const char* path, const void* data, uint64_t n);
    // True when exactly n bytes were read into buffer.
    [[nodiscard]] bool readExact(const char* path, void* buffer, uint64_t n);
    // The whole file followed by two zero bytes (from systemAlloc, freed by the caller) and its size in
    // *n; null when it cannot be read whole or is larger than 2^32 - 1 bytes.
    [[nodiscard]] uint8_t* readWhole(const char* path, int64_t* n);
    // The file as UTF-8 text, decoded as the configuration files are: a UTF-8 byte-order mark is
    // dropped, UTF-16 in either byte order (by its mark) is converted, well-formed UTF-8 is kept and
    // anything else is read as the system code page. False when unreadable.
    [[nodiscard]] bool readText(const char* path, std::string* text);
    // Creates the folder before the last '/' of path; false when there is none.
    bool makeParentDirectory(const char* path);
};

// The host over the C library and POSIX calls.
class PosixFileHost final : public FileHost {
public:
    Handle openForReading(const char* path) override;
    Handle openForWriting(const char* path) override;
    int64_t size(Handle file) override;
    int64_t read(Handle file, void* buffer, uint64_t n) override;
    int64_t write(Handle file, const void* data, uint64_t n) override;
    void close(Handle file) override;
    bool createDirectory(const char* path) override;
};

}  // namespace lumio
