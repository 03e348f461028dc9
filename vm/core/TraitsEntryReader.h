#pragma once

#include <cstdint>

#include "vm/core/BlockByteReader.h"
#include "vm/format/BlockFormat.h"

namespace vexcore {

// One entry of a trait list as the binding, layout and metadata walks read it again from the block.
struct TraitsEntry {
    uint32_t nameIndex = 0;
    TraitKind kind = TraitKind::Slot;
    bool isFinal = false;
    bool isOverride = false;
    uint32_t slotId = 0;
    uint32_t typeIndex = 0;
    uint32_t valueIndex = 0;
    uint8_t valueKind = 0;
    uint32_t methodIndex = 0;
    uint32_t classIndex = 0;
    // Block offset of the metadata count; 0 without metadata.
    uint32_t metadataPos = 0;

    [[nodiscard]] bool isSlotKind() const {
        return kind == TraitKind::Slot || kind == TraitKind::Const || kind == TraitKind::Class;
    }
    [[nodiscard]] bool isMethodKind() const {
        return kind == TraitKind::Method || kind == TraitKind::Getter || kind == TraitKind::Setter;
    }
};

// Reads the entries of a trait list the parser already checked.
class TraitsEntryReader {
public:
    // reader stands on the trait count; position 0 (types made at run time, such as vector
    // specialisations) means the type has no list of its own.
    explicit TraitsEntryReader(BlockByteReader reader)
        : reader_(reader), remaining_(reader_.position() == 0 ? 0 : reader_.u30()), count_(remaining_) {}

    [[nodiscard]] uint32_t count() const { return count_; }
    // The next entry; false at the end.
    bool next(TraitsEntry& entry) {
        if (remaining_ == 0) return false;
        --remaining_;
        entry = TraitsEntry{};
        entry.nameIndex = reader_.u30();
        const uint8_t kindByte = reader_.u8();
        entry.kind = static_cast<TraitKind>(kindByte & trait_attributes::kKindMask);
        entry.isFinal = (kindByte & trait_attributes::kFinal) != 0;
        entry.isOverride = (kindByte & trait_attributes::kOverride) != 0;
        if (entry.kind == TraitKind::Slot || entry.kind == TraitKind::Const) {
            entry.slotId = reader_.u30();
            entry.typeIndex = reader_.u30();
            entry.valueIndex = reader_.u30();
            if (entry.valueIndex != 0) entry.valueKind = reader_.u8();
        } else if (entry.kind == TraitKind::Class) {
            entry.slotId = reader_.u30();
            entry.classIndex = reader_.u30();
        } else {
            (void)reader_.u30();
            entry.methodIndex = reader_.u30();
        }
        if ((kindByte & trait_attributes::kMetadata) != 0) {
            entry.metadataPos = reader_.position();
            const uint32_t items = reader_.u30();
            for (uint32_t i = 0; i < items; ++i) (void)reader_.u30();
        }
        return true;
    }

private:
    BlockByteReader reader_;
    uint32_t remaining_;
    uint32_t count_;
};

}  // namespace vexcore
