/*
 * Turns a button transition into queued action code or a started sound, working from the button's
 * raw data. The tag code picks how actions are found: DefineButton2 data is followed along its
 * chain of condition records, while DefineButton records are read through just to reach the action
 * list behind them. Sound entries vary in length, so the earlier ones are read to reach a later
 * one.
 */
#include "player/movie/buttons/ButtonActions.h"

#include "display/list/ActionList.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/buttons/ButtonRecords.h"
#include "player/movie/sound/EventSounds.h"

namespace lumio {

namespace {

// The sound entries of DefineButtonSound data: four, each a sound id followed (when not 0) by its
// sound-info record.
constexpr int32_t kButtonSoundEntries = 4;

// position counts from the start of the button's data and must not lie past its end, or the length
// turns negative. With 50 bytes of data and position 14, the code is the 36 bytes from 14 on.
void queueButtonCode(const CharacterRecord& button, int32_t position, NodeTimeline* timeline, const void* context,
                     ActionList& actions) {
    QueuedAction action;
    action.code = button.span.data + position;
    action.length = static_cast<int32_t>(button.span.length) - position;
    action.startOffset = button.span.fileOffset + position;
    action.timeline = timeline;
    action.context = context;
    actions.queueActions(action);
}

// DefineButton2: the 16-bit offset (from its own field) of the first condition-action record, then
// records of a 16-bit size (0 for the last) and a 16-bit condition word before their code.
bool queueConditionActions(const CharacterRecord& button, ButtonTransition transition, NodeTimeline* timeline,
                           const void* context, ActionList& actions) {
    LmvReader reader;
    reader.attach(button.span.data, 0, static_cast<int32_t>(button.span.length));
    const uint16_t firstOffset = reader.readU16();
    if (reader.failed()) return false;
    if (firstOffset == 0) return true;
    const uint32_t bit = 1u << static_cast<uint32_t>(transition);
    int32_t position = firstOffset;
    for (;;) {
        // Each step starts from the record's own start, not from where the last read stopped: a
        // record at 10 with size 20 has its code at 14 and its successor at 30.
        reader.setPosition(position);
        const uint16_t size = reader.readU16();
        const uint16_t conditions = reader.readU16();
        if (reader.failed()) return false;
        if ((conditions & bit) != 0) queueButtonCode(button, reader.position(), timeline, context, actions);
        // Tested after queueing, because the last record has size 0 and still carries code.
        if (size == 0) return true;
        position += size;
    }
}

}  // namespace

bool queueButtonActions(const CharacterRecord& button, int32_t movieVersion, ButtonTransition transition,
                        NodeTimeline* timeline, const void* context, ActionList& actions) {
    if (button.span.empty()) return false;
    if (button.tagCode == static_cast<uint16_t>(TagCode::DefineButton2)) {
        return queueConditionActions(button, transition, timeline, context, actions);
    }
    // DefineButton: the action list follows the records' end byte.
    ButtonRecordReader records(button, movieVersion);
    ButtonRecord record;
    while (records.next(record)) {
    }
    // Comes before position() is used, which marks the start of the action list only after a clean
    // end byte.
    if (records.failed()) return false;
    if (transition == ButtonTransition::OverDownToOverUp) {
        queueButtonCode(button, records.position(), timeline, context, actions);
    }
    return true;
}

std::shared_ptr<SoundChannel> startButtonSound(ScriptPlayer& movie, const CharacterRecord& button,
                                               ButtonTransition transition, SoundMixer& mixer) {
    const int32_t entry = buttonTransitionInfo(transition).soundEntry;
    const DataSpan& table = button.button.soundTable;
    if (entry < 0 || entry >= kButtonSoundEntries || table.empty()) return nullptr;
    LmvReader reader;
    reader.attach(table.data, 0, static_cast<int32_t>(table.length));
    for (int32_t skipped = 0; skipped < entry; ++skipped) {
        // An entry of 0 is just its two bytes, so reading a sound info there would eat into the
        // next entry.
        if (reader.readU16() != 0) reader.readSoundInfo(nullptr);
    }
    if (reader.failed()) return nullptr;
    return startEventSound(movie, reader, mixer, false);
}

}  // namespace lumio
