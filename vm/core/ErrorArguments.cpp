#include "vm/core/ErrorArguments.h"

#include "vm/core/TextBuilder.h"
#include "vm/core/VmCore.h"

namespace vexcore {

String* ErrorArguments::fromCString(VmCore& core, const char* text) {
    return core.newStringUTF8(text != nullptr ? text : "", -1);
}

String* ErrorArguments::fromAtom(VmCore& core, Atom value) {
    TextBuilder text(&core);
    text.writeAtom(value);
    return text.toString();
}

String* ErrorArguments::fromMultiname(VmCore& core, const Multiname* name) {
    if (name == nullptr) return core.constant(CoreString::kEmpty);
    TextBuilder text(&core);
    text.writeMultiname(*name);
    return text.toString();
}

}  // namespace vexcore
