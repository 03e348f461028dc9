// The native half of lumio.media::Sound: byte-array loads of MP3 data and raw samples, playing as a
// SoundChannel, a generated sound when "sampleData" listeners fill it, extraction of the decoded
// samples, the length and the ID3 tags.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api_glue.h"
#include "media/codecs/SoundDefinition.h"
#include "media/sound/PcmResampler.h"
#include "media/sound/PlayerSoundState.h"
#include "api/media/SoundChannelObject.h"
#include "media/sound/SoundDecompressors.h"
#include "api/media/SoundNativeSupport.h"
#include "api/media/SoundObject.h"
#include "net/security/SandboxTypes.h"
#include "player/core/ApiClassTable.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/records/Id3Reader.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/LoadPermission.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/PlayerToplevel.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/sound/SoundDefinition.h"
#include "api/net/RequestSandbox.h"
#include "api/net/ScriptUrlRequest.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

using lumio::PlayerError;
using lumio::playerError;
using lumio::media::SoundDefinition;
namespace sound_natives = lumio::media::sound_natives;

namespace {

// Bytes handed to the sound per append of a byte-array load.
constexpr uint32_t kLoadChunkBytes = 4096;

[[noreturn]] void throwSoundError(MethodEnv* env, BuiltinClassId errorClass, ErrorId id, const char* argument = nullptr) {
    String* text = argument != nullptr ? env->core()->newStringLatin1(argument) : nullptr;
    env->toplevel()->errorClassById(errorClass).throwError(id, text);
}

// The byte array argument; TypeError 2007 naming the parameter for null, ArgumentError 3735 for a
// shareable array.
ByteArrayObject& byteArrayArgument(MethodEnv* env, Atom value, const char* name) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(value);
    if (bytes == nullptr) throwSoundError(env, BuiltinClassId::TypeError, ErrorId::ParameterNull, name);
    if (bytes->array().isShareable()) throwSoundError(env, BuiltinClassId::ArgumentError, ErrorId::SharedByteArrayNotAccepted);
    return *bytes;
}

// Marks the array in native use while a load reads it.
class NativeUse {
public:
    explicit NativeUse(ByteArray& array) : array_(array) { array_.setInNativeUse(true); }
    ~NativeUse() { array_.setInNativeUse(false); }
    NativeUse(const NativeUse&) = delete;
    NativeUse& operator=(const NativeUse&) = delete;

private:
    ByteArray& array_;
};

lumio::PlayerVmCore& vmCore(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

void dispatchId3(MethodEnv* env, SoundObject* self) {
    (void)self->dispatchSimpleEvent(vmCore(env).constantString(lumio::ConstantString::Id3), false, false);
}

// An ID3v1 field: Latin-1 up to its first zero byte, without its trailing blanks.
String* trimmedLatin1(MethodEnv* env, const uint8_t* bytes, size_t count) {
    char field[31] = {};
    std::memcpy(field, bytes, std::min(count, sizeof field - 1));
    lumio::trimTrailingSpace(field);
    return env->core()->newStringLatin1(field, static_cast<int32_t>(std::strlen(field)));
}

void setTextProperty(MethodEnv* env, ScriptObject* info, const char* name, String* value) {
    VmCore* core = env->core();
    env->toplevel()->setPublicProperty(info->toAtom(), core->internString(core->newStringLatin1(name)), value->toAtom());
}

}  // namespace

void Sound__load(MethodEnv* env, SoundObject* self, Atom stream, bool /*checkPolicyFile*/, double bufferTime) {
    if (self->hasData()) {
        env->toplevel()->errorClassById(BuiltinClassId::IllegalOperationError)
            .throwError(playerError(PlayerError::FunctionsCalledIncorrectSequence));
    }
    // Without a request a class bound to a movie's sound character (or derived from one) plays that
    // sound; any other sound stays empty. A class bound to another kind of character is refused.
    if (!isObjectAtom(stream)) {
        auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
        const lumio::CharacterRecord* character =
            toplevel->findCharacterForClass(self->traits(), static_cast<int32_t>(lumio::CharacterKind::Sound));
        if (character != nullptr && character->sound != nullptr && character->sound->data != nullptr) {
            self->loadEmbedded(*character->sound);
        }
        return;
    }
    lumio::refuseRequestDigest(*env->toplevel(), stream);
    // The request's method, data and header fields go out with a network load, as for URLStream.
    lumio::ScriptUrlRequest read = lumio::readScriptUrlRequest(*env->toplevel(), stream);
    lumio::PlayerVmCore& vm = vmCore(env);
    if (!checkLoadPermission(env, read.url, lumio::kRequestSound, "Sound.load")) return;
    lumio::CorePlayer* player = vm.owner().player();
    if (player == nullptr) {
        env->toplevel()->errorClassById(BuiltinClassId::IOError).throwError(playerError(PlayerError::URLStreamObjectDoesNot));
    }
    lumio::LocalUrlTarget target =
        lumio::resolveLocalUrl(read.url, lumio::requestingMovieUrl(vm), player->masterPlayer().application());
    // Sounds play from any domain: only a body or header fields sent there need the sandbox's leave.
    // The sound stays while the sandbox decides.
    vm.pinnedObjects().pin(self);
    const std::string url = target.url;
    auto network = std::make_shared<lumio::UrlRequestBody>(std::move(read.network));
    lumio::checkRequestSandbox(
        vm.callerSecurityContext(), url, *network, {.reads = false, .uploads = true}, [] { return true; },
        [self, player, network, bufferTime, target = std::move(target)](lumio::RequestRefusal refusal,
                                                                        const std::string& originUrl) mutable {
            // The download keeps the sound pinned until it ends; a refused one lets it go.
            if (refusal == lumio::RequestRefusal::kNone) {
                return self->startDownload(*player, std::move(target), std::move(*network), bufferTime);
            }
            self->refuseRequest(refusal == lumio::RequestRefusal::kUpload
                                    ? PlayerError::SecuritySandboxViolationCannotUpload
                                    : PlayerError::SecuritySandboxViolationCannotSend,
                                originUrl, target.url);
            static_cast<lumio::PlayerVmCore&>(*self->core()).pinnedObjects().unpin(self);
        });
}

void Sound_loadCompressedDataFromByteArray(MethodEnv* env, SoundObject* self, Atom bytesValue, uint32_t bytesLength) {
    ByteArrayObject& bytes = byteArrayArgument(env, bytesValue, "byteArray");
    ByteArray& array = bytes.array();
    const NativeUse inUse(array);
    // The bytes must be there, and the sound's block must stay within 32 bits.
    if (bytesLength == 0 || uint64_t{array.position()} + bytesLength > array.length()) {
        env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(playerError(PlayerError::AMFEncodingArgumentsCannot));
    }
    if (int64_t{self->bytesReceived()} + bytesLength > SoundObject::kMaxDataBytes) {
        throwSoundError(env, BuiltinClassId::Error, ErrorId::OutOfMemory);
    }
    self->setProgress(bytesLength, bytesLength);
    (void)self->dispatchProgressEvent(vmCore(env).constantString(lumio::ConstantString::Progress), false, false,
                                      bytesLength, bytesLength);
    const uint32_t start = array.position();
    for (uint32_t done = 0; done < bytesLength;) {
        const uint32_t count = std::min(kLoadChunkBytes, bytesLength - done);
        // The array may have changed under a listener: what is left of it is taken.
        if (uint64_t{start} + done + count > array.length()) break;
        (void)self->appendData(array.data() + start + done, static_cast<int32_t>(count));
        done += count;
        if (self->takeId3Pending()) dispatchId3(env, self);
    }
    array.setPosition(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{start} + bytesLength, array.length())));
    if (self->finishLoad()) dispatchId3(env, self);
}

void Sound_loadPCMFromByteArray(MethodEnv* env, SoundObject* self, Atom bytesValue, uint32_t samples, String* format,
                                bool stereo, double sampleRate) {
    ByteArrayObject& bytes = byteArrayArgument(env, bytesValue, "byteArray");
    if (format == nullptr) throwSoundError(env, BuiltinClassId::TypeError, ErrorId::ParameterNull, "format");
    ByteArray& array = bytes.array();
    const NativeUse inUse(array);
    const bool floats = format->equalsLatin1("float");
    if (!floats && !format->equalsLatin1("short")) {
        env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(playerError(PlayerError::ParameterWrongType));
    }
    auto argumentError = [&] {
        env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(playerError(PlayerError::AMFEncodingArgumentsCannot));
    };
    if (!(sampleRate > 1 && sampleRate <= 96000)) argumentError();
    // At most 1800 s of 44.1 kHz stereo in one call.
    const double outFrames = std::floor(double(samples) * 44100.0 / sampleRate);
    if (outFrames * 4 >= 317520000.0) {
        env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(playerError(PlayerError::ArgumentSamplesTooBig));
    }
    const uint64_t channels = stereo ? 2 : 1;
    const uint64_t inputBytes = uint64_t{samples} * channels * (floats ? 4 : 2);
    if (samples == 0 || uint64_t{array.position()} + inputBytes > array.length()) argumentError();
    self->setProgress(static_cast<uint32_t>(inputBytes), static_cast<uint32_t>(inputBytes));
    // The input as float pairs, mono duplicated, in the array's byte order.
    std::vector<float> input(static_cast<size_t>(samples) * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        for (uint64_t c = 0; c < channels; ++c) {
            const float value = floats ? array.readFloat() * 32767.0f : float(static_cast<int16_t>(array.readU16()));
            input[size_t{i} * 2 + c] = value;
            if (channels == 1) input[size_t{i} * 2 + 1] = value;
        }
    }
    int16_t* output = self->preparePcm(static_cast<int32_t>(outFrames));
    lumio::media::resamplePcmTo44100(input, static_cast<int32_t>(sampleRate), output, static_cast<int32_t>(outFrames));
    self->definition().complete = true;
}

String* Sound_get_url(MethodEnv* env, SoundObject* self) {
    if (self->url().empty()) return nullptr;
    return env->core()->newStringUTF8(self->url().data(), static_cast<int32_t>(self->url().size()));
}

// Downloaded data has the context of the code that loaded it (every movie of this player shares the
// application's): accessible. Other data came from no URL, so no context vouches for it.
bool Sound_get_isURLInaccessible(MethodEnv* /*env*/, SoundObject* self) { return self->url().empty(); }

Atom Sound_play(MethodEnv* env, SoundObject* self, double startTime, int32_t loops, Atom sndTransform) {
    if (!self->hasData()) {
        // An empty sound with "sampleData" listeners plays what they write, from 0.
        if (!self->hasListener(vmCore(env).constantString(lumio::ConstantString::SampleData), false)) {
            env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(playerError(PlayerError::InvalidSound));
        }
        ByteArrayObject* bytes = ByteArrayClass::newByteArray(*env->toplevel());
        bytes->array().setEndian(DataStreamBase::kLittleEndian);
        self->becomeGenerated(bytes);
        startTime = 0;
    }
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    if (sounds == nullptr) return kNullObjectAtom;
    ClassClosure* channelClass = vmCore(env).apiClasses().get(lumio::ApiClass::SoundChannel);
    Atom receiver[1] = {channelClass->toAtom()};
    auto* channel = static_cast<SoundChannelObject*>(atomObject(channelClass->construct(0, receiver)));
    if (!channel->start(*self, *sounds, loops, startTime, sound_natives::contentVersion(env))) return kNullObjectAtom;
    if (ScriptObject* transform = sound_natives::soundTransformArgument(sndTransform)) {
        channel->setTransform(sound_natives::xformFromScript(transform));
    }
    return channel->toAtom();
}

double Sound_get_length(MethodEnv* env, SoundObject* self) { return self->lengthMs(sound_natives::contentVersion(env)); }

bool Sound_get_isBuffering(MethodEnv* /*env*/, SoundObject* self) { return self->definition().underrun; }

uint32_t Sound_get_bytesLoaded(MethodEnv* /*env*/, SoundObject* self) { return self->bytesLoaded(); }

int32_t Sound_get_bytesTotal(MethodEnv* /*env*/, SoundObject* self) { return static_cast<int32_t>(self->bytesTotal()); }

Atom Sound_get_id3(MethodEnv* env, SoundObject* self) {
    lumio::PlayerVmCore& core = vmCore(env);
    ClassClosure* infoClass = core.apiClasses().get(lumio::ApiClass::ID3Info);
    Atom receiver[1] = {infoClass->toAtom()};
    ScriptObject* info = atomObject(infoClass->construct(0, receiver));
    const SoundDefinition& definition = self->definition();
    if (definition.data == nullptr || (definition.formatCode() & ~8u) != SoundDefinition::kMp3) return info->toAtom();
    const std::vector<uint8_t>& data = self->data();
    const int32_t received = self->bytesReceived();
    // ID3v1 at the end: fixed fields, with a track number in version 1.1.
    if (definition.complete && lumio::hasId3v1Block(data.data(), received)) {
        const uint8_t* tag = data.data() + received - 128;
        const bool version11 = tag[125] == 0;
        setTextProperty(env, info, "songName", trimmedLatin1(env, tag + 3, 30));
        setTextProperty(env, info, "artist", trimmedLatin1(env, tag + 33, 30));
        setTextProperty(env, info, "album", trimmedLatin1(env, tag + 63, 30));
        setTextProperty(env, info, "year", trimmedLatin1(env, tag + 93, 4));
        setTextProperty(env, info, "comment", trimmedLatin1(env, tag + 97, version11 ? 28 : 30));
        if (version11) setTextProperty(env, info, "track", env->core()->newStringLatin1(std::to_string(tag[126]).c_str()));
        setTextProperty(env, info, "genre", env->core()->newStringLatin1(std::to_string(tag[127]).c_str()));
    }
    // ID3v2 text frames: the known ones by name, every frame also by its id; comments as an Array.
    static constexpr const char* kNamedFrames[][2] = {{"TALB", "album"},  {"TCON", "genre"}, {"TPE1", "artist"},
                                                       {"TIT2", "songName"}, {"TYER", "year"},  {"TRCK", "track"},
                                                       {"COMM", "comment"}};
    std::vector<Atom> comments;
    lumio::Id3Reader tag;
    const char* frameId = nullptr;
    const char* frameText = nullptr;
    if (tag.parseHeader(data.data(), received) > 0) {
        // A frame delivered without text (too short for its encoding) sets nothing.
        for (frameText = nullptr; tag.nextFrame(frameId, frameText); frameText = nullptr) {
            if (frameText == nullptr) continue;
            String* text = env->core()->newStringUTF8(frameText, static_cast<int32_t>(std::strlen(frameText)));
            for (const auto& named : kNamedFrames) {
                if (std::strcmp(frameId, named[0]) == 0) setTextProperty(env, info, named[1], text);
            }
            if (std::strcmp(frameId, "COMM") == 0) {
                comments.push_back(text->toAtom());
            } else {
                setTextProperty(env, info, frameId, text);
            }
        }
    }
    if (!comments.empty()) {
        ScriptObject* array = env->toplevel()->newArray(comments.data(), static_cast<int32_t>(comments.size()));
        VmCore* vm = env->core();
        env->toplevel()->setPublicProperty(info->toAtom(), vm->internString(vm->newStringLatin1("COMM")), array->toAtom());
    }
    return info->toAtom();
}

void Sound_close(MethodEnv* env, SoundObject* self) {
    // Only a download can be closed.
    if (!self->downloading()) {
        env->toplevel()
            ->errorClassById(BuiltinClassId::IOError)
            .throwError(playerError(PlayerError::URLStreamObjectDoesNot));
    }
    self->closeDownload();
}

double Sound_extract(MethodEnv* /*env*/, SoundObject* self, Atom target, double length, double startPosition) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(target);
    return bytes != nullptr ? self->extract(bytes->array(), length, startPosition) : 0;
}

}  // namespace vexcore
