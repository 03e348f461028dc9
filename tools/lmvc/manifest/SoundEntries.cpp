// Sound entries: sound characters from WAV (PCM) and MP3 files, event sounds started with their
// sound-info records, and the stream sound of a timeline cut into one block per frame.

#include <cmath>

#include "tools/lmvc/compose/SoundFiles.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

Sound soundOf(const JsonValue& file, EntryContext& context) {
  return readSound(context.readFile(file), context.pathOf(file).string());
}


}  // namespace

void writeSoundInfo(MovieWriter& out, const std::optional<JsonValue>& info) {
  if (!info) {
    out.u8(0);
    return;
  }
  info->allowKeys({"stop", "noMultiple", "in", "out", "loops", "envelope"});
  const auto envelope = info->has("envelope") ? (*info)["envelope"].items() : std::vector<JsonValue>{};
  if (envelope.size() > 255) (*info)["envelope"].fail("at most 255 envelope points");
  std::uint32_t flags = (info->booleanOr("stop", false) ? 0x20 : 0) | (info->booleanOr("noMultiple", false) ? 0x10 : 0);
  flags |= (info->has("envelope") ? 0x08 : 0) | (info->has("loops") ? 0x04 : 0) | (info->has("out") ? 0x02 : 0) |
           (info->has("in") ? 0x01 : 0);
  out.u8(flags);
  if (info->has("in")) out.u32(static_cast<std::uint64_t>((*info)["in"].integer(0, 0xFFFFFFFF)));
  if (info->has("out")) out.u32(static_cast<std::uint64_t>((*info)["out"].integer(0, 0xFFFFFFFF)));
  if (info->has("loops")) out.u16(static_cast<std::uint32_t>((*info)["loops"].integer(0, 0xFFFF)));
  if (info->has("envelope")) {
    out.u8(static_cast<std::uint32_t>(envelope.size()));
    for (const JsonValue& point : envelope) {
      const auto fields = point.items();
      if (fields.size() != 3) point.fail("expected [position in 44.1 kHz samples, left level, right level]");
      out.u32(static_cast<std::uint64_t>(fields[0].integer(0, 0xFFFFFFFF)));
      out.u16(static_cast<std::uint32_t>(fields[1].integer(0, 32768)));
      out.u16(static_cast<std::uint32_t>(fields[2].integer(0, 32768)));
    }
  }
}

void writeSound(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "file", "seek"});
  MovieWriter body;
  body.u16(context.defineId(value));
  const Sound sound = soundOf(value["file"], context);
  body.u8(sound.formatByte());
  body.u32(sound.sampleCount);
  if (sound.format == kSoundMp3) {
    body.s16(static_cast<std::int32_t>(value.integerOr("seek", 0, -0x8000, 0x7FFF)));
  } else if (value.has("seek")) {
    value["seek"].fail("only MP3 sounds have seek samples");
  }
  body.bytes(sound.data);
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineSound), body.take(), false});
}

void writeStartSound(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"id", "class", "info"});
  MovieWriter body;
  if (value.has("id") == value.has("class")) value.fail("an event sound names its \"id\" or its \"class\"");
  const bool byClass = value.has("class");
  if (byClass) {
    body.string(value["class"].string());
  } else {
    body.u16(static_cast<std::uint32_t>(value["id"].integer(0, 0xFFFF)));
  }
  writeSoundInfo(body, value.optional("info"));
  out.push_back({static_cast<std::uint16_t>(byClass ? TagCode::StartSound2 : TagCode::StartSound), body.take(), false});
}

std::vector<Tag> streamSoundTags(const JsonValue& value, EntryContext& context, double framesPerSecond,
                                 std::size_t& frameCount) {
  value.allowKeys({"file", "latency"});
  const Sound sound = soundOf(value["file"], context);
  const double perFrame = sound.rate / framesPerSecond;
  if (!(perFrame >= 1 && perFrame <= 0xFFFF)) value.fail("the frame rate leaves no whole sample per frame");
  const auto samplesPerFrame = static_cast<std::uint32_t>(std::lround(perFrame));
  std::vector<Tag> tags;  // the head, then one block (or none) per frame
  MovieWriter head;
  head.u8(sound.formatByte() & 0x0F);  // the playback format: rate, size, channels
  head.u8(sound.formatByte());
  head.u16(samplesPerFrame);
  if (sound.format == kSoundMp3) head.s16(static_cast<std::int32_t>(value.integerOr("latency", 0, -0x8000, 0x7FFF)));
  tags.push_back({static_cast<std::uint16_t>(TagCode::SoundStreamHead2), head.take(), false});
  // Frame i carries the samples up to (i + 1) x the samples per frame: PCM cut at that sample,
  // MP3 in whole frames while the samples sent stay below it.
  std::uint64_t sent = 0;
  std::size_t nextMp3Frame = 0;
  for (std::size_t frame = 0; sent < sound.sampleCount; ++frame) {
    const std::uint64_t target = std::min<std::uint64_t>(sound.sampleCount, (frame + 1) * std::uint64_t{samplesPerFrame});
    MovieWriter block;
    if (sound.format == kSoundMp3) {
      std::uint64_t samples = 0;
      std::size_t from = nextMp3Frame < sound.frames.size() ? sound.frames[nextMp3Frame].offset : sound.data.size();
      std::size_t to = from;
      while (nextMp3Frame < sound.frames.size() && sent + samples < target) {
        samples += sound.frames[nextMp3Frame].samples;
        to = sound.frames[nextMp3Frame].offset + sound.frames[nextMp3Frame].length;
        ++nextMp3Frame;
      }
      block.u16(static_cast<std::uint32_t>(samples));
      block.s16(0);
      block.bytes(std::span(sound.data).subspan(from, to - from));
      sent += samples;
    } else {
      block.bytes(std::span(sound.data).subspan(sent * sound.bytesPerSample, (target - sent) * sound.bytesPerSample));
      sent = target;
    }
    tags.push_back({static_cast<std::uint16_t>(TagCode::SoundStreamBlock), block.take(), false});
  }
  frameCount = tags.size() - 1;
  return tags;
}

}  // namespace lmvc
