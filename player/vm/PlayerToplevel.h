#pragma once

#include <cstdint>

#include "vm/runtime/Toplevel.h"

namespace lumio {

class PlayerCodeContext;

// The global scope of one security domain of a player's core: the base toplevel plus what the
// player's natives read of it (its creation time, which getTimer counts from, and its own code
// context).
class PlayerToplevel final : public vexcore::Toplevel {
public:
    [[nodiscard]] static PlayerToplevel* create(vexcore::BlockEnv* blockEnv);

    // Wall-clock milliseconds since 1970 at construction.
    [[nodiscard]] int64_t createdAt() const { return createdAt_; }
    // Milliseconds since construction, as the 32-bit value scripts see (it wraps).
    [[nodiscard]] int32_t millisSinceCreation() const;

    // The toplevel's own code context (engine code run for it), or null.
    [[nodiscard]] PlayerCodeContext* codeContext() const { return codeContext_; }
    void setCodeContext(PlayerCodeContext* context) { codeContext_ = context; }

private:
    explicit PlayerToplevel(vexcore::BlockEnv* blockEnv);

    int64_t createdAt_;
    PlayerCodeContext* codeContext_ = nullptr;
};

}  // namespace lumio
