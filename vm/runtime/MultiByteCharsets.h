#pragma once

#include <cstdint>

namespace vexcore {

class DataInput;
class DataOutput;
class String;

// A toplevel's own rules for text in charsets named by script code (readMultiByte and
// writeMultiByte): the code page of a name, and the conversions of length bytes from an input and of
// a text to an output. A toplevel without them uses the VM's rules (MultiByteText).
class MultiByteCharsets {
public:
    [[nodiscard]] virtual int32_t codePageForCharset(const String* charSet) = 0;
    [[nodiscard]] virtual String* decodeMultiByte(int32_t codePage, uint32_t length, DataInput& input) = 0;
    virtual void encodeMultiByte(int32_t codePage, const String* value, DataOutput& output) = 0;

protected:
    ~MultiByteCharsets() = default;
};

}  // namespace vexcore
