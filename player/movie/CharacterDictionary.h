#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "player/movie/CharacterRecord.h"
#include "player/movie/fonts/FontNameTables.h"

namespace lumio {

class LmvReader;

// A movie's characters by id: 128 buckets by id & 0x7F, each a chain with the newest record first, and
// the freed list of records that FreeCharacter took out while nodes may still show them.
class CharacterDictionary {
public:
    static constexpr int kBuckets = 128;

    explicit CharacterDictionary(ScriptPlayer* movie) : movie_(movie) {}
    ~CharacterDictionary();
    CharacterDictionary(const CharacterDictionary&) = delete;
    CharacterDictionary& operator=(const CharacterDictionary&) = delete;

    // A new record for id at the head of its bucket, or null when the id is defined already.
    CharacterRecord* create(uint16_t id);
    // The record of id, import placeholders followed; null when absent or still unresolved.
    [[nodiscard]] CharacterRecord* find(uint16_t id) const;
    // The record stored under id itself (a placeholder stays a placeholder).
    [[nodiscard]] CharacterRecord* findOwn(uint16_t id) const;
    // Unlinks every record of id. destroy frees them; otherwise (FreeCharacter) they move to the freed
    // list with the id kFreedId, so nodes that show them stay valid until the movie goes.
    void remove(uint16_t id, bool destroy);

    // Handles one definition tag of the catalogue that makes a character, the reader just after the tag
    // header. Answers the new record, or null when the id was defined already (the tag is read over) or
    // the tag is not a character definition. A tag too short for its fields sets the reader's error flag.
    CharacterRecord* defineFromTag(uint16_t code, LmvReader& reader);
    // The tags that change an existing character: FreeCharacter, and those that attach data to one
    // (DefineButtonSound, DefineButtonCxform, CSMTextSettings, DefineScalingGrid, VideoFrame). False when
    // the tag is not one of them.
    bool changeFromTag(uint16_t code, LmvReader& reader);

    // ExportAssets: names characters for other movies; the newest record under a name wins and an earlier
    // one loses its export name. Names of ids not in the dictionary are dropped; a read error stops.
    void exportFromTag(LmvReader& reader);
    // Names record for other movies, as one entry of ExportAssets.
    void exportCharacter(CharacterRecord& record, const std::string& name);
    // The character exported under name, or null.
    [[nodiscard]] CharacterRecord* findExported(std::string_view name) const;

    // The movie's fonts by name and style.
    [[nodiscard]] FontNameTables& fontNames() { return fontNames_; }
    [[nodiscard]] const FontNameTables& fontNames() const { return fontNames_; }

    // Frees every record, the freed list's too.
    void clear();

    // Every record in the buckets, for checks and teardown: calls visit(record) in bucket order.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (CharacterRecord* head : buckets_)
            for (CharacterRecord* record = head; record != nullptr; record = record->next) visit(*record);
    }
    [[nodiscard]] const CharacterRecord* freedList() const { return freed_; }

private:
    // The span from the reader's position to its tag end.
    [[nodiscard]] DataSpan spanToTagEnd(const LmvReader& reader, int32_t from) const;

    ScriptPlayer* movie_;
    std::array<CharacterRecord*, kBuckets> buckets_{};
    CharacterRecord* freed_ = nullptr;
    std::unordered_map<std::string, CharacterRecord*> exports_;
    FontNameTables fontNames_;
};

}  // namespace lumio
