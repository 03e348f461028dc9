#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vexcore {

class String;
class VmCore;

// The text a serialisation writes, kept in 8-bit units while every unit fits in them (as most
// serialised XML does) and in 16-bit units from the first one that does not; either way the
// string it makes is the one its units make as UTF-16 text. The 8-bit text grows by doubling in a
// buffer of its own, written inline by the appends that stay 8-bit.
class SerializedText {
public:
    // Inline where the text is a constant, so that its copy is a few moves.
    [[gnu::always_inline]] void appendAscii(std::string_view text) {
        if (isWide_) {
            wide_.append(text.begin(), text.end());
            return;
        }
        if (!text.empty()) std::memcpy(narrowRoom(text.size()), text.data(), text.size());
    }
    void appendRepeated(char16_t unit, std::size_t count);
    // known7Bit: every unit is below 128, which the caller knows from the string it copies.
    void appendLatin1(const uint8_t* units, std::size_t count, bool known7Bit) {
        // An empty string may have no units at all, and memcpy takes no null pointer even for nothing.
        if (count == 0) return;
        if (!known7Bit) all7Bit_ = false;
        if (isWide_) {
            wide_.append(units, units + count);
            return;
        }
        std::memcpy(narrowRoom(count), units, count);
    }
    void appendUtf16(const char16_t* units, std::size_t count);
    [[nodiscard]] String* finish(VmCore& core) const;

private:
    // Where count more 8-bit units go, counted as written.
    char* narrowRoom(std::size_t count) {
        if (narrowCapacity_ - narrowLength_ < count) growNarrow(count);
        char* at = narrow_.get() + narrowLength_;
        narrowLength_ += count;
        return at;
    }
    // Room for count more 8-bit units: at least double the capacity.
    void growNarrow(std::size_t count);
    // From here on the text is held in wide_.
    void widen();

    std::unique_ptr<char[]> narrow_;
    std::size_t narrowLength_ = 0;
    std::size_t narrowCapacity_ = 0;
    std::u16string wide_;
    bool isWide_ = false;
    // Every 8-bit unit so far is below 128.
    bool all7Bit_ = true;
};

}  // namespace vexcore
