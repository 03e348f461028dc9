#pragma once

#include <cstdint>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "player/movie/LmvReader.h"

namespace lumio {

struct CharacterRecord;

// The state bits of a button record's flags byte, and the two optional parts it announces.
inline constexpr uint8_t kButtonStateUp = 0x01;
inline constexpr uint8_t kButtonStateOver = 0x02;
inline constexpr uint8_t kButtonStateDown = 0x04;
inline constexpr uint8_t kButtonStateHitTest = 0x08;
inline constexpr uint8_t kButtonRecordHasFilters = 0x10;
inline constexpr uint8_t kButtonRecordHasBlendMode = 0x20;

// One record of a button character: what to show in which states.
struct ButtonRecord {
    uint8_t flags = 0;
    uint16_t characterId = 0;
    uint16_t depth = 0;
    MATRIX matrix;
    ColorTransform colorTransform;
    uint8_t blendMode = 1;
};

// Reads the records of a DefineButton or DefineButton2 character, bounded by the end of its tag.
// DefineButton2 starts with a 16-bit action offset, which is skipped; its records carry a colour
// transform with alpha. DefineButton records take the colour transforms of the button's
// DefineButtonCxform data in turn, or the identity. From LMV 8 on a record may carry a filter list
// (skipped) and a blend mode byte. A zero flags byte ends the list; so does a read past the tag,
// which marks the reader failed.
class ButtonRecordReader {
public:
    ButtonRecordReader(const CharacterRecord& button, int32_t movieVersion);

    // The next record; false at the end of the list or on damaged data.
    [[nodiscard]] bool next(ButtonRecord& out);
    // The data ran past the tag or a filter list could not be read.
    [[nodiscard]] bool failed() const { return reader_.failed(); }
    // The position after the end byte, once next returned false without a failure.
    [[nodiscard]] int32_t position() const { return reader_.position(); }

private:
    LmvReader reader_;
    LmvReader colorTransforms_;
    bool definedByButton2_;
    bool hasColorTransforms_;
    int32_t movieVersion_;
};

// The depth of a record's node: the button's depth plus the record's, saturating at the top of the
// depth range rather than wrapping to a low depth.
[[nodiscard]] int32_t buttonRecordDepth(int32_t buttonDepth, const ButtonRecord& record);

// The state shown per button state: 0 none, 1 up, 2 over, 3 down, 4 down with the pointer outside
// (which shows the over records); states above 4 as 4.
[[nodiscard]] uint8_t buttonRecordMaskForState(int32_t state);

}  // namespace lumio
