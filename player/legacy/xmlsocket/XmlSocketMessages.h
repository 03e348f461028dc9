#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// Splits the byte stream of an XML socket into its zero-terminated messages. Bytes after the last zero
// wait for the next call. A message that grows past the limit is dropped, with the rest of its bytes up
// to its zero, so that a peer that never sends a zero cannot fill the memory.
class XmlSocketMessageSplitter {
public:
    static constexpr std::size_t kDefaultMessageLimit = std::size_t{16} << 20;

    explicit XmlSocketMessageSplitter(std::size_t messageLimit = kDefaultMessageLimit) : limit_(messageLimit) {}

    // The messages the bytes complete, in order, without their zero bytes.
    [[nodiscard]] std::vector<std::string> receive(const uint8_t* bytes, std::size_t count);
    // The bytes of the message in progress.
    [[nodiscard]] std::size_t pendingBytes() const { return buffer_.size(); }
    // How many messages were dropped for their size.
    [[nodiscard]] std::size_t droppedMessages() const { return dropped_; }

private:
    std::string buffer_;
    std::size_t limit_;
    std::size_t dropped_ = 0;
    // The message in progress went past the limit: its bytes are skipped up to its zero.
    bool skipping_ = false;
};

// The UTF-8 text of a message of content from version 6 on: one that begins FE FF is big-endian
// UTF-16, FF FE little-endian UTF-16 (the mark skipped, an odd last byte ignored); any other is text
// of the system code page when useCodePage is set, else UTF-8 as it is.
[[nodiscard]] std::string xmlSocketMessageText(std::string_view message, bool useCodePage);

}  // namespace lumio
