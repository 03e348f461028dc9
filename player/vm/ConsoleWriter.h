#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "vm/core/OutputStream.h"

namespace lumio {

class PlayerVmOwner;

// The console of a player's core: text is gathered into lines; each line feed hands the line (empty
// or not) to the player's trace output and starts a new one. A zero byte ends a zero-terminated
// write; a counted write takes its count. A copy of each line can go elsewhere too (a debugging tool).
class ConsoleWriter final : public vexcore::OutputStream {
public:
    explicit ConsoleWriter(PlayerVmOwner& owner) : owner_(owner) {}

    void write(const char* text) override;
    void writeBytes(const char* bytes, std::size_t count) override;
    // Also hands every line to copy (none: the lines go to the trace output alone).
    void setLineCopy(std::function<void(std::string_view)> copy) { copy_ = std::move(copy); }

private:
    void put(char unit);

    PlayerVmOwner& owner_;
    std::string line_;
    std::function<void(std::string_view)> copy_;
};

}  // namespace lumio
