/*
 * Builds a date on its script-object base, prints it in the full layout for debugging and recovers
 * it from an atom.
 */
#include "vm/builtins/DateObject.h"

#include "vm/builtins/DateFormatter.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

DateObject::DateObject(DispatchTable* vtable, ScriptObject* prototype) : ScriptObject(vtable, prototype) {}

void DateObject::format(TextWriter& writer) {
    const DateFormatter::Text text = DateFormatter::format(time_, DateFormat::full);
    writer.writeChar('<');
    for (char c : text.view()) writer.writeChar(c);
    writer.writeCString(">@").writeHex(toAtom());
}

// The tag is tested first, so only an object atom is unpacked and cast.
DateObject* DateObject::fromAtom(Atom value) {
    return isObjectAtom(value) ? dynamic_cast<DateObject*>(atomObject(value)) : nullptr;
}

}  // namespace vexcore
