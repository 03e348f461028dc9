#include "player/movie/sound/EventSounds.h"

#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

std::shared_ptr<SoundChannel> startEventSound(ScriptPlayer& movie, LmvReader& reader, SoundMixer& mixer, bool muted) {
    const uint16_t id = reader.readU16();
    const CharacterRecord* record = movie.dictionary().find(id);
    if (reader.failed() || muted || record == nullptr || record->kind != CharacterKind::Sound || !record->sound) return nullptr;
    auto channel = std::make_shared<SoundChannel>();
    channel->sound = record->sound.get();
    reader.readSoundInfo(&channel->info);
    if (reader.failed() || !mixer.addChannel(channel, movie.lmvVersion())) return nullptr;
    return channel;
}

}  // namespace lumio
