#pragma once

#include <cstdint>

#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/DataOutput.h"
#include "vm/bytearray/ToplevelStreamHost.h"

namespace vexcore {

class Toplevel;

// A stream a FileStream reads and writes through: the synchronous one over an open file, or the
// asynchronous one over a worker thread. Both supply the byte primitives of the shared typed reads and
// writes and the stream operations below; the open checks raise IOError 2029 alike.
class FileIOStream : public DataInput, public DataOutput {
public:
    explicit FileIOStream(Toplevel& toplevel) : host_(toplevel) {}
    ~FileIOStream() override = default;

    [[nodiscard]] StreamHost& toplevel() const override { return host_; }

    // The open flags (kFileRead, kFileWrite, ...) while the stream is open, else 0.
    [[nodiscard]] virtual uint32_t openFlags() const = 0;
    [[nodiscard]] virtual uint64_t position() = 0;
    // IllegalOperationError 2037 in append mode.
    virtual void setPosition(uint64_t position) = 0;
    // Cuts the file at the position.
    virtual void truncate() = 0;
    // Ends the stream; later data operations raise 2029. Nothing when it is not open.
    virtual void closeStream() = 0;
    // The most bytes the stream reads ahead (only the asynchronous stream reads ahead).
    virtual void setReadAhead(uint64_t /*readAhead*/) {}
    // Listeners of the FileStream were added or removed.
    virtual void listenersChanged() {}

    // IOError 2029 unless the stream is open (with read or write access for the two checks).
    void requireOpen();
    void requireReadable();
    void requireWritable();

protected:
    [[noreturn]] void throwNotOpen();
    // The refusal of a position change in append mode.
    [[noreturn]] void throwAppendPosition();

    mutable ToplevelStreamHost host_;
};

}  // namespace vexcore
