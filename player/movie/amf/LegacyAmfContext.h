#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lumio {

// A legacy script object as the value serialiser sees it: counted by the legacy runtime, and maybe a
// Date with its time.
class LegacyAmfObject {
public:
    virtual ~LegacyAmfObject() = default;
    // The serialiser's reference table holds one legacy count while it lists the object.
    virtual void retainLegacyReference() = 0;
    virtual void releaseLegacyReference() = 0;
    // A Date's time in milliseconds since 1970; false for other objects and Dates without a time.
    [[nodiscard]] virtual bool dateTime(double& milliseconds) const = 0;
    virtual void setDateTime(double milliseconds) = 0;
};

// What the context needs of the player that owns the values.
class LegacyAmfHost {
public:
    virtual ~LegacyAmfHost() = default;
    // A new object of the legacy "Date" constructor (no arguments), or null when it made nothing.
    [[nodiscard]] virtual LegacyAmfObject* constructDate() = 0;
    // The local time-zone offset in minutes at a time.
    [[nodiscard]] virtual int32_t localOffsetMinutes(double milliseconds) const = 0;
};

// A legacy value slot: undefined, a number (a double or a 29-bit integer), a boolean, a string or an object.
struct LegacyAmfValue {
    struct Undefined {
        friend bool operator==(Undefined, Undefined) = default;
    };
    std::variant<Undefined, double, int32_t, bool, std::string, LegacyAmfObject*> value;
};

// The bytes being written or read: big-endian fields; a read past the end sets the error flag and
// yields zeros.
class SerialBuffer {
public:
    SerialBuffer() = default;
    SerialBuffer(const uint8_t* data, size_t length) : bytes_(data, data + length) {}

    void writeBytes(const void* data, size_t length);
    void writeU8(uint8_t v) { writeBytes(&v, 1); }
    void writeU16(uint16_t v);
    void writeU32(uint32_t v);
    void writeDouble(double v);
    [[nodiscard]] uint8_t readU8();
    [[nodiscard]] uint16_t readU16();
    [[nodiscard]] uint32_t readU32();
    [[nodiscard]] double readDouble();
    [[nodiscard]] std::string readText(size_t length);

    // Writes v over the four bytes written at offset; past the bytes written it sets the error flag.
    void patchU32(size_t offset, uint32_t v);

    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return bytes_.size(); }
    // The read position.
    [[nodiscard]] size_t position() const { return position_; }
    [[nodiscard]] bool failed() const { return error_; }
    // Input the reader cannot go on with: reads yield zeros from here on.
    void fail() { error_ = true; }

private:
    // The position of n readable bytes, else the error flag and false.
    [[nodiscard]] bool take(size_t n);

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    bool error_ = false;
};

// The context of the legacy AMF0 value serialiser: the buffer, the objects met so far (a reference is
// an index into them) and the scalar encodings. Each scalar operation writes the slot's value in a
// writing context and reads into the slot in a reading one.
class LegacyAmfContext {
public:
    static constexpr int32_t kStringWidth = 2;
    static constexpr int32_t kLongStringWidth = 12;

    // A writing context.
    LegacyAmfContext(LegacyAmfHost& host, int32_t option) : host_(host), option_(option), writing_(true) {}
    // A reading context over a copy of the bytes.
    LegacyAmfContext(const uint8_t* data, size_t length, LegacyAmfHost& host, int32_t option)
        : buffer_(data, length), host_(host), option_(option) {}
    ~LegacyAmfContext() { clearReferences(); }
    LegacyAmfContext(const LegacyAmfContext&) = delete;
    LegacyAmfContext& operator=(const LegacyAmfContext&) = delete;

    void clearReferences();
    void storeReference(int32_t index, LegacyAmfObject* object);
    void number(LegacyAmfValue& slot);
    void boolean(LegacyAmfValue& slot);
    void string(LegacyAmfValue& slot, int32_t width);
    // Writing: the index given; reading: the referenced object when the index is listed.
    void reference(LegacyAmfValue& slot, uint16_t index = 0);
    void date(LegacyAmfValue& slot);

    [[nodiscard]] SerialBuffer& buffer() { return buffer_; }
    [[nodiscard]] int32_t referenceCount() const { return static_cast<int32_t>(references_.size()); }
    [[nodiscard]] int32_t option() const { return option_; }

private:
    SerialBuffer buffer_;
    LegacyAmfHost& host_;
    std::vector<LegacyAmfObject*> references_;
    int32_t option_;
    bool writing_ = false;
};

}  // namespace lumio
