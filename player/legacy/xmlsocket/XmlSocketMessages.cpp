/*
 * Cuts received bytes into messages at each zero byte and turns a finished message into UTF-8. A
 * partial message and the skipping state stay in the splitter between calls, so a message may
 * arrive in several pieces.
 */
#include "player/legacy/xmlsocket/XmlSocketMessages.h"

#include <cstring>

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "base/text/TextEncoding.h"

namespace lumio {

std::vector<std::string> XmlSocketMessageSplitter::receive(const uint8_t* bytes, std::size_t count) {
    std::vector<std::string> messages;
    const uint8_t* end = bytes + count;
    while (bytes < end) {
        const auto* zero = static_cast<const uint8_t*>(std::memchr(bytes, 0, static_cast<std::size_t>(end - bytes)));
        const uint8_t* stop = zero != nullptr ? zero : end;
        const auto run = static_cast<std::size_t>(stop - bytes);
        // Tested before the append, so the buffer never exceeds the limit. With a limit of 4, "ab"
        // followed by "cde" makes 5 and drops the message, while exactly 4 bytes pass.
        if (!skipping_ && buffer_.size() + run > limit_) {
            skipping_ = true;
            ++dropped_;
            // The swap releases the memory, which clear() may keep.
            std::string().swap(buffer_);
        }
        if (!skipping_) buffer_.append(reinterpret_cast<const char*>(bytes), run);
        if (zero == nullptr) break;
        if (!skipping_) messages.push_back(std::move(buffer_));
        buffer_.clear();
        skipping_ = false;
        bytes = zero + 1;
    }
    return messages;
}

namespace {

}  // namespace

std::string xmlSocketMessageText(std::string_view message, bool useCodePage) {
    const auto first = message.size() >= 2 ? static_cast<uint8_t>(message[0]) : 0;
    const auto second = message.size() >= 2 ? static_cast<uint8_t>(message[1]) : 0;
    const bool bigEndian = first == 0xFE && second == 0xFF;
    const bool littleEndian = first == 0xFF && second == 0xFE;
    if (bigEndian || littleEndian) {
        // The units after the mark, zero-terminated as the conversion reads them. A message holds no
        // zero byte, so no unit is zero.
        const std::size_t units = (message.size() - 2) / 2;
        std::u16string text(units, u'\0');
        // The copy allows for message bytes that are not aligned for char16_t. Of 7 bytes, (7 - 2)
        // / 2 = 2 units are taken.
        std::memcpy(text.data(), message.data() + 2, units * 2);
        return takeSystemText(convertToUTF8(text.c_str(), bigEndian ? kTextUtf16Swapped : kTextUtf16Native, 0));
    }
    // The string copy supplies the terminating zero that a string_view does not promise.
    if (useCodePage) return takeSystemText(convertToUTF8(std::string(message).c_str(), kTextSystemCodePage, 1));
    return std::string(message);
}

}  // namespace lumio
