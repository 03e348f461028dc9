#pragma once

#include "vm/core/Atom.h"
#include "vm/workers/SharedItem.h"

#include <memory>

namespace vexcore {

class Toplevel;

// Values handed to other workers through shared properties and message channels: Worker and
// MessageChannel objects travel as references to their worker or channel (and arrive as the receiving
// core's object for it); every other value as SharedValues makes it.
class MessageItems {
public:
    [[nodiscard]] static std::unique_ptr<SharedItem> makeItem(Toplevel& toplevel, Atom value);
};

}  // namespace vexcore
