#include "vm/bytearray/ObjectSerialization.h"

#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// This toplevel serialises AMF3 only.
void requireAmf3(Toplevel& toplevel, uint32_t encoding) {
    if (encoding < DataStreamBase::kAmf3) {
        toplevel.throwArgumentError(ErrorId::InvalidArgument, toplevel.core()->internConstantStringLatin1("objectEncoding"));
    }
}

}  // namespace

Atom ObjectSerialization::readObject(Toplevel& toplevel, DataInput& input) {
    requireAmf3(toplevel, input.objectEncoding());
    Amf3Reader reader(toplevel, input);
    return reader.readAtom();
}

void ObjectSerialization::writeObject(Toplevel& toplevel, DataOutput& output, Atom value) {
    requireAmf3(toplevel, output.objectEncoding());
    Amf3Writer writer(toplevel, output);
    writer.writeAtom(value);
}

}  // namespace vexcore
