/*
 * Turns the frames of a timeline into a flat list of tags. The timeline walks its frames in order
 * and hands each entry to a dispatcher, which finds the writer for the entry's single key in a
 * table and lets it append to the shared output vector. The context passed along holds the state
 * the writers share, such as the folder that file paths start from and the ids already defined.
 * Errors that carry no location are raised again at the manifest value being written.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryContext.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

struct EntryKind {
  std::string_view key;
  EntryWriter write;
};

// Every entry kind of a frame, by the key that names it.
constexpr std::array kEntryKinds = {
    EntryKind{"code", writeCode},         EntryKind{"symbols", writeSymbols},
    EntryKind{"export", writeExports},    EntryKind{"place", writePlace},
    EntryKind{"placeBitmap", writePlaceBitmap}, EntryKind{"remove", writeRemove},
    EntryKind{"label", writeLabel},       EntryKind{"scenes", writeScenes},
    EntryKind{"sprite", writeSprite},     EntryKind{"binary", writeBinary},
    EntryKind{"background", writeBackground}, EntryKind{"raw", writeRaw},
    EntryKind{"shape", writeShape},       EntryKind{"bitmap", writeBitmap},
    EntryKind{"sound", writeSound},       EntryKind{"startSound", writeStartSound},
    EntryKind{"font", writeFont},         EntryKind{"morph", writeMorphShape},
    EntryKind{"text", writeText},         EntryKind{"import", writeImports},
    EntryKind{"button", writeButton},     EntryKind{"editText", writeEditText},
    EntryKind{"debugger", writeDebugger}, EntryKind{"scalingGrid", writeScalingGrid},
};

}  // namespace

// With folder "movie", "a.ttf" becomes "movie/a.ttf"; an absolute path is returned unchanged.
std::filesystem::path EntryContext::pathOf(const JsonValue& value) const {
  const std::filesystem::path path = value.string();
  return path.is_absolute() ? path : folder / path;
}

std::vector<std::uint8_t> EntryContext::readFile(const JsonValue& value) const {
  const std::filesystem::path path = pathOf(value);
  std::ifstream in(path, std::ios::binary);
  if (!in) value.fail("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The set in the context outlives the single entry, so an id used by an earlier definition of any
// kind is caught here: a second 7 fails at the later entry's "id".
std::uint16_t EntryContext::defineId(const JsonValue& entry) {
  const JsonValue idValue = entry["id"];
  const auto id = static_cast<std::uint16_t>(idValue.integer(1, 0xFFFF));
  if (!definedIds.insert(id).second) idValue.fail("character id " + std::to_string(id) + " is defined twice");
  return id;
}

void writeEntry(const JsonValue& entry, EntryContext& context, std::vector<Tag>& out) {
  const auto members = entry.members();
  // An empty object is refused as well, which keeps front() below valid.
  if (members.size() != 1) entry.fail("an entry is an object with one key naming its kind");
  const auto& [key, value] = members.front();
  for (const EntryKind& kind : kEntryKinds) {
    if (kind.key != key) continue;
    try {
      kind.write(value, context, out);
    } catch (const ComposeError& error) {
      // A located error already names a more exact place, so it passes through unchanged.
      if (!error.located()) value.fail(error.what());
      throw;
    }
    return;
  }
  entry.fail("unknown entry kind \"" + key + "\"");
}

void writeTimeline(const JsonValue& owner, EntryContext& context, std::vector<Tag>& out) {
  const std::vector<JsonValue> frames = owner.has("frames") ? owner["frames"].items() : std::vector<JsonValue>{};
  std::vector<Tag> stream;
  std::size_t streamFrames = 0;
  // The first tag is the sound's head, which goes out before any frame; the call also sets
  // streamFrames to the number of blocks.
  if (const auto sound = owner.optional("stream")) {
    try {
      stream = streamSoundTags(*sound, context, context.framesPerSecond, streamFrames);
    } catch (const ComposeError& error) {
      if (!error.located()) sound->fail(error.what());
      throw;
    }
    out.push_back(std::move(stream.front()));
  }
  // The longer of the two decides: 2 frames with a sound of 5 blocks give 5 show-frames, the last
  // three holding only a block.
  for (std::size_t i = 0; i < std::max(frames.size(), streamFrames); ++i) {
    // Index 0 of the stream is the head, so the block of frame i is at i + 1.
    if (i < streamFrames) out.push_back(std::move(stream[i + 1]));
    if (i < frames.size()) {
      for (const JsonValue& entry : frames[i].items()) writeEntry(entry, context, out);
    }
    out.push_back({static_cast<std::uint16_t>(TagCode::ShowFrame), {}, false});
  }
}

}  // namespace lmvc
