#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class ByteArrayObject;
class Toplevel;

// The class object of lumio.utils::ByteArray. It keeps defaultObjectEncoding (initially 3, stored
// without any check), which every new instance takes as its objectEncoding; its prototype is a plain
// Object.
class ByteArrayClass final : public ClassClosure {
public:
    explicit ByteArrayClass(DispatchTable* classTable);

    [[nodiscard]] uint32_t defaultObjectEncoding() const { return defaultObjectEncoding_; }
    void setDefaultObjectEncoding(uint32_t encoding) { defaultObjectEncoding_ = encoding; }

    // The ByteArray class object of a toplevel.
    [[nodiscard]] static ByteArrayClass& of(Toplevel& toplevel);
    // A new empty array as engine code makes one: through the class with no constructor arguments.
    [[nodiscard]] static ByteArrayObject* newByteArray(Toplevel& toplevel);

    // The creation procedure of ByteArray and its subclasses.
    static ScriptObject* createByteArrayInstance(ClassClosure* classObject);

private:
    uint32_t defaultObjectEncoding_ = 3;
};

}  // namespace vexcore
