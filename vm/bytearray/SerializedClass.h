#pragma once

#include <cstdint>

#include "vm/core/AtomValueList.h"

namespace vexcore {

class String;
class Toplevel;
class Traits;

// What the object serialisers write of a class: its alias (the empty string without one), whether
// its instances carry dynamic properties or write themselves (IExternalizable), and its sealed
// members: public variables and read-write accessors, none marked [Transient], variables before
// accessors and each group by name, so that the output of one class does not change from run to run.
struct SerializedClass {
    String* alias = nullptr;  // kept alive by the names list it was described into
    bool dynamic = false;
    bool externalizable = false;
    uint32_t firstSealedName = 0;  // in that list
    uint32_t sealedCount = 0;

    // Appends the alias, then the sealed names, to names. An externalizable class has no sealed
    // names, and must have an alias: ArgumentError 2004 otherwise.
    [[nodiscard]] static SerializedClass describe(Toplevel& toplevel, Traits* traits, AtomValueList& names);
};

}  // namespace vexcore
