#pragma once

#include <cstdint>
#include <functional>

namespace lumio {

class LmvReader;
class ScriptPlayer;

// How a definition scan stopped: at the End tag, where the loaded data ends, at a damaged tag (the
// movie was asked to stop), or after a tag its visitor paused at.
enum class ScanStop { End, NeedsData, Damaged, Paused };

// Reads movie's tags from position on without playing them (a movie that only provides characters):
// definitions, the tags that change characters and the video pictures go to its dictionary,
// ExportAssets names them (in legacy movies), and every other tag, the import tags among them, goes
// to visit (the reader at its body), which answers false to pause after it. position moves past
// each tag read.
ScanStop scanDefinitions(ScriptPlayer& movie, int32_t& position, const std::function<bool(uint16_t, LmvReader&)>& visit);

}  // namespace lumio
