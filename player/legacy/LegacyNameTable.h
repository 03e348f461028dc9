#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObserver.h"
#include "platform/gc/GCRoot.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

class CorePlayer;

// The names the player keeps interned for its whole life, by position in the table of names the
// runtime keeps (LegacyNameTable.cpp); the clip event names follow them, by event index.
enum class LegacyPlayerName : uint8_t {
    kProto,
    kConstructor,
    kHiddenConstructor,
    kArguments,
    kResolve,
    kLength,
    kObject,
    kFunction,
    kPrototype,
    kCount,
};

// The player's table of interned legacy names: equal texts share one StringRep16, so names compare by
// pointer (the name values of tag 5). An interned name knows its lower-case twin and, when its text is
// a decimal integer, that integer.
//
// Open addressing over a power-of-two capacity in system memory. A slot holds 0 (never used), 1 (a
// tombstone: a name that died) or the name's address with its low three bits replaced by the low
// three bits of the text's first unit, a quick reject before the texts are compared. The probe starts
// at the text's hash (h = unit xor (h << 4) xor (h >> 28), arithmetic, over the units) and steps 7, 8,
// 9, ... Texts compare by the legacy rule: code-page and UTF-16 texts are equal only when both are ASCII.
//
// The table and its cache of index names hold their names weakly: before every sweep the names the
// collector left unmarked become tombstones (and empty cache entries). The player's own names (the
// LegacyPlayerName table and the clip event names) are rooted for the table's life.
class LegacyNameTable final : public StringInterner, private pelgc::GCObserver {
public:
    static constexpr uint32_t kInitialCapacity = 1024;
    // Capacities stay below this; a larger request stops the process as too large.
    static constexpr uint32_t kCapacityLimit = uint32_t{1} << 29;
    static constexpr int32_t kInitialIndexCacheSize = 100;
    // The cache grows by a quarter at a time for an index just past its end, up to this index.
    static constexpr int32_t kLargestCachedIndex = 999999;
    static constexpr std::size_t kClipEventNameCount = 26;

    explicit LegacyNameTable(CorePlayer& player);
    ~LegacyNameTable() override;
    LegacyNameTable(const LegacyNameTable&) = delete;
    LegacyNameTable& operator=(const LegacyNameTable&) = delete;

    // The interned name of the text: the name already in the table, else the text itself, now interned
    // (flattened first; a copy when it lives on another player's heap). The empty text gives the
    // player's one empty string.
    [[nodiscard]] StringRep16* internString16(StringRep16* text) override;
    // The interned name of units (length of them; code-page units when legacy), made when missing.
    [[nodiscard]] StringRep16* internUnits(const char16_t* units, uint32_t length, bool legacy);
    // The interned name of C text as content of that LMV version decodes it: UTF-8 from version 6,
    // the system code page before. Null or empty text gives the empty string.
    [[nodiscard]] StringRep16* internText(const char* text, int32_t lmvVersion);
    // The decimal name of an integer; non-negative indices below the cache size are kept once made.
    [[nodiscard]] StringRep16* nameForIndex(int32_t index);

    [[nodiscard]] StringRep16* playerName(LegacyPlayerName name) const {
        return kept_[static_cast<std::size_t>(name)];
    }
    // The handler name of a clip event index (0 to 25; index 17's is the empty string).
    [[nodiscard]] StringRep16* clipEventName(std::size_t index) const {
        return kept_[static_cast<std::size_t>(LegacyPlayerName::kCount) + index];
    }

    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] uint32_t liveCount() const { return live_; }
    [[nodiscard]] uint32_t tombstoneCount() const { return tombstones_; }
    [[nodiscard]] int32_t indexCacheSize() const { return indexCacheSize_; }

private:
    static constexpr std::size_t kKeptCount = static_cast<std::size_t>(LegacyPlayerName::kCount) + kClipEventNameCount;

    struct Probe {
        uint32_t slot;
        bool found;
    };

    // Before the sweep: unmarked names become tombstones, unmarked cache entries empty.
    void presweep() override;
    // The slot of the text's name, else the first tombstone passed, else the empty slot that ended the
    // probe; the table is rebuilt first when it is too full.
    [[nodiscard]] Probe findNameSlot(const char16_t* units, bool legacy, int32_t hash);
    // Stores a new name in the slot the probe gave, then gives it its integer and lower-case twin.
    void insertName(StringRep16* name, uint32_t slot);
    void rehash(uint32_t newCapacity);
    [[nodiscard]] StringRep16* internedOrAdopted(StringRep16* text);

    CorePlayer& player_;
    uintptr_t* slots_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t live_ = 0;
    uint32_t tombstones_ = 0;
    StringRep16** indexNames_ = nullptr;
    int32_t indexCacheSize_ = 0;
    StringRep16* kept_[kKeptCount] = {};
    pelgc::GCRoot keptRoot_;
};

}  // namespace lumio
