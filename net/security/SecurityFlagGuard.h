#pragma once

#include "net/security/SecurityContextTable.h"

namespace lumio {

// Sets one of the player's security switches for a scope and restores it at the end, however the
// scope is left.
template <bool SecurityContextTable::*Switch>
class SecurityFlagGuard {
public:
    SecurityFlagGuard(SecurityContextTable& table, bool value) : table_(table), saved_(table.*Switch) {
        table.*Switch = value;
    }
    ~SecurityFlagGuard() { table_.*Switch = saved_; }
    SecurityFlagGuard(const SecurityFlagGuard&) = delete;
    SecurityFlagGuard& operator=(const SecurityFlagGuard&) = delete;

private:
    SecurityContextTable& table_;
    bool saved_;
};

// The switch of security reports to a connected debugger.
using PlayerFlagGuard = SecurityFlagGuard<&SecurityContextTable::reportsEnabled>;
// The switch of the local security dialog (no native probe silences it yet).
using PlayerDialogFlagGuard = SecurityFlagGuard<&SecurityContextTable::dialogEnabled>;

}  // namespace lumio
