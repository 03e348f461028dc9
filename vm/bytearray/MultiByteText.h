#pragma once

#include <cstdint>

namespace vexcore {

class DataInput;
class DataOutput;
class String;

// Text in a character set named by script code ("utf-8", "iso-8859-1", "shift_jis", ...), for
// readMultiByte and writeMultiByte. UTF-8 and names the system does not know are read and written as
// UTF-8 (reading leniently, up to the first zero byte, as readUTFBytes does); other sets are converted
// through the platform's code pages.
class MultiByteText {
public:
    // length bytes of input (EOFError 2030 when fewer are available; nothing is consumed then).
    [[nodiscard]] static String* read(DataInput& input, uint32_t length, const String* charSet);
    static void write(DataOutput& output, const String* text, const String* charSet);
};

}  // namespace vexcore
