/*
 * Carries out the script methods of legacy Sound objects, from pan and volume to loading, playing
 * and reading MP3 tags. A call enters at legacySoundNative, which converts script arguments first,
 * then resolves the record to a SoundPlace, checks access and runs the method on that place. The
 * record keeps a target path and ids instead of timelines, so they are looked up again for each
 * call. Played sounds are channels shared with the mixer, and callbacks reach the Sound through a
 * weak hold. Script may run during conversions and events, so what was looked up before them can
 * be out of date afterwards.
 */
#include "player/legacy/natives/LegacySoundNatives.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/PlayerSounds.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/SecurityContextScope.h"
#include "base/records/Id3Reader.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/sound/SoundMixer.h"

namespace lumio {

namespace {

using SoundMethod = LegacySoundMethod;

// "%1: %2 cannot access %3.", with "Sound" as the subject.
constexpr int32_t kSoundAccessRefused = static_cast<int32_t>(PlayerError::SecuritySandboxViolationCannot);
// The mixing rate positions and durations count in.
constexpr double kMixRate = 44100.0;
// The attribute flags of the "id3" property on the prototype.
constexpr uint16_t kId3PropertyFlags = 32;
// The sync flag of a sound-info record that stops the sound instead of starting it.
constexpr uint8_t kSyncStop = 2;
constexpr int32_t kId3v1Size = 128;

// The timelines a Sound acts on: the one a load made, the target clip's, the root movie's. A Sound
// that made a load plays only the loaded sound, and none while its timeline is missing; a Sound whose
// target does not resolve has no transform of its own and never reaches the player's.
struct SoundPlace {
    // Plain pointers, good only for the call that resolved them: script run in between can remove
    // a timeline, so a place is not kept in the record.
    ScriptThread* loaded = nullptr;
    ScriptThread* target = nullptr;
    ScriptThread* root = nullptr;
    bool loadMade = false;
    bool targetMissing = false;

    // Prefers the loaded timeline, then the target, then the root. A load whose timeline is
    // missing falls through to the target or root here, which is why soundTimeline and
    // hasTransform look at loadMade themselves.
    [[nodiscard]] ScriptThread* timeline() const { return loaded != nullptr ? loaded : target != nullptr ? target : root; }
    // The timeline whose movie holds the Sound's sound characters.
    [[nodiscard]] ScriptThread* soundTimeline() const { return loadMade ? loaded : timeline(); }
    // A Sound waiting for its loaded timeline has no transform yet (never the player's meanwhile).
    [[nodiscard]] bool hasTransform() const { return loadMade ? loaded != nullptr : !targetMissing; }
};

ScriptThread* timelineOfNode(SObject* node) {
    return node != nullptr ? dynamic_cast<ScriptThread*>(node->timeline()) : nullptr;
}

// Resolves the record afresh. A path such as "_root.clip" that finds no clip sets targetMissing,
// while an empty path leaves it false; both have a null target, and only this flag tells a lost
// clip from a player-wide Sound. Likewise loadMade with a null loaded means that a load was asked
// for but has no timeline now.
SoundPlace placeOf(LegacyRuntime& runtime, const LegacySoundRecord& record) {
    SoundPlace place;
    place.loadMade = record.loadedTimelineId != LegacySoundRecord::kNone;
    if (place.loadMade) place.loaded = runtime.loadedSoundTimeline(record.loadedTimelineId);
    if (!record.targetPath.empty()) place.target = findClipFromNode(runtime, nullptr, record.targetPath.c_str(), nullptr);
    place.targetMissing = !record.targetPath.empty() && place.target == nullptr;
    place.root = timelineOfNode(runtime.securityContextRoot(nullptr));
    return place;
}

// A place with neither a loaded timeline nor a target falls to the player-wide transform. Callers
// must therefore test hasTransform first, or a Sound whose clip has gone would change the volume
// of the whole player.
TimelineSoundTransform& transformOf(LegacyRuntime& runtime, const SoundPlace& place) {
    return runtime.soundTransform(place.loaded != nullptr ? place.loaded : place.target);
}

// A player-wide Sound's transform is the player's global one, which its sounds play through.
void publishGlobalTransform(LegacyRuntime& runtime, const SoundPlace& place) {
    // Only the player-wide transform is handed on. The mixer side gets the values, not the
    // transform, so each setter has to call this after its change for the change to be heard.
    if (place.loadMade || place.target != nullptr || place.targetMissing) return;
    PlayerSounds* sounds = runtime.player().sounds();
    if (sounds == nullptr) return;
    const TimelineSoundTransform& transform = runtime.soundTransform(nullptr);
    // "lr" is the right input heard on the left, "rl" the left input heard on the right.
    sounds->setGlobalMix(transform.volume, transform.ll, transform.lr, transform.rl, transform.rr);
}

// The object whose content owns the sounds (the target clip's, else the root movie's), or null.
ScriptObject* ownerObject(LegacyRuntime& runtime, const SoundPlace& place) {
    ScriptThread* owner = place.target != nullptr ? place.target : place.root;
    return owner != nullptr ? runtime.legacyObjectOf(*owner) : nullptr;
}

// A loaded sound belongs to the Sound itself and needs no check, and neither does a place without
// an owner object. refusedBy is set exactly when the answer is false, so the caller may follow it
// then and not otherwise.
bool mayControl(LegacyRuntime& runtime, const SoundPlace& place, ScriptObject** refusedBy) {
    if (place.loaded != nullptr) return true;
    ScriptObject* owner = ownerObject(runtime, place);
    if (owner == nullptr || runtime.canAccessScriptObject(*owner, false)) return true;
    *refusedBy = owner;
    return false;
}

// The sound character of the id in the movie of the Sound's sound timeline.
const CharacterRecord* soundCharacter(const SoundPlace& place, int32_t id) {
    ScriptThread* timeline = place.soundTimeline();
    if (timeline == nullptr || id == LegacySoundRecord::kNone) return nullptr;
    // The id is cut to its low 16 bits for the lookup, so 70000 would find character 4464. kNone
    // is turned away above, before the cut could make an ordinary id of it. The tests below also
    // refuse characters that are no sounds or have no sound data object.
    const CharacterRecord* character = timeline->movie().dictionary().find(static_cast<uint16_t>(id & 0xFFFF));
    return character != nullptr && character->kind == CharacterKind::Sound && character->sound ? character : nullptr;
}

// Milliseconds of 44.1 kHz samples, rounded to the nearest.
double millisecondsOf(double samples) { return std::trunc(samples / kMixRate * 1000.0 + 0.5); }

// An attached sound comes before the loaded timeline. Its samples are scaled to the mixing rate
// first: 22050 samples with a factor of 2 count as 44100, which is 1000 ms. Without a character,
// the loaded timeline's frames are multiplied by its frame interval, so 1000 frames of 26 ms last
// 26000 ms. With neither, the duration is 0.
double durationOf(const SoundPlace& place, const LegacySoundRecord& record) {
    if (const CharacterRecord* character = soundCharacter(place, record.attachedId)) {
        const SoundDefinition& sound = *character->sound;
        return millisecondsOf(static_cast<double>(sound.sampleCount) * sound.rateFactor());
    }
    if (place.loaded != nullptr) {
        return std::trunc(place.loaded->frameCount() * place.loaded->movie().frameInterval() + 0.5);
    }
    return 0;
}

// The samples the sound has been heard for: a loaded timeline's stream, else the last event sound
// started; none when nothing played or it went.
std::optional<int64_t> heardSamples(const SoundPlace& place, const LegacySoundRecord& record) {
    ScriptThread* timeline = place.timeline();
    SoundMixer* mixer = timeline != nullptr ? timeline->soundMixer() : nullptr;
    if (mixer == nullptr) return std::nullopt;
    const SoundChannel* channel = nullptr;
    if (place.loaded != nullptr && place.loaded->streamSound().channel()) channel = place.loaded->streamSound().channel().get();
    // Only the newest channel counts: start appends to the end, so a Sound started twice reports
    // the position of its second playing.
    if (channel == nullptr && !record.channels.empty()) channel = record.channels.back().get();
    if (channel == nullptr) return std::nullopt;
    const int64_t heard = mixer->heardPosition(*channel);
    // INT64_MAX marks a sound the mixer no longer has. It is passed on untouched, since taking the
    // start position from it would yield an ordinary number, and positionOf turns it into the full
    // duration.
    if (heard == INT64_MAX) return heard;
    // The mixer's position is counted from before this channel began, so the start is taken off:
    // heard 54100 with a start of 10000 gives 44100. A channel that is not heard yet would come
    // out negative and is held at 0.
    return std::max<int64_t>(heard - channel->startPosition, 0);
}

double positionOf(const SoundPlace& place, const LegacySoundRecord& record) {
    const double total = durationOf(place, record);
    const std::optional<int64_t> heard = heardSamples(place, record);
    if (!heard) return 0;
    const double position = *heard == INT64_MAX ? total : millisecondsOf(static_cast<double>(*heard));
    // A known duration caps the position: 2500 ms heard of a 1000 ms sound answers 1000. A
    // duration of 0 sets no cap, so the position is answered as it is.
    return total != 0 && total < position ? total : position;
}

// Stops the event sounds of the timeline's movie (those exported under the name, ASCII case ignored,
// when one is given), and without a name its stream sound too.
void stopSounds(ScriptThread& timeline, const std::optional<std::string>& name) {
    // The stream sound has no export name to match, so it is stopped only when no name is given.
    // This happens before the mixer is asked for, and so also on a timeline without one.
    if (!name) timeline.stopStreamSound();
    SoundMixer* mixer = timeline.soundMixer();
    if (mixer == nullptr) return;
    const int32_t version = timeline.movie().lmvVersion();
    timeline.movie().dictionary().forEach([&](const CharacterRecord& character) {
        if (character.kind != CharacterKind::Sound || !character.sound) return;
        if (name && !equalsNoCase(character.exportName.c_str(), name->c_str())) return;
        // Stopping is a request put through addChannel: a channel that carries the sound and the
        // stop flag. It names the sound definition and not a playing channel, so it is not limited
        // to the channels this Sound started.
        auto stop = std::make_shared<SoundChannel>();
        stop->sound = character.sound.get();
        stop->info.syncFlags = kSyncStop;
        (void)mixer->addChannel(stop, version);
    });
}

// A weak hold on a Sound object from outside the heap (a load's decision, a sound's completion):
// the reference lives in fixed memory, so it stays while the hold does.
class SoundObjectRef final : public pelgc::GCRoot {
public:
    SoundObjectRef(LegacyRuntime& runtime, ScriptObject& sound)
        : pelgc::GCRoot(&runtime.gc()), runtime_(&runtime), sound_(runtime.gc().getWeakRef(&sound)) {}

    // The object while it and its runtime live.
    [[nodiscard]] ScriptObject* get() const {
        // The runtime is tested first, because runtime_ and sound_ are plain pointers that mean
        // nothing once the runtime has gone. A null answer covers both a dead runtime and a
        // collected object.
        return LegacyRuntime::isLive(runtime_) ? sound_->get<ScriptObject>() : nullptr;
    }
    // Use this only after get has returned an object, which proves that the runtime still lives;
    // there is no test here.
    [[nodiscard]] LegacyRuntime& runtime() const { return *runtime_; }

private:
    LegacyRuntime* runtime_;
    pelgc::GCWeakRef* sound_;
};

std::shared_ptr<SoundObjectRef> holdSound(LegacyRuntime& runtime, ScriptObject& sound) {
    // Made by its own operator new: a root lives in fixed memory.
    return std::shared_ptr<SoundObjectRef>(new SoundObjectRef(runtime, sound));
}

// The MP3 data of the attached sound character (empty for other sounds).
std::span<const uint8_t> mp3Data(const SoundPlace& place, const LegacySoundRecord& record) {
    const CharacterRecord* character = soundCharacter(place, record.attachedId);
    if (character == nullptr || character->sound->compression() != SoundDefinition::kMp3 || character->sound->data == nullptr) {
        return {};
    }
    return {character->sound->data, character->sound->dataLength};
}

void announceId3(LegacyRuntime& runtime, ScriptObject& sound, LegacySoundRecord& record, const uint8_t* bytes,
                 int32_t length, Id3TagWatch::Phase phase) {
    // Noted before collect, which may fill in v1: shouldAnnounce needs to know whether the tag was
    // already there before these bytes. The event at the end runs script, so the Sound and its
    // record may be gone when this returns.
    const bool hadV1 = record.id3.v1.has_value();
    if (!record.id3.collect(bytes, length, phase)) return;
    if (record.id3.shouldAnnounce(mp3Data(placeOf(runtime, record), record), hadV1)) {
        callLegacyEvent(runtime, sound, "onID3", nullptr, 0);
    }
}

// The "id3" property on the prototype (once) and the "duration" property on the object.
void installSoundProperties(LegacyRuntime& runtime, ScriptObject& sound, LegacySoundRecord& record) {
    ScriptObject* prototype = sound.getPrototype();
    // Sounds share a prototype, so the accessor is skipped once its flag is set. The "duration"
    // property goes on each object instead, and is added after the tag check.
    if (prototype != nullptr && (prototype->flags() & ScriptObject::kNativeAccessorsInstalled) == 0) {
        (void)prototype->addNativeProperty("id3", legacySoundNative, static_cast<int32_t>(SoundMethod::kId3), -1,
                                           kId3PropertyFlags);
    }
    const std::shared_ptr<SoundObjectRef> hold = holdSound(runtime, sound);
    announceId3(runtime, sound, record, nullptr, 0, Id3TagWatch::Phase::kRecheck);
    // The announcement ran script, which may have let the object go.
    if (hold->get() == nullptr) return;
    (void)sound.addNativeProperty("duration", legacySoundNative, static_cast<int32_t>(SoundMethod::kDuration), -1, 0);
}

// ---- The "id3" object ------------------------------------------------------------------------------

struct Id3v1Field {
    const char* name;
    int32_t offset;
    int32_t length;
};

// Offsets into the 128-byte ID3v1 tag, whose first three bytes are its "TAG" mark. Each field
// begins where the one before it ends: 3 + 30 = 33, 33 + 30 = 63, 63 + 30 = 93, 93 + 4 = 97, and
// the comment's 30 bytes end at the genre byte, 127.
constexpr Id3v1Field kId3v1Fields[] = {
    {"songname", 3, 30}, {"artist", 33, 30}, {"album", 63, 30}, {"year", 93, 4}, {"comment", 97, 30},
};
// A zero byte here makes the comment 28 bytes and the next byte the track number.
constexpr int32_t kId3v1TrackMarker = 125;
constexpr int32_t kId3v1Genre = 127;

// The frames also stored under a readable name.
constexpr std::pair<const char*, const char*> kId3v2Aliases[] = {
    {"TALB", "album"}, {"TCON", "genre"}, {"TPE1", "artist"}, {"TIT2", "songname"}, {"TYER", "year"}, {"TRCK", "track"},
};

// Made on first need, so that a sound without tags leaves the pointer null and id3Property leaves
// its result alone instead of answering an empty object.
ScriptObject* ensureObject(LegacyRuntime& runtime, ScriptObject*& object) {
    if (object == nullptr) object = runtime.newPlainObject();
    return object;
}

void addId3v1(LegacyRuntime& runtime, ScriptObject*& object, const uint8_t* tag) {
    if (ensureObject(runtime, object) == nullptr) return;
    const bool hasTrack = tag[kId3v1TrackMarker] == 0;
    for (const Id3v1Field& field : kId3v1Fields) {
        const int32_t length = std::strcmp(field.name, "comment") == 0 && hasTrack ? 28 : field.length;
        // One byte longer than the longest field and filled with zeros: a field that uses all its
        // 30 bytes has no end mark of its own and gets one here.
        std::array<char, 31> text{};
        std::memcpy(text.data(), tag + field.offset, static_cast<size_t>(length));
        (void)trimTrailingSpace(text.data());
        (void)object->setStringVariable(field.name, text.data());
    }
    // With a zero at 125, the comment takes bytes 97 to 124 and byte 126 is the track, so a 7
    // there gives "7". Track and genre are both stored as decimal text; the genre is not turned
    // into a name.
    if (hasTrack) (void)object->setStringVariable("track", std::to_string(tag[kId3v1TrackMarker + 1]).c_str());
    (void)object->setStringVariable("genre", std::to_string(tag[kId3v1Genre]).c_str());
}

// The frames of an ID3v2 tag (version 3 or later) at the start of the bytes.
void addId3v2(LegacyRuntime& runtime, ScriptObject*& object, std::span<const uint8_t> bytes) {
    // An ID3v2 header is ten bytes long, so anything shorter, the empty span of a sound that is
    // not MP3 included, holds no tag.
    if (bytes.size() < 10) return;
    Id3Reader reader;
    if (reader.parseHeader(bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX))) < 1 ||
        reader.version() < 3) {
        return;
    }
    if (ensureObject(runtime, object) == nullptr) return;
    ScriptObject* comments = nullptr;
    const char* frameId = nullptr;
    const char* text = nullptr;
    while (reader.nextFrame(frameId, text)) {
        if (text == nullptr) continue;
        const bool comment = std::strcmp(frameId, "COMM") == 0;
        // Other frames are stored under their own id and, if listed, under the alias too: TIT2
        // sets both "TIT2" and "songname". Since ID3v1 values are added earlier to the same
        // object, an alias replaces the value found there.
        if (!comment) (void)object->setStringVariable(frameId, text);
        for (const auto& [id, alias] : kId3v2Aliases) {
            if (std::strcmp(frameId, id) == 0) (void)object->setStringVariable(alias, text);
        }
        if (comment) {
            (void)object->setStringVariable("comment", text);
            // Comments differ from other frames: "comment" keeps the last text, while the "COMM"
            // array gathers all of them in order. Two frames "a" and "b" give "b" and ["a", "b"].
            // The array is made at the first comment, so a tag without one has no "COMM".
            if (comments == nullptr) {
                comments = runtime.newArrayObject();
                if (comments == nullptr) return;
                (void)object->setAtomVariable("COMM", objectAtom(comments), 0);
            }
            ScriptAtom value;
            value.makeString(runtime, text, runtime.contentVersion());
            comments->setElement(comments->getLength(), value);
        }
        text = nullptr;
    }
}

void id3Property(NativeCallRecord& call, LegacySoundRecord& record) {
    LegacyRuntime& runtime = *call.runtime;
    if (record.attachedId == 0) return;
    const SoundPlace place = placeOf(runtime, record);
    const CharacterRecord* character = soundCharacter(place, record.attachedId);
    const Id3TagWatch& id3 = record.id3;
    if (character == nullptr && !id3.v1 && !id3.v2) return;
    ScriptThread* timeline = place.timeline();
    if (ScriptObject* owner = timeline != nullptr ? runtime.legacyObjectOf(*timeline) : nullptr) {
        // A sound this object loaded is read without the owner check; one from a clip or the root
        // movie needs access to that timeline's object, and a refusal is reported and leaves the
        // result unset.
        if (place.loaded == nullptr && !runtime.canAccessScriptObject(*owner, false)) {
            runtime.reportSecurityViolation(kSoundAccessRefused, "Sound", runtime.currentSecurityContext(),
                                            owner->getSecurityContext());
            return;
        }
    }
    ScriptObject* object = nullptr;
    const std::span<const uint8_t> data = mp3Data(place, record);
    if (id3.v1) {
        // The tag collected from a load comes first. Only without it is the attached MP3 data
        // searched, where an ID3v1 tag takes up the last 128 bytes.
        addId3v1(runtime, object, id3.v1->data());
    } else if (data.size() >= kId3v1Size && hasId3v1Block(data.data(), static_cast<int64_t>(data.size()))) {
        addId3v1(runtime, object, data.data() + data.size() - kId3v1Size);
    }
    addId3v2(runtime, object, data);
    // A collected ID3v2 tag is read only when all its bytes have arrived: 3000 of 4096 are not
    // parsed. It comes last, so its frames replace equal names from the attached data.
    if (id3.v2 && static_cast<int32_t>(id3.v2->size()) >= id3.v2Total) addId3v2(runtime, object, *id3.v2);
    if (object != nullptr) call.result = objectAtom(object);
}

// ---- Methods ---------------------------------------------------------------------------------------

void destroySound(ScriptObject* object, void* data) {
    auto* record = static_cast<LegacySoundRecord*>(data);
    LegacyRuntime& runtime = object->runtime();
    // The mixer may share these channels and keep them after the record has gone, so their
    // callbacks are cleared here. The sounds themselves are not stopped.
    for (const std::shared_ptr<SoundChannel>& channel : record->channels) channel->completed = nullptr;
    // The loaded timeline is reached through the runtime, so it is left alone when the heap is
    // being torn down or the runtime has gone. Otherwise it is stopped before it is deleted.
    if (record->loadedTimelineId != LegacySoundRecord::kNone && !object->gc()->isDestroying() &&
        LegacyRuntime::isLive(&runtime)) {
        if (ScriptThread* loaded = runtime.loadedSoundTimeline(record->loadedTimelineId)) loaded->stop();
        runtime.deleteLoadedSoundTimeline(record->loadedTimelineId);
    }
    delete record;
    object->setNativeData(nullptr);
}

void construct(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = call.thisObject();
    // Only a call with new on a still plain object makes a Sound; on anything else, a second
    // construction included, the native data stays as it is.
    if (!call.constructing || self == nullptr || !self->isPlainGenericObject()) return;
    auto record = std::make_unique<LegacySoundRecord>();
    // Undefined and null leave the path empty, which means a player-wide Sound. Other values are
    // kept as text, so a clip put at the same path later is found by the next call.
    const ScriptAtom target = call.arg(0).unwrapped();
    if (!target.isUndefined() && !target.isNull()) {
        char* path = atomToString(runtime, target);
        record->targetPath = path;
        pelgc::systemFree(path);
    }
    self->setNativeData(record.release());
    self->setKind(static_cast<uint8_t>(ScriptObjectKind::kSound));
    self->setNativeDataDestructor(destroySound);
    runtime.nativeInstanceCreated(*self);
}

ScriptObject* transformObject(LegacyRuntime& runtime, const TimelineSoundTransform& transform) {
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
    (void)object->setNumberVariable("ll", transform.ll);
    (void)object->setNumberVariable("lr", transform.lr);
    (void)object->setNumberVariable("rr", transform.rr);
    (void)object->setNumberVariable("rl", transform.rl);
    return object;
}

// The mixes a transform object gives ("ll", "lr", "rr", "rl"; none for those it lacks), read with
// its getters and conversions run.
struct TransformMixes {
    std::optional<int32_t> ll, lr, rr, rl;
};

// Reads into values of its own and touches no transform, because the getters may run script. A
// member that is not found stays empty, which differs from a member that converts to 0.
TransformMixes readTransformMixes(LegacyRuntime& runtime, ScriptObject& from) {
    TransformMixes mixes;
    const std::pair<const char*, std::optional<int32_t>*> names[] = {
        {"ll", &mixes.ll}, {"lr", &mixes.lr}, {"rr", &mixes.rr}, {"rl", &mixes.rl}};
    for (const auto& [name, mix] : names) {
        ScopedRCScriptAtom value;
        if (getMemberByMovieCase(runtime, from, runtime.internName(name), value, 0, nullptr)) {
            *mix = atomToInt(runtime, value.unwrapped());
        }
    }
    return mixes;
}

// A mix that was not given keeps its present value: after {ll: 50}, only ll changes, to 50.
void applyTransformMixes(const TransformMixes& mixes, TimelineSoundTransform& transform) {
    transform.ll = mixes.ll.value_or(transform.ll);
    transform.lr = mixes.lr.value_or(transform.lr);
    transform.rr = mixes.rr.value_or(transform.rr);
    transform.rl = mixes.rl.value_or(transform.rl);
}

// A streamed load plays from the frame of the offset: its stream starts at that frame's position.
bool startStream(ScriptThread& loaded, double offsetSeconds) {
    // The interval must be above 0 since it divides below; writing the test as a negation also
    // turns away NaN. On false nothing has moved, and start goes on to play the sound as an event
    // sound.
    const double frameMs = loaded.movie().frameInterval();
    if (loaded.movie().contentKind() != ContentKind::StreamedMp3 || !(frameMs > 0)) return false;
    // Frames count from 0: an offset of 2 s at 26 ms a frame gives 76 whole frames, less one is
    // 75. An offset of 0 gives -1, which the clamp lifts to 0, and an offset past the end lands on
    // the last frame. The clamp works on the double, so a huge offset is within range before the
    // cast.
    const double frame = std::trunc(offsetSeconds * 1000.0 / frameMs) - 1;
    const int32_t last = std::max(loaded.frameCount() - 1, 0);
    loaded.gotoFrame(static_cast<int32_t>(std::clamp(frame, 0.0, static_cast<double>(last))));
    loaded.play(false);
    return true;
}

void start(NativeCallRecord& call, ScriptObject& self, LegacySoundRecord& record, const SoundPlace& place) {
    LegacyRuntime& runtime = *call.runtime;
    double offset = call.argc >= 1 ? atomToNumber(runtime, call.args[0]) : 0;
    // Negative offsets and NaN both fail the comparison and begin at 0.
    if (!(offset > 0)) offset = 0;
    // A streamed load ends here: it takes no loop count, and no channel is made for it in the
    // record.
    if (place.loaded != nullptr && startStream(*place.loaded, offset)) return;
    const CharacterRecord* character = soundCharacter(place, record.attachedId);
    ScriptThread* timeline = place.timeline();
    SoundMixer* mixer = timeline != nullptr ? timeline->soundMixer() : nullptr;
    if (character == nullptr || mixer == nullptr) return;
    const int32_t loops = call.argc >= 2 ? atomToInt(runtime, call.args[1]) : 0;
    auto channel = std::make_shared<SoundChannel>();
    channel->sound = character->sound.get();
    channel->info.outPoint = SoundDefinition::kNoLimit;
    // The in point counts samples at the mixing rate, so 1.5 s is 66150. The limit is applied
    // before the cast, since a double too large for uint32_t has no defined result.
    channel->info.inPoint = static_cast<uint32_t>(std::min(offset * kMixRate, double{SoundDefinition::kNoLimit}));
    channel->info.loopCount = static_cast<uint16_t>(std::clamp(loops, 0, 0xFFFF));
    // The hold is weak because the record, and through it the object, already owns the channel. A
    // strong one would form a circle and keep the Sound alive for as long as the channel exists.
    channel->completed = [hold = holdSound(runtime, self)] {
        if (ScriptObject* sound = hold->get()) callLegacyEvent(hold->runtime(), *sound, "onSoundComplete", nullptr, 0);
    };
    if (!mixer->addChannel(channel, timeline->movie().lmvVersion())) return;
    // Sounds stopped or gone from the mixer no longer report anything.
    std::erase_if(record.channels, [mixer](const std::shared_ptr<SoundChannel>& each) {
        return each->stopped || mixer->heardPosition(*each) == INT64_MAX;
    });
    // The newest goes last, where heardSamples looks for it. A channel the mixer refused has
    // already returned above, so it never decides the position.
    record.channels.push_back(std::move(channel));
}

void loadSound(NativeCallRecord& call, ScriptObject& self, LegacySoundRecord& record) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 1) return;
    char* text = atomToString(runtime, call.args[0]);
    std::string url = text;
    pelgc::systemFree(text);
    // From now on soundCharacter looks for this id in the loaded timeline's movie, and an earlier
    // attached sound is no longer this object's.
    record.attachedId = 1;
    // Streaming needs exactly two arguments and the boolean true itself: the number 1, or a third
    // argument, makes it a whole load.
    const bool streaming = call.argc == 2 && call.args[1].unwrapped() == ScriptAtom::boolean(true);
    const int32_t flags = streaming ? LegacySoundRecord::kStreamingLoadFlags : LegacySoundRecord::kWholeLoadFlags;
    // The earlier load goes with the tags collected from it, or they would be answered as those of
    // the new sound.
    if (record.loadedTimelineId != LegacySoundRecord::kNone) {
        runtime.deleteLoadedSoundTimeline(record.loadedTimelineId);
        record.id3 = Id3TagWatch{};
    }
    // The new id is stored before any timeline exists for it. Until one does, the Sound counts as
    // waiting: it has no transform, and stop does nothing to the clip or root movie.
    record.loadedTimelineId = runtime.nextLoadedSoundId();
    const int32_t timelineId = record.loadedTimelineId;
    installSoundProperties(runtime, self, record);
    SecurityContext* context = runtime.currentSecurityContext();
    // The decision may arrive after this call has ended, so the callback takes copies and a weak
    // hold instead of self or record. It gets the record again from the object, and the id tells
    // it whether the load is still the current one.
    runtime.checkLegacyRequestUrl(
        url, context, std::nullopt, [hold = holdSound(runtime, self), url, flags, timelineId, context](bool allowed) {
            ScriptObject* sound = hold->get();
            if (sound == nullptr) return;
            LegacyRuntime& runtime = hold->runtime();
            const LegacySoundRecord* current = legacySoundRecordOf(objectAtom(sound));
            // A later load replaced this one.
            if (current == nullptr || current->loadedTimelineId != timelineId) return;
            const SecurityContextScope scope(runtime, context);
            // A refused URL and a load that fails to start end alike, with onLoad called with
            // false.
            if (allowed && runtime.startSoundLoad(*sound, url, flags, timelineId, context)) return;
            const ScriptAtom failed = ScriptAtom::boolean(false);
            callLegacyEvent(runtime, *sound, "onLoad", &failed, 1);
        });
}

// Total and loaded bytes of a load's timeline.
void bytesOf(NativeCallRecord& call, const SoundPlace& place, bool total) {
    if (place.loaded == nullptr) return;
    const ScriptPlayer& movie = place.loaded->movie();
    const double expected = movie.expectedLength();
    if (total) {
        // An expected length of 0 means that the total is not known, and the result is left unset
        // instead of answering 0.
        if (expected != 0) call.result.makeNumber(*call.runtime, expected);
        return;
    }
    const double pushed = static_cast<double>(movie.bytesPushed());
    const double present = movie.dataLength();
    // Takes the larger of the bytes pushed and the data present: 400 pushed and 350 present count
    // as 400 received.
    const double received = present > pushed || pushed < 1 ? present : pushed;
    double loaded = expected;
    // With 1000 expected, 400 received answers 400 but 1200 answers 1000, so loaded does not pass
    // the total. A declared length of -1 also answers the expected length, whatever was received.
    if (received <= expected && movie.declaredLength() != -1) loaded = received;
    call.result.makeNumber(*call.runtime, loaded);
}

}  // namespace

LegacySoundRecord* legacySoundRecordOf(ScriptAtom value) {
    // The kind is tested before the cast, as other kinds of object keep other native data. Natives
    // may be called on a foreign this value, which gets null here.
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr || object->kind() != ScriptObjectKind::kSound) return nullptr;
    return static_cast<LegacySoundRecord*>(object->getNativeData());
}

void legacySoundDataArrived(LegacyRuntime& runtime, ScriptObject& sound, const uint8_t* bytes, int32_t length,
                            Id3TagWatch::Phase phase) {
    if (LegacySoundRecord* record = legacySoundRecordOf(objectAtom(&sound))) {
        announceId3(runtime, sound, *record, bytes, length, phase);
    }
}

void legacySoundNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    LegacyRuntime& runtime = *call.runtime;
    const auto method = static_cast<SoundMethod>(call.methodIndex);
    if (method == SoundMethod::kConstruct) {
        construct(call);
        return;
    }
    LegacySoundRecord* sound = legacySoundRecordOf(call.thisValue);
    if (sound == nullptr) return;
    ScriptObject& self = *call.thisObject();
    // Transform objects are read (their getters run) before the sounds are looked up, so that what
    // the script changes there is neither lost nor written into a timeline it removed.
    ScriptObject* transformFrom = method == SoundMethod::kSetTransform ? NativeCallRecord::objectOfValue(call.arg(0)) : nullptr;
    const TransformMixes mixes = transformFrom != nullptr ? readTransformMixes(runtime, *transformFrom) : TransformMixes{};
    // Objects given as arguments are converted in place now, for the same reason: their toString
    // or valueOf is script and must have run before placeOf. Later conversions then meet plain
    // values. The limit of two covers start's offset and loop count.
    if (method == SoundMethod::kStop || method == SoundMethod::kAttachSound) {
        if (call.argc >= 1) coerceObjectArgToString(runtime, &call.args[0]);
    } else if (method == SoundMethod::kSetPan || method == SoundMethod::kSetVolume || method == SoundMethod::kStart) {
        for (int32_t i = 0; i < call.argc && i < 2; ++i) coerceObjectArgToNumber(runtime, &call.args[i]);
    }
    const SoundPlace place = placeOf(runtime, *sound);
    // A refusal stops the methods from kSetPan to kStop and is reported. The owner is not null
    // there, since mayControl sets it whenever it answers false.
    if (call.methodIndex <= static_cast<int64_t>(SoundMethod::kAttachSound)) {
        ScriptObject* owner = nullptr;
        if (!mayControl(runtime, place, &owner) && call.methodIndex >= static_cast<int64_t>(SoundMethod::kSetPan) &&
            call.methodIndex <= static_cast<int64_t>(SoundMethod::kStop)) {
            runtime.reportSecurityViolation(kSoundAccessRefused, "Sound", runtime.currentSecurityContext(),
                                            owner->getSecurityContext());
            return;
        }
    }
    // The transform's getters and setters (0 to 5) on a clip that is gone neither answer nor change anything.
    if (call.methodIndex <= static_cast<int64_t>(SoundMethod::kSetVolume) && !place.hasTransform()) return;
    switch (method) {
        case SoundMethod::kGetPan: call.result.makeNumber(runtime, transformOf(runtime, place).pan()); return;
        case SoundMethod::kGetTransform:
            if (ScriptObject* object = transformObject(runtime, transformOf(runtime, place))) call.result = objectAtom(object);
            return;
        case SoundMethod::kGetVolume: call.result.makeNumber(runtime, transformOf(runtime, place).volume); return;
        case SoundMethod::kSetPan: {
            std::optional<int32_t> pan;
            if (call.argc >= 1) pan = atomToInt(runtime, call.args[0]);
            transformOf(runtime, place).setPan(pan);
            publishGlobalTransform(runtime, place);
            return;
        }
        case SoundMethod::kSetTransform:
            // Without an object to read from, nothing changes. Otherwise the mixes read above are
            // applied to the transform as it is now, after the getters have run.
            if (transformFrom == nullptr) return;
            applyTransformMixes(mixes, transformOf(runtime, place));
            publishGlobalTransform(runtime, place);
            return;
        case SoundMethod::kSetVolume:
            // Called without an argument, this sets the volume to 0. The value is stored as
            // converted, with no range applied here.
            transformOf(runtime, place).volume = call.argc >= 1 ? atomToInt(runtime, call.args[0]) : 0;
            publishGlobalTransform(runtime, place);
            return;
        case SoundMethod::kStop: {
            std::optional<std::string> name;
            if (call.argc >= 1) {
                char* text = atomToString(runtime, call.args[0]);
                name = text;
                pelgc::systemFree(text);
            }
            // A load's timeline stops playing (and streaming) as a whole.
            if (place.loaded != nullptr && !name) place.loaded->stop();
            // A Sound waiting for its load stops nothing of the clip or movie it was made for.
            if (ScriptThread* timeline = place.loadMade ? place.loaded : place.timeline()) stopSounds(*timeline, name);
            return;
        }
        case SoundMethod::kAttachSound: {
            // Names are looked up in the movie of the target clip, else of the root. A name that
            // is not exported there leaves the earlier attachment in place.
            ScriptThread* timeline = place.target != nullptr ? place.target : place.root;
            if (call.argc < 1 || timeline == nullptr) return;
            char* name = atomToString(runtime, call.args[0]);
            const CharacterRecord* character = timeline->movie().dictionary().findExported(name);
            pelgc::systemFree(name);
            if (character == nullptr) return;
            sound->attachedId = character->id;
            installSoundProperties(runtime, self, *sound);
            return;
        }
        case SoundMethod::kStart:
            if (sound->attachedId != LegacySoundRecord::kNone) start(call, self, *sound, place);
            return;
        case SoundMethod::kDuration:
            if (sound->attachedId != LegacySoundRecord::kNone) call.result.makeNumber(runtime, durationOf(place, *sound));
            return;
        case SoundMethod::kPosition:
            // A Sound with nothing loaded and no sound character leaves the result unset, while
            // one that has a sound but has not played answers 0.
            if (place.loaded != nullptr || soundCharacter(place, sound->attachedId) != nullptr) {
                call.result.makeNumber(runtime, positionOf(place, *sound));
            }
            return;
        case SoundMethod::kLoadSound: loadSound(call, self, *sound); return;
        case SoundMethod::kBytesLoaded: bytesOf(call, place, false); return;
        case SoundMethod::kBytesTotal: bytesOf(call, place, true); return;
        // Sounds carry no owner here, so every playing sound counts as the caller's.
        case SoundMethod::kInaccessibleSoundPlaying: call.result = ScriptAtom::boolean(false); return;
        case SoundMethod::kGetCheckPolicyFile: call.result = ScriptAtom::boolean(sound->checkPolicyFile); return;
        case SoundMethod::kSetCheckPolicyFile: sound->checkPolicyFile = call.arg(0).toBoolean(runtime); return;
        case SoundMethod::kId3: id3Property(call, *sound); return;
        case SoundMethod::kConstruct: return;
    }
}

// Null stands for the player-wide transform, of which each runtime has one. The reference is to
// the stored transform, so a change through it takes effect for the other Sounds on the same
// timeline.
TimelineSoundTransform& LegacyRuntime::soundTransform(ScriptThread* timeline) {
    return timeline != nullptr ? timeline->soundTransform() : globalSoundTransform_;
}

}  // namespace lumio
