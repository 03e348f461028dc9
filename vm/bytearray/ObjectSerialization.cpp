/*
 * Hands one value to the toplevel's AMF0 routines or to an AMF3 reader or writer that lives on the
 * stack.
 */
#include "vm/bytearray/ObjectSerialization.h"

#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

Atom ObjectSerialization::readObject(Toplevel& toplevel, DataInput& input) {
    if (input.objectEncoding() < DataStreamBase::kAmf3) return toplevel.readAmf0Object(input);
    // The reader ends with this call, so a reference cannot reach a value read by an earlier one.
    Amf3Reader reader(toplevel, input);
    return reader.readAtom();
}

void ObjectSerialization::writeObject(Toplevel& toplevel, DataOutput& output, Atom value) {
    if (output.objectEncoding() < DataStreamBase::kAmf3) return toplevel.writeAmf0Object(output, value);
    Amf3Writer writer(toplevel, output);
    writer.writeAtom(value);
}

}  // namespace vexcore
