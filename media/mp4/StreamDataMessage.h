#pragma once

#include <cstdint>
#include <vector>

namespace lumio::media {

// A script data message of a stream: its type (18 AMF0, 15 AMF3), its stream time and its payload
// (the handler name, then one object of properties).
struct StreamDataMessage {
    static constexpr int32_t kAmf0Type = 18;
    static constexpr int32_t kAmf3Type = 15;

    int32_t type = kAmf0Type;
    int32_t timeMs = 0;
    std::vector<uint8_t> payload;
};

}  // namespace lumio::media
