/*
 * Starts event sounds from tags. Each entry point first reads the tag's way of naming the sound, a
 * 16-bit id or a class name, because the sound-info record follows it. A shared helper then checks
 * the character found and offers a new channel to the mixer.
 */
#include "player/movie/sound/EventSounds.h"

#include "player/movie/LmvReader.h"
#include "player/movie/PlaceTags.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

namespace {

std::shared_ptr<SoundChannel> startSoundOfRecord(const ScriptPlayer& movie, const CharacterRecord* record, LmvReader& reader,
                                                 SoundMixer& mixer, bool muted) {
    // A tag cut off inside its id is caught here, after the lookup, so whatever record that id
    // found is not used.
    if (reader.failed() || muted || record == nullptr || record->kind != CharacterKind::Sound || !record->sound) return nullptr;
    auto channel = std::make_shared<SoundChannel>();
    // A bare pointer: the definition must outlive the channel.
    channel->sound = record->sound.get();
    // Without an out point the sound plays to its end.
    channel->info.outPoint = SoundDefinition::kNoLimit;
    reader.readSoundInfo(&channel->info);
    if (reader.failed() || !mixer.addChannel(channel, movie.lmvVersion())) return nullptr;
    return channel;
}

}  // namespace

std::shared_ptr<SoundChannel> startEventSound(ScriptPlayer& movie, LmvReader& reader, SoundMixer& mixer, bool muted) {
    const uint16_t id = reader.readU16();
    return startSoundOfRecord(movie, movie.dictionary().find(id), reader, mixer, muted);
}

std::shared_ptr<SoundChannel> startClassSound(ScriptPlayer& movie, LmvReader& reader, SymbolClassLookup& classes,
                                              SoundMixer& mixer, bool muted) {
    if (!movie.isScriptVersion3()) return nullptr;
    const char* name = reader.readString();
    if (name == nullptr) return nullptr;
    return startSoundOfRecord(movie, classes.characterForClass(movie, name), reader, mixer, muted);
}

}  // namespace lumio
