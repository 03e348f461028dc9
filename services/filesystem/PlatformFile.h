#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumio {

// The bytes free to unprivileged writers on the volume holding a path (statvfs); none when unknown.
[[nodiscard]] std::optional<double> volumeFreeBytes(const std::string& path);

// An open file of the file services over a POSIX descriptor. It keeps its own logical position and a
// cached end of file, and moves the descriptor only when the two places differ (so sequential reads and
// writes issue no seeks). Failures are false results with lastError set to a file error id; a success
// clears it.
class PlatformFile {
public:
    // Guarded writes need more than this many bytes free on the file's volume.
    static constexpr double kGuardFreeBytes = 104857600;
    // The free bytes of the volume holding a path, or none when unknown (statvfs by default; tests inject
    // a figure).
    using FreeSpaceProbe = std::function<std::optional<double>(const std::string& path)>;

    // Takes the descriptor (closed by the destructor); null for a descriptor below 0.
    [[nodiscard]] static std::unique_ptr<PlatformFile> create(int descriptor, std::string path,
                                                              FreeSpaceProbe freeSpace = {});
    ~PlatformFile();
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    [[nodiscard]] int64_t position() const { return position_; }
    // The end of file as this object last saw it (another writer's growth is not seen).
    [[nodiscard]] int64_t size() const { return size_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int32_t lastError() const { return lastError_; }
    // Removes the file when this object is destroyed.
    void setDeleteOnClose(bool remove) { deleteOnClose_ = remove; }

    // whence 1 counts from 0, 2 from the end, anything else from the position. A target below 0 or past
    // the 64-bit range fails with 2038 and resets the position to 0.
    bool seek(int64_t offset, int32_t whence, int64_t& newPosition);
    // Reads up to count bytes at the position; at or past the end it reads none and succeeds.
    bool read(void* buffer, std::size_t count, std::size_t& bytesRead);
    // Writes at the position, first extending the file with zero bytes when the position lies past the
    // end. A failed write (a full volume, for example) answers false with 2038.
    bool write(const void* buffer, std::size_t count);
    // Writes at the end.
    bool append(const void* buffer, std::size_t count);
    // write and append only while the volume has more than kGuardFreeBytes free; otherwise nothing is
    // written and lastError is 3004.
    bool guardedWrite(const void* buffer, std::size_t count);
    bool guardedAppend(const void* buffer, std::size_t count);
    // Cuts the file at the position.
    bool truncate();
    // Flushes the file to its device.
    bool synchronize();

private:
    PlatformFile(int descriptor, std::string path, FreeSpaceProbe freeSpace);
    bool hasGuardSpace();
    // Moves the descriptor to the position when needed; false with 2038 when it cannot.
    bool placeDescriptor(bool errorWasPending);
    bool failWith(int32_t error);

    int descriptor_;
    std::string path_;
    FreeSpaceProbe freeSpace_;
    bool deleteOnClose_ = false;
    int64_t position_ = 0;
    int64_t descriptorPosition_ = 0;
    int64_t size_ = 0;
    int32_t lastError_ = 0;
};

}  // namespace lumio
