/*
 * Creates clips on behalf of scripts, either from an exported library symbol or as an empty
 * sprite. Both ways turn the script's depth into a native one, find a character, place it under
 * the parent and return the new timeline, or null as soon as a step fails. Placing replaces what
 * stood at that depth. Init properties are applied last and may run setters, so the clip is tested
 * for removal before it is returned.
 */
#include "player/legacy/natives/LegacyClipCreation.h"

#include <optional>

#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ImportLibraries.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

constexpr int32_t kLastVersionWithoutNewClipResult = 5;
constexpr int32_t kFirstVersionFollowingImports = 6;
// Import placeholders naming placeholders are followed this many times at most.
constexpr int kMostImportHops = 8;

ScriptThread* placeScriptChild(LegacyRuntime& runtime, ScriptThread& parent, const CharacterRecord& character,
                         const char* name, int32_t depth, ScriptObject* initObject) {
    SObject* child = placeScriptNode(parent, character, name, depth);
    // The timeline is null both when placing failed and when the character placed has no timeline
    // of its own.
    ScriptThread* timeline = child != nullptr ? nodeTimeline(*child) : nullptr;
    if (timeline != nullptr && initObject != nullptr) runtime.applyInitProperties(*initObject, *timeline);
    if (timeline != nullptr && runtime.clipRemoved(*timeline)) return nullptr;  // removed by an init setter
    return timeline;
}

// The tags an empty clip plays: the movie's closing End tag, so that its timeline stands on one empty
// frame as the movie's own sprites do. None until the movie's last bytes are there.
DataSpan emptyClipTags(const ScriptPlayer& movie) {
    constexpr int32_t kEndTagLength = 2;
    const DataBlock* block = movie.dataBlock();
    const int32_t end = movie.dataLength();
    // The declared length must also fit the block, since the tag is read from the end of the data.
    if (block == nullptr || !movie.allBytesPresent() || end < kEndTagLength || end > block->length()) return {};
    const uint8_t* tag = block->data() + end - kEndTagLength;
    // Two zero bytes are an End tag: code 0 and length 0. With 1000 bytes of data they are bytes
    // 998 and 999, and the span records offset 998.
    if (tag[0] != 0 || tag[1] != 0) return {};
    return DataSpan{tag, kEndTagLength, end - kEndTagLength};
}

}  // namespace

std::optional<int32_t> scriptPlaceableDepth(const LegacyRuntime& runtime, int32_t scriptDepth) {
    // The sum is made in 64 bits because a script depth near 2147483647 would overflow 32 bits
    // before the range test.
    const int64_t depth = static_cast<int64_t>(scriptDepth) + kScriptDepthOffset;
    // Depths that are negative even with the offset added are open only to version 5 code.
    if (depth > kHighestLevelWithoutPrivilege || (depth < 0 && !runsVersion5Code(runtime))) return std::nullopt;
    return static_cast<int32_t>(depth);
}

SObject* placeScriptNode(ScriptThread& parent, const CharacterRecord& character, const char* name, int32_t depth) {
    SObject* parentNode = clipNode(parent);
    if (parentNode == nullptr) return nullptr;
    PlacementRecord record;
    record.character = {&character, static_cast<int32_t>(character.kind), false};
    record.depth = depth;
    // A null name becomes an empty one, and the name flag is set in either case.
    record.name = name != nullptr ? name : "";
    record.timeline = &parent;
    record.set(PlaceFlag::HasCharacter);
    record.set(PlaceFlag::HasName);
    // A parent placed as a mask passes its clip depth on.
    if (const uint16_t clipDepth = parentNode->auxiliary().clipDepth; clipDepth != 0) {
        record.clipDepth = clipDepth;
        record.set(PlaceFlag::HasClipDepth);
    }
    (void)Placement::removeObjectAtDepth(*parentNode, depth);
    return parent.placeForScript(*parentNode, record);
}

// The depth is a native one, offset included, and the end is exclusive. Depth 1064960 cannot be
// removed in content version 8 but can from version 9 on.
bool isScriptRemovableDepth(const LegacyRuntime& runtime, int32_t depth) {
    constexpr int32_t kRemovableDepthEndBefore9 = 1064960;
    constexpr int32_t kRemovableDepthEnd = 2130706416;
    constexpr int32_t kFirstVersionWithWideRemoval = 9;
    const int32_t end = runtime.contentVersion() >= kFirstVersionWithWideRemoval ? kRemovableDepthEnd
                                                                                : kRemovableDepthEndBefore9;
    return depth >= kScriptDepthOffset && depth < end;
}

bool runsVersion5Code(const LegacyRuntime& runtime) {
    // When no action is running there is no version, and the answer is false.
    const std::optional<int32_t> version = runtime.runningActionVersion();
    return version && *version <= kLastVersionWithoutNewClipResult;
}

ScriptThread* attachLibraryClip(LegacyRuntime& runtime, ScriptThread& parent, const char* symbol, const char* name,
                                int32_t scriptDepth, ScriptObject* initObject) {
    const std::optional<int32_t> depth = scriptPlaceableDepth(runtime, scriptDepth);
    if (!depth || symbol == nullptr) return nullptr;
    CharacterRecord* character = exportedCharacter(parent.movie(), symbol);
    if (character == nullptr) return nullptr;
    return placeScriptChild(runtime, parent, *character, name, *depth, initObject);
}

CharacterRecord* exportedCharacter(const ScriptPlayer& movie, const char* symbol) {
    CharacterRecord* character = ImportLibraries::findExportedCharacter(movie, symbol);
    // Movies before version 6 do not follow placeholders, so an imported symbol gives null there.
    if (movie.lmvVersion() >= kFirstVersionFollowingImports) {
        // Eight placeholders in a row are still resolved. A ninth gives null, which also ends a
        // chain that leads back to itself.
        for (int hops = 0; character != nullptr && character->kind == CharacterKind::ImportPlaceholder; ++hops)
            character = hops < kMostImportHops ? character->importTarget : nullptr;
    }
    return character == nullptr || character->kind == CharacterKind::ImportPlaceholder ? nullptr : character;
}

CharacterRecord* emptyClipCharacter(ScriptPlayer& movie) {
    CharacterDictionary& dictionary = movie.dictionary();
    // The empty sprite is made once per movie and kept in its dictionary under a reserved id, so
    // later calls share it.
    CharacterRecord* character = dictionary.find(kEmptyClipCharacterId);
    if (character == nullptr) {
        const DataSpan tags = emptyClipTags(movie);
        // Returning before create leaves no unfinished entry behind, so a call made once the
        // movie's last bytes are there can still succeed.
        if (tags.empty()) return nullptr;
        character = dictionary.create(kEmptyClipCharacterId);
        if (character == nullptr) return nullptr;
        character->kind = CharacterKind::Sprite;
        character->span = tags;
        character->sprite.frameCount = 1;
    }
    // An entry of another kind under the reserved id is refused.
    return character->kind == CharacterKind::Sprite ? character : nullptr;
}

ScriptThread* attachEmptyClip(LegacyRuntime& runtime, ScriptThread& parent, const char* name, int32_t scriptDepth) {
    const std::optional<int32_t> depth = scriptPlaceableDepth(runtime, scriptDepth);
    if (!depth) return nullptr;
    CharacterRecord* character = emptyClipCharacter(parent.movie());
    if (character == nullptr) return nullptr;
    return placeScriptChild(runtime, parent, *character, name, *depth, nullptr);
}

}  // namespace lumio
