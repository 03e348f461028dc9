/*
 * Decodes button records one at a time from two readers that advance together: one over the
 * button's own data and one over the separate colour transforms of a DefineButton. The caller
 * loops on next until it returns false, then asks failed to tell the end byte from damage. Small
 * helpers map a button state to the record flags it shows and a record to its final depth.
 */
#include "player/movie/buttons/ButtonRecords.h"

#include <algorithm>

#include "player/movie/CharacterRecord.h"
#include "player/movie/PlaceTags.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

ButtonRecordReader::ButtonRecordReader(const CharacterRecord& button, int32_t movieVersion)
    : definedByButton2_(button.tagCode == static_cast<uint16_t>(TagCode::DefineButton2)),
      hasColorTransforms_(!button.button.colorTransform.empty()),
      movieVersion_(movieVersion) {
    if (button.span.empty()) {
        reader_.fail();
        return;
    }
    reader_.attach(button.span.data, 0, static_cast<int32_t>(button.span.length));
    if (definedByButton2_) reader_.skip(2);
    if (reader_.position() > reader_.end()) reader_.fail();
    if (hasColorTransforms_) {
        const DataSpan& cx = button.button.colorTransform;
        colorTransforms_.attach(cx.data, 0, static_cast<int32_t>(cx.length));
    }
}

bool ButtonRecordReader::next(ButtonRecord& out) {
    if (reader_.failed()) return false;
    // Data that stops without an end byte is damage, not an ordinary end of the list.
    if (reader_.remaining() < 1) {
        reader_.fail();
        return false;
    }
    // Resets the caller's record, so optional parts absent here do not keep the values of the
    // record before.
    out = ButtonRecord{};
    out.flags = reader_.readU8();
    if (out.flags == 0) return false;
    out.characterId = reader_.readU16();
    out.depth = reader_.readU16();
    reader_.readMatrixChecked(out.matrix);
    if (definedByButton2_) {
        reader_.readColorTransformChecked(out.colorTransform, true);
    } else if (hasColorTransforms_ && !colorTransforms_.failed() && colorTransforms_.remaining() > 0) {
        colorTransforms_.readColorTransformChecked(out.colorTransform, false);
        // Damage in the separate colour data costs this record and the later ones their transform
        // but does not end the list.
        if (colorTransforms_.failed()) out.colorTransform = ColorTransform{};
    }
    if (movieVersion_ >= 8) {
        if ((out.flags & kButtonRecordHasFilters) != 0) PlaceTags::skipFilterList(reader_);
        if ((out.flags & kButtonRecordHasBlendMode) != 0) out.blendMode = reader_.readU8();
    }
    if (reader_.position() > reader_.end()) reader_.fail();
    return !reader_.failed();
}

uint8_t buttonRecordMaskForState(int32_t state) {
    static constexpr uint8_t kMaskByButtonState[] = {0, kButtonStateUp, kButtonStateOver, kButtonStateDown,
                                                     kButtonStateOver};
    // A mask of 0 matches no record, so states 0 and below show nothing.
    if (state < 0) return 0;
    if (state > 4) state = 4;
    return kMaskByButtonState[state];
}

int32_t buttonRecordDepth(int32_t buttonDepth, const ButtonRecord& record) {
    // The sum is taken in 64 bits: a button at INT32_MAX - 2 with a record depth of 5 gives
    // INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{record.depth} + buttonDepth, INT32_MAX));
}

}  // namespace lumio
