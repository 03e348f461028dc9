#pragma once

#include <cstdint>

namespace vexcore {

class DataInput;
class DataOutput;
class String;
class Toplevel;

// Text in a character set named by script code ("utf-8", "iso-8859-1", "shift_jis", ...), for
// readMultiByte and writeMultiByte. A toplevel with rules of its own (MultiByteCharsets) finds the code
// page of the name and converts; the others follow the VM's rules below.
class MultiByteText {
public:
    // length bytes of input (EOFError 2030 when fewer are available; nothing is consumed then).
    [[nodiscard]] static String* read(Toplevel& toplevel, DataInput& input, uint32_t length, const String* charSet);
    static void write(Toplevel& toplevel, DataOutput& output, const String* text, const String* charSet);

    // The VM's rules: names are looked up as the platform's encoding aliases; UTF-8 and names the
    // platform does not know are code page 0, read leniently as UTF-8 (up to the first zero byte, as
    // readUTFBytes does) and written as UTF-8; other sets are converted through the platform's code
    // pages.
    [[nodiscard]] static int32_t platformCodePage(const String* charSet);
    [[nodiscard]] static String* decodePlatform(int32_t codePage, uint32_t length, DataInput& input);
    static void encodePlatform(int32_t codePage, const String* text, DataOutput& output);
};

}  // namespace vexcore
