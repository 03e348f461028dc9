#pragma once

#include <cstdint>

namespace lumio {

class CorePlayer;

// The native record behind a connection object, as far as its streams need it so far: the player core
// the connection runs in, whose clock times the streams' meters and whose heap they report.
class ConnectionRecord {
public:
    explicit ConnectionRecord(CorePlayer& player) : player_(player) {}

    [[nodiscard]] CorePlayer& player() const { return player_; }

private:
    CorePlayer& player_;
};

// The owner's player clock in milliseconds (the player core's virtual clock, wrapping 32-bit): the
// one clock of a connection, its streams' meters and the peer-to-peer code. 0 without an owner.
[[nodiscard]] int32_t playerTimerMillis(const ConnectionRecord* owner);

// The bytes of the owner's player heap (its page count times the page size); 0 without an owner.
[[nodiscard]] double playerHeapBytes(const ConnectionRecord* owner);

}  // namespace lumio
