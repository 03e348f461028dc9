#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class DataInput;
class DataOutput;
class Toplevel;

// readObject and writeObject of a byte stream: the stream's objectEncoding chooses the format. This
// toplevel has AMF3 only: an encoding below 3 raises ArgumentError 1508 naming "objectEncoding".
// Each call serialises one value with fresh reference tables, in big-endian order whatever the
// stream's own byte order.
class ObjectSerialization {
public:
    [[nodiscard]] static Atom readObject(Toplevel& toplevel, DataInput& input);
    static void writeObject(Toplevel& toplevel, DataOutput& output, Atom value);
};

}  // namespace vexcore
