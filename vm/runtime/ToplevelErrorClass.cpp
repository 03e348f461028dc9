#include "vm/runtime/ToplevelErrorClass.h"

#include <string>

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ToplevelErrorClass::ToplevelErrorClass(Toplevel& toplevel, BuiltinClassId id)
    : ErrorClass(toplevel.core()->scriptThrower()), toplevel_(toplevel), id_(id) {}

Atom ToplevelErrorClass::constructError(String* message, int32_t id) {
    ClassClosure* errorClass = toplevel_.builtinClassIfDefined(id_);
    if (errorClass == nullptr) {
        // An error while the builtin block sets itself up means a damaged image: say which.
        std::string text = "error before the builtin error classes exist: ";
        text += StringUtf8Buffer(message).data();
        BlockErrorReporter::stop(text.c_str());
    }
    Atom argv[3] = {errorClass->toAtom(), message != nullptr ? stringAtom(message) : kNullStringAtom,
                    VmCore::intToAtom(id)};
    return errorClass->construct(2, argv);
}

}  // namespace vexcore
