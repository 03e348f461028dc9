#pragma once

#include "platform/system/LocalConnectionSegment.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class LocalConnectionArea;

// The operations of local connections on the shared area: the registered connection names and the one
// message slot. Each takes the area's lock and gives it back on every path; without an area, or when
// the lock cannot be taken, each does nothing and answers its failure value.
class LocalConnectionStore {
public:
    // How long a posted message waits for its receiver, in ticks.
    static constexpr int32_t kMessageLifetime = 300;
    // The room readTargetName is given when a message is posted.
    static constexpr int32_t kTargetNameBuffer = 1024;

    enum class PostResult : int32_t { kNotPosted = 0, kPosted = 1, kRefused = 2 };

    // The ticks come from the area's clock (1/60 s since boot) unless a tick source is given.
    using TickSource = int32_t (*)(void* context);
    explicit LocalConnectionStore(LocalConnectionArea& area, TickSource ticks = nullptr, void* tickContext = nullptr);

    [[nodiscard]] int32_t currentTick() const;
    [[nodiscard]] static constexpr int32_t messageLifetime() { return kMessageLifetime; }

    // The entry that a search for kind accepts, or the list's final empty text when none matches; null
    // without an area or when the list is corrupt. Read without the lock.
    [[nodiscard]] const char* findEntry(std::string_view name, int32_t kind) const;
    [[nodiscard]] int32_t entryVersion(std::string_view name, int32_t kind);
    // Pointers into the area: a caller that keeps the names copies them at once.
    [[nodiscard]] std::vector<const char*> listNames(std::string_view prefix, std::string_view suffix);
    bool removeName(std::string_view name, int32_t kind);
    bool addName(std::string_view name, int32_t findKind, int32_t kind, char versionChar);
    bool readTargetName(char* buffer, int32_t bufferSize);

    // Posts when the slot is free: refused (and cleared) when no entry of the target name matches kind;
    // from content version 9 on an entry of another version than expectedVersion refuses it too, and
    // above version 10 the refused message is cleared.
    PostResult postMessage(std::span<const uint8_t> bytes, int32_t contentVersion, int32_t expectedVersion,
                           int32_t kind);
    bool clearMessage();
    // A message older than its lifetime is cleared, and every entry of its target name removed.
    bool expireMessage();
    // The pending message inside the area (read without the lock afterwards); nullopt when none.
    [[nodiscard]] std::optional<std::span<const uint8_t>> peekMessage();

private:
    // Holds the area's lock for one operation.
    class Locked;

    [[nodiscard]] std::optional<LocalConnectionSegment> segment() const;

    LocalConnectionArea& area_;
    TickSource ticks_;
    void* tickContext_;
};

}  // namespace platform
