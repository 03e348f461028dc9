#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "api/filesystem/FileIOStream.h"
#include "services/filesystem/PlatformFile.h"

namespace lumio {
class NetworkASync;
}  // namespace lumio

namespace vexcore {

class Toplevel;

// The synchronous stream of a FileStream: the typed reads and writes of the shared byte-stream rules
// over one open file, through a 4096-byte buffer whose window ends at a 4096-byte boundary of the
// file (requests above 4096 bytes go straight to the file). It exists as long as its FileStream and
// keeps the byte order and object encoding across opens (an asynchronous open copies them from here);
// without an open file, or once closed, every
// data operation raises IOError 2029. File failures raise IOError with the file's error id; a read
// past the end raises EOFError 2030 and moves nothing. A write run left in the buffer reaches the file
// when the player next delivers its messages (one message per run): a failure then keeps the run,
// for the next flush or the close to raise.
class SyncFileIOStream final : public FileIOStream {
public:
    static constexpr uint32_t kBufferSize = 4096;

    explicit SyncFileIOStream(Toplevel& toplevel) : FileIOStream(toplevel) {}
    ~SyncFileIOStream() override;

    // Takes an open file with its open flags; append flags start at the end.
    void attach(std::unique_ptr<lumio::PlatformFile> file, uint32_t flags);
    // Writes a pending run (IOError on failure), then closes the file; nothing when none is open.
    void closeStream() override;

    [[nodiscard]] uint32_t openFlags() const override { return file_ ? flags_ : 0; }
    [[nodiscard]] uint32_t available() const override;
    void read(void* buffer, uint32_t count) override;
    void write(const void* buffer, uint32_t count) override;

    // The deferred flush of a write run, on the player's thread; never raises.
    void deliverDeferredFlush();
    // The receiver of the deferred flushes is closed: later runs make a new one.
    void flushReceiverClosed();

    [[nodiscard]] uint64_t position() override { return position_; }
    void setPosition(uint64_t position) override;
    void truncate() override;

private:
    [[nodiscard]] bool appending() const;
    [[noreturn]] void throwFileError();
    // Writes the buffered run where it began; IOError on failure (the position steps back).
    void flush();
    // Writes the buffered run where it began and clears it; false, with the run kept, on failure.
    [[nodiscard]] bool writeRun();
    // Posts the deferred flush of a new run to the player, once per run.
    void postDeferredFlush();
    // Moves the file to the stream position; IOError on failure.
    void seekFileToPosition();
    void refreshSize() const;

    std::unique_ptr<lumio::PlatformFile> file_;
    uint32_t flags_ = 0;
    uint64_t position_ = 0;
    mutable int64_t size_ = 0;
    std::array<uint8_t, kBufferSize> buffer_{};
    uint32_t cursor_ = 0;
    uint32_t limit_ = 0;
    // The buffer holds a write run that starts at runStart_.
    bool dirty_ = false;
    bool flushPosted_ = false;
    // The receiver the deferred flushes are posted to, made with the first one; closed with the stream.
    lumio::NetworkASync* flushReceiver_ = nullptr;
    uint64_t runStart_ = 0;
};

}  // namespace vexcore
