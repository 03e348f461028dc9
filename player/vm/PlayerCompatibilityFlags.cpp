/*
 * Builds one compatibility record per content version at compile time, from 0 to the VM's default
 * level, and hands them out by reference. Each record joins the VM's flags for its version with
 * player bits worked out from a table. The records sit in one static array, so the address of a
 * flags pointer is enough to tell whether it came from here.
 */
#include "player/vm/PlayerCompatibilityFlags.h"

#include <array>
#include <cstddef>

namespace lumio {

namespace {

// The content versions at which player switches were added, and the highest bit each one sets
// (bits 0 to that bit are all set from that version on).
struct VersionBits {
    int32_t version;
    int32_t highestBit;
};

constexpr VersionBits kVersionBits[] = {
    {2, 5},   {3, 6},   {4, 18},  {5, 26},  {6, 32},  {7, 36},  {8, 38},
    {9, 39},  {10, 41}, {11, 42}, {13, 43}, {17, 44}, {29, 45},
};

constexpr uint64_t bitsFor(int32_t version) {
    uint64_t bits = 0;
    for (const VersionBits& row : kVersionBits) {
        // Rows must stay in ascending version order, because the last row reached overwrites the
        // earlier ones: version 12 passes the rows up to 11 and ends with bits 0 to 42. highestBit
        // must stay below 63 for the shift to be defined.
        if (version >= row.version) bits = (uint64_t{1} << (row.highestBit + 1)) - 1;
    }
    return bits;
}

constexpr int32_t kHighestVersion = vexcore::CompatibilityFlags::kDefaultLevel;

constexpr std::array<PlayerCompatibilityFlags, kHighestVersion + 1> makeRecords() {
    std::array<PlayerCompatibilityFlags, kHighestVersion + 1> records{};
    for (int32_t version = 0; version <= kHighestVersion; ++version) {
        PlayerCompatibilityFlags& record = records[static_cast<std::size_t>(version)];
        static_cast<vexcore::CompatibilityFlags&>(record) = vexcore::CompatibilityFlags::forLevel(version);
        record.playerBits = bitsFor(version);
    }
    return records;
}

constexpr std::array<PlayerCompatibilityFlags, kHighestVersion + 1> kRecords = makeRecords();

}  // namespace

uint64_t playerBitsForVersion(int32_t version) { return bitsFor(version); }

void initPlayerCompatibilityFlags(PlayerCompatibilityFlags& flags, int32_t version) {
    flags.playerBits |= bitsFor(version);
}

const PlayerCompatibilityFlags& PlayerCompatibilityFlags::forVersion(int32_t version) {
    const int32_t clamped = version < 0 ? 0 : version > kHighestVersion ? kHighestVersion : version;
    return kRecords[static_cast<std::size_t>(clamped)];
}

const PlayerCompatibilityFlags* PlayerCompatibilityFlags::of(const vexcore::CompatibilityFlags* flags) {
    for (const PlayerCompatibilityFlags& record : kRecords) {
        // Addresses are compared, not contents, so a copy of a record gives null.
        if (flags == &record) return &record;
    }
    return nullptr;
}

}  // namespace lumio
