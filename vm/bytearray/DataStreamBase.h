#pragma once

#include <cstdint>

namespace vexcore {

class StreamHost;

// The state every byte stream shares, kept once in a class that is both an input and an output
// (the base is virtual): the object encoding used by object serialisation and the byte order of
// multi-byte values.
class DataStreamBase {
public:
    // endian values: 1 is little-endian, every other value big-endian.
    static constexpr int32_t kBigEndian = 0;
    static constexpr int32_t kLittleEndian = 1;
    // objectEncoding values.
    static constexpr uint32_t kAmf0 = 0;
    static constexpr uint32_t kAmf3 = 3;

    virtual ~DataStreamBase() = default;
    DataStreamBase(const DataStreamBase&) = delete;
    DataStreamBase& operator=(const DataStreamBase&) = delete;

    // The toplevel that raises the stream's errors and makes its strings.
    [[nodiscard]] virtual StreamHost& toplevel() const = 0;

    [[nodiscard]] uint32_t objectEncoding() const { return objectEncoding_; }
    void setObjectEncoding(uint32_t encoding) { objectEncoding_ = encoding; }
    [[nodiscard]] int32_t endian() const { return endian_; }
    void setEndian(int32_t endian) { endian_ = endian; }
    [[nodiscard]] bool isLittleEndian() const { return endian_ == kLittleEndian; }

protected:
    DataStreamBase() = default;

private:
    uint32_t objectEncoding_ = kAmf3;
    int32_t endian_ = kBigEndian;
};

}  // namespace vexcore
