// The edit-text definition reader, bounds-checked: a read past the end gives 0.
#include "text/classic/EditTextDefinition.h"

namespace lumio::classic {

namespace {

// A forward-only cursor over borrowed bytes that never moves past length_. Running out is not
// reported: numbers read as 0 and strings come back empty or cut short, so a truncated definition
// still parses to its end.
class DefinitionReader {
public:
    DefinitionReader(const uint8_t* data, std::size_t length) : data_(data), length_(length) {}
    uint32_t u8() { return at_ < length_ ? data_[at_++] : (at_ = length_, 0u); }
    uint32_t u16() {
        // The low byte is read in its own statement because the operands of | have no set order.
        // Bytes 34 12 give 0x1234.
        const uint32_t low = u8();
        return low | u8() << 8;
    }
    // Narrowing to 16 bits first restores the sign: 0xFFEC becomes -20.
    int32_t s16() { return static_cast<int16_t>(u16()); }
    std::string string() {
        std::string out;
        while (at_ < length_ && data_[at_] != 0) out.push_back(static_cast<char>(data_[at_++]));
        // Steps over the terminator so that the next field starts after it.
        if (at_ < length_) ++at_;
        return out;
    }

private:
    const uint8_t* data_;
    std::size_t length_;
    std::size_t at_ = 0;
};

constexpr uint32_t kDefinitionHasFont = 0x0001;
constexpr uint32_t kDefinitionHasMaxChars = 0x0002;
constexpr uint32_t kDefinitionHasColor = 0x0004;
constexpr uint32_t kDefinitionHasText = 0x0080;
constexpr uint32_t kDefinitionHasLayout = 0x2000;
constexpr uint32_t kDefinitionHasFontClass = 0x8000;

}  // namespace

EditTextDefinition parseEditTextDefinition(const uint8_t* data, std::size_t length, bool fontClassAllowed) {
    DefinitionReader reader(data, length);
    EditTextDefinition out;
    out.flags = reader.u16();
    if ((out.flags & kDefinitionHasFont) != 0) {
        out.fontId = static_cast<uint16_t>(reader.u16());
        // A font id wins when both font flags are set. A class name that is not allowed consumes
        // no bytes, and the height stays 0.
        out.height = static_cast<int32_t>(reader.u16());
    } else if ((out.flags & kDefinitionHasFontClass) != 0 && fontClassAllowed) {
        out.fontClass = reader.string();
        out.height = static_cast<int32_t>(reader.u16());
    }
    if ((out.flags & kDefinitionHasColor) != 0) {
        // The bytes arrive as red, green, blue, alpha; the declarators are evaluated left to
        // right, which keeps that order.
        const uint32_t r = reader.u8(), g = reader.u8(), b = reader.u8(), a = reader.u8();
        out.color = a << 24 | r << 16 | g << 8 | b;
    }
    if ((out.flags & kDefinitionHasMaxChars) != 0) out.maxChars = static_cast<int32_t>(reader.u16());
    if ((out.flags & kDefinitionHasLayout) != 0) {
        out.align = static_cast<int32_t>(reader.u8());
        out.leftMargin = static_cast<int32_t>(reader.u16());
        out.rightMargin = static_cast<int32_t>(reader.u16());
        out.indent = reader.s16();
        out.leading = reader.s16();
    }
    // No flag guards this string: even an empty one takes its terminator byte, which must be
    // consumed before the initial text.
    out.variable = reader.string();
    if ((out.flags & kDefinitionHasText) != 0) out.initialText = reader.string();
    return out;
}

}  // namespace lumio::classic
