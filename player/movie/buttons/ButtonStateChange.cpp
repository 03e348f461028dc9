#include "player/movie/buttons/ButtonStateChange.h"

#include <cstdint>

#include "player/movie/CharacterRecord.h"

namespace lumio {

ButtonStateChange planButtonStateChange(const CharacterRecord& button, int32_t movieVersion, int32_t buttonDepth,
                                        int32_t oldState, int32_t newState,
                                        const std::function<bool(uint16_t)>& characterExists) {
    ButtonStateChange change;
    const uint8_t oldMask = buttonRecordMaskForState(oldState);
    const uint8_t newMask = buttonRecordMaskForState(newState);
    // Two passes over the records: first what leaves, then what arrives, so a depth shared by an
    // old and a new record is cleared before it is filled.
    for (const bool placing : {false, true}) {
        ButtonRecordReader reader(button, movieVersion);
        ButtonRecord record;
        while (reader.next(record)) {
            const bool wasShown = (record.flags & oldMask) != 0;
            const bool isShown = (record.flags & newMask) != 0;
            const int32_t depth = buttonRecordDepth(buttonDepth, record);
            if (!placing && wasShown && !isShown) change.removeDepths.push_back(depth);
            if (placing && isShown && !wasShown && record.characterId != button.id && characterExists(record.characterId)) {
                change.place.push_back({record, depth});
            }
        }
        if (reader.failed()) change.damaged = true;
    }
    return change;
}

}  // namespace lumio
