#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumio {

class TelemetryRecord;
class TelemetryTraits;

// The AMF3 writer of one telemetry session: records as objects, and the values of their members. It
// keeps the session's reference tables (strings and classes are written once, then referred to by
// index) and buffers what it writes until flush hands it to the output sink, or until a record does
// not fit in the buffer's capacity.
class TelemetryWriter {
public:
    using Sink = std::function<void(const uint8_t* bytes, size_t length)>;

    explicit TelemetryWriter(Sink sink) : sink_(std::move(sink)) {}

    // The object marker, the record's class (inline the first time, by reference afterwards) and its
    // members. Every object takes the next object index; a transient record is never referred to.
    void writeObject(const TelemetryRecord& record);
    // Null (a null text) or a string; the empty string is never remembered.
    void writeString(const char* text);
    void writeString(std::string_view text);
    // An integer below 2^28 as an AMF3 integer, a larger one as a double.
    void writeUInt64(uint64_t value);
    // An int32 in the AMF3 integer range (-2^28 .. 2^28 - 1) as an integer, others as a double.
    void writeInt64(int64_t value);
    void writeDouble(double value);
    void writeBool(bool value);
    void writeNull();
    void writeBytes(const uint8_t* bytes, size_t length);
    void writeIntVector(const int32_t* values, size_t count);
    void writeUIntVector(const uint32_t* values, size_t count);
    // A double vector whose 8-byte entries carry the times as big-endian unsigned integers, not as
    // doubles: the client reads session microseconds from them bit for bit.
    void writeTimeVector(const uint64_t* times, size_t count);

    // Hands the buffered bytes to the sink.
    void flush();
    [[nodiscard]] size_t bufferedBytes() const { return buffer_.size(); }
    static constexpr size_t kDefaultCapacity = 1024;
    static constexpr size_t kMinimumCapacity = 256;
    static constexpr size_t kMaximumCapacity = 1048576;
    [[nodiscard]] size_t capacity() const { return capacity_; }
    // A smaller capacity that the buffered bytes fill sends them first.
    void setCapacity(size_t capacity);

private:
    void writeU29(uint32_t value);
    // A vector's marker, its length and the not-fixed flag; the vector takes an object index.
    void writeVectorHeader(uint8_t marker, size_t count);
    // The low `bytes` bytes of bits, most significant first.
    void writeBigEndian(uint64_t bits, int bytes);
    // After a whole record (started at recordStart) was added: the buffer's bytes beyond the capacity
    // go to the sink.
    void keepWithinCapacity(size_t recordStart);
    // A string without its marker: a reference, the empty string, or the length and the bytes.
    void writeStringBody(std::string_view text);

    // Hashes stored strings and looked-up views alike, so that a lookup copies nothing.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    Sink sink_;
    std::vector<uint8_t> buffer_;
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> strings_;
    std::unordered_map<const TelemetryTraits*, uint32_t> traits_;
    uint32_t objectCount_ = 0;
    size_t capacity_ = kDefaultCapacity;
    // Nesting of the object being written: the capacity is kept per whole record.
    int32_t depth_ = 0;
};

}  // namespace lumio
