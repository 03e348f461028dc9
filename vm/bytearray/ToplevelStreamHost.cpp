/*
 * Gives stream code what it needs to raise script errors: the toplevel's core, and the builtin
 * error class that matches a StreamErrorKind.
 */
#include "vm/bytearray/ToplevelStreamHost.h"

#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The core pointer is dereferenced unchecked, so the toplevel must have its core before a stream
// asks for it.
VmCore& ToplevelStreamHost::core() { return *toplevel_.core(); }

ErrorClass& ToplevelStreamHost::errorClass(StreamErrorKind kind) {
    switch (kind) {
        case StreamErrorKind::kTypeError:
            return toplevel_.errorClassById(BuiltinClassId::TypeError);
        case StreamErrorKind::kRangeError:
            return toplevel_.errorClassById(BuiltinClassId::RangeError);
        case StreamErrorKind::kArgumentError:
            return toplevel_.errorClassById(BuiltinClassId::ArgumentError);
        case StreamErrorKind::kIOError:
            return toplevel_.errorClassById(BuiltinClassId::IOError);
        case StreamErrorKind::kMemoryError:
            return toplevel_.errorClassById(BuiltinClassId::MemoryError);
        case StreamErrorKind::kEOFError:
            return toplevel_.errorClassById(BuiltinClassId::EOFError);
    }
    // Reached only by a value outside the cases above; the plain Error class keeps the returned
    // reference valid.
    return toplevel_.errorClassById(BuiltinClassId::Error);
}

}  // namespace vexcore
