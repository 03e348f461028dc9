#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class DataInput;
class DataOutput;
class Toplevel;

// readObject and writeObject of a byte stream: the stream's objectEncoding chooses the format, AMF3
// for 3 and above, AMF0 below (which the toplevel supplies: the VM's base toplevel raises
// ArgumentError 1508 naming "objectEncoding"). Each call serialises one value with fresh reference
// tables, in big-endian order whatever the stream's own byte order.
class ObjectSerialization {
public:
    [[nodiscard]] static Atom readObject(Toplevel& toplevel, DataInput& input);
    static void writeObject(Toplevel& toplevel, DataOutput& output, Atom value);
};

}  // namespace vexcore
