#pragma once

// What the manifest's entry writers share: where files are, the script settings, and the
// character ids defined so far (an id defined twice is refused).

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "tools/lmvc/compose/CodeTags.h"
#include "tools/lmvc/format/Movie.h"
#include "tools/lmvc/manifest/JsonValue.h"

namespace lmvc {

struct EntryContext {
  std::filesystem::path folder;  // the manifest's folder: file paths are relative to it
  std::vector<std::filesystem::path> defaultBlocks;
  bool stubs = false;
  double framesPerSecond = 24;  // paces stream sounds
  std::set<std::uint16_t> definedIds;
  // The manifests being composed, outermost first (this one last): a movie may not embed itself.
  std::vector<std::filesystem::path> manifestChain;
  // The default of a code entry's "debug".
  bool debugInfo = false;
  // Where the blocks written as stubs are added, when somebody links them.
  StubbedBlocks* stubbedBlocks = nullptr;

  [[nodiscard]] std::filesystem::path pathOf(const JsonValue& value) const;
  // Reads the file a value names; a missing file is an error at the value.
  [[nodiscard]] std::vector<std::uint8_t> readFile(const JsonValue& value) const;
  // The "id" of a definition entry, recorded as defined.
  std::uint16_t defineId(const JsonValue& entry);
};

// Writes the tags of one entry of a frame (an object with one key naming its kind).
void writeEntry(const JsonValue& entry, EntryContext& context, std::vector<Tag>& out);

// The timeline of `owner` (the manifest or a sprite): its "frames" of entries, each followed by a
// show-frame, and its "stream" sound, whose blocks open the frames (frames are added while the
// sound lasts longer).
void writeTimeline(const JsonValue& owner, EntryContext& context, std::vector<Tag>& out);

}  // namespace lmvc
