#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/sharedobject/SharedObjectPaths.h"
#include "player/legacy/amf/SharedObjectFields.h"

namespace lumio {

class LegacyRuntime;
class LegacySharedObjectList;

// The native side of one legacy shared object: its paths, its record fields and the image last
// written or read, against which flush decides whether the data changed (no change tracking marks
// legacy data members). The shared object owns it; while it lives it is in its runtime's list.
struct LegacySharedObjectRecord {
    SharedObjectFields fields;
    std::string name;
    SharedObjectPaths paths;
    std::vector<uint8_t> snapshot;
    bool dirty = false;
    // The list that holds the record; null once the list has gone.
    LegacySharedObjectList* list = nullptr;
};

// Record flags: stored on disk, a local object, secure.
inline constexpr uint32_t kLegacySharedObjectOnDisk = 0x1;
inline constexpr uint32_t kLegacySharedObjectLocal = 0x4;
inline constexpr uint32_t kLegacySharedObjectSecure = 0x8;

// The file image of the record's data; *wrote tells whether a member was written.
[[nodiscard]] std::vector<uint8_t> legacySharedObjectImage(LegacyRuntime& runtime, LegacySharedObjectRecord& record,
                                                           bool* wrote);
// Writes the image when the data changed since the last write (an image without members removes the
// file); true when the store holds the data.
bool flushLegacySharedObject(LegacyRuntime& runtime, LegacySharedObjectRecord& record);

// The live legacy shared objects of one runtime (so of one player), newest first: found again by a
// later getLocal, marked changed when their site's store is emptied, written when the player stops.
class LegacySharedObjectList {
public:
    explicit LegacySharedObjectList(LegacyRuntime& runtime) : runtime_(runtime) {}
    // Records that outlive the list no longer reach it.
    ~LegacySharedObjectList();
    LegacySharedObjectList(const LegacySharedObjectList&) = delete;
    LegacySharedObjectList& operator=(const LegacySharedObjectList&) = delete;

    void add(LegacySharedObjectRecord& record);
    void remove(LegacySharedObjectRecord& record);
    // The first live local record of the identity key (ASCII case-insensitive) and secure flag.
    [[nodiscard]] LegacySharedObjectRecord* findLocal(const std::string& identityKey, bool secure) const;
    // Every live record stored in the host folder (ASCII case-insensitive) is written at its next flush.
    void markFolderChanged(const std::string& storeHostDir);
    // Flushes every live record, newest first: the player stops or its content goes.
    void flushAll();
    // Flushes every live record, then lets go of them: each object keeps its data, now plain, but is
    // no longer found nor written again. The content goes.
    void closeAll();
    [[nodiscard]] LegacyRuntime& runtime() const { return runtime_; }

private:
    LegacyRuntime& runtime_;
    std::vector<LegacySharedObjectRecord*> records_;
};

}  // namespace lumio
