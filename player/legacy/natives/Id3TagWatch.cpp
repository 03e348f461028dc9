#include "player/legacy/natives/Id3TagWatch.h"

#include <algorithm>
#include <cstring>

#include "base/records/Id3Reader.h"

namespace lumio {

bool Id3TagWatch::collect(const uint8_t* bytes, int32_t length, Phase phase) {
    if (bytes == nullptr || length < 0) return true;
    // The ID3v2 tag at the data's start, kept from the chunks until it is whole.
    if ((phase == Phase::kStreamChunk || phase == Phase::kWholeSound) && !v2Done) {
        if (!v2.has_value() && length >= 10) {
            Id3Reader reader;
            if (reader.parseHeader(bytes, length) >= 0 && reader.version() >= 3) {
                // The buffer grows with the bytes that arrive, not to the size the header announces.
                v2Total = reader.size();
                v2.emplace();
            }
        }
        if (v2.has_value() && static_cast<int32_t>(v2->size()) < v2Total) {
            const int32_t take = std::min(v2Total - static_cast<int32_t>(v2->size()), length);
            v2->insert(v2->end(), bytes, bytes + take);
            if (static_cast<int32_t>(v2->size()) < v2Total) return false;
        }
    }
    // The ID3v1 block in the last 128 bytes.
    if ((phase == Phase::kWholeSound || phase == Phase::kStreamTail) && hasId3v1Block(bytes, length)) {
        v1.emplace();
        std::memcpy(v1->data(), bytes + length - 128, 128);
    }
    return true;
}

bool Id3TagWatch::shouldAnnounce(std::span<const uint8_t> character, bool hadV1) {
    if (character.size() < 128) return false;
    const auto characterLength = static_cast<int32_t>(std::min<size_t>(character.size(), INT32_MAX));
    const bool newV1 = (!hadV1 && v1.has_value()) || hasId3v1Block(character.data(), characterLength);
    const bool wasDone = v2Done;
    // The character's own tag first, then the collected one once it is whole.
    Id3Reader reader;
    int32_t lastSize = reader.parseHeader(character.data(), characterLength);
    if (v2.has_value() && static_cast<int32_t>(v2->size()) >= v2Total) {
        lastSize = reader.parseHeader(v2->data(), static_cast<int32_t>(v2->size()));
        if (lastSize >= 1) v2Done = true;
    }
    return newV1 || (!wasDone && lastSize >= 1 && reader.version() >= 3);
}

}  // namespace lumio
