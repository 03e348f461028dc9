#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumio {

// The tag bytes a legacy sound keeps while its MP3 data streams in or loads, and the decision to
// announce the tag to script. The sound object's native record owns one; the caller finds the sound
// character and does the announcing ("onID3", or an "id3" event on a script-API target).
struct Id3TagWatch {
    // How the data reached the watch.
    enum class Phase : int32_t {
        kRecheck = 0,      // no data: only the announcement check runs again
        kStreamChunk = 2,  // a chunk of a sound being streamed in
        kWholeSound = 3,   // the complete data of a sound loaded in one piece
        kStreamTail = 4,   // the last 128 bytes of a stream received so far
    };

    // The last 128 bytes of the data when they are an ID3v1 block.
    std::optional<std::array<uint8_t, 128>> v1;
    // The ID3v2 tag from the start of the data, collected until it is whole (total bytes).
    std::optional<std::vector<uint8_t>> v2;
    int32_t v2Total = 0;
    // The collected tag parsed whole: it is no longer collected or announced.
    bool v2Done = false;

    // Keeps what the bytes hold of the tags (bytes may be null for kRecheck). Answers false when an
    // ID3v2 tag is still being collected and the announcement check must wait for more data.
    bool collect(const uint8_t* bytes, int32_t length, Phase phase);
    // The announcement check against the sound character's MP3 data (empty when the sound has no
    // MP3 character of at least 128 bytes, which never announces). hadV1 is whether an ID3v1 block
    // was kept before this round's collect. Marks the collected tag done once it parses; answers
    // whether to announce.
    [[nodiscard]] bool shouldAnnounce(std::span<const uint8_t> character, bool hadV1);
};

}  // namespace lumio
