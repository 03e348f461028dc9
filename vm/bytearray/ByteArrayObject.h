#pragma once

#include <cstdint>

#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class Toplevel;

// An instance of lumio.utils::ByteArray: a script object that embeds its native ByteArray (and the
// stream host the array raises its errors through). Names that are array indices read and write
// single bytes: reading at or past the length gives undefined, storing extends the length and keeps
// the low 8 bits of the value converted to uint. Other names are the object's ordinary properties.
class ByteArrayObject final : public ScriptObject {
public:
    ByteArrayObject(DispatchTable* vtable, ScriptObject* prototype, Toplevel& toplevel);
    // Destroys the embedded array (its bytes go unless another worker's array shares them).
    ~ByteArrayObject() override = default;

    [[nodiscard]] ByteArray& array() { return array_; }
    [[nodiscard]] Toplevel& scriptToplevel() const { return host_.scriptToplevel(); }

    // The ByteArray an atom holds, or null when it holds something else.
    [[nodiscard]] static ByteArrayObject* fromAtom(Atom value);

    // The bytes as text: a UTF-16 byte-order mark (FF FE or FE FF) selects UTF-16, anything else is
    // read as lenient UTF-8 (a UTF-8 byte-order mark skipped) up to the first zero byte.
    [[nodiscard]] String* bytesAsText();

    [[nodiscard]] std::size_t bytesUsed() const override;

    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;
    Atom getMultinameProperty(const Multiname* name) override;
    void setMultinameProperty(const Multiname* name, Atom value) override;
    [[nodiscard]] bool hasMultinameProperty(const Multiname* name) override;
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;

private:
    // The byte index a name stands for: an integer 0 .. 2^32 - 1 or a text that reads as one.
    [[nodiscard]] static bool indexOfName(Atom name, uint32_t& index);
    [[nodiscard]] static bool indexOfName(const Multiname* name, uint32_t& index);

    ToplevelStreamHost host_;
    ByteArray array_;
};

}  // namespace vexcore
