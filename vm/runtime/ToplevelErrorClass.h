#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"

namespace vexcore {

class Toplevel;

// The throwing view of one builtin error class of a toplevel: errors are made by constructing the
// class object the toplevel's class table holds for the id (made on first use), with the message
// and the id as the constructor's two arguments, exactly as script code constructs them.
class ToplevelErrorClass final : public ErrorClass {
public:
    ToplevelErrorClass(Toplevel& toplevel, BuiltinClassId id);

    [[nodiscard]] Atom constructError(String* message, int32_t id) override;

private:
    Toplevel& toplevel_;
    BuiltinClassId id_;
};

}  // namespace vexcore
