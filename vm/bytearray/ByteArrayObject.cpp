/*
 * Gives scripts an object over a native byte array, in which a name that reads as an index reaches
 * one byte and other names reach ScriptObject's properties. Atom and multiname accesses both pass
 * through an indexOfName overload, then meet in the three uint methods, so the rules for bounds
 * and conversion are kept in one place. The remaining code recovers the object from an atom,
 * reports its memory use and turns its bytes into a string.
 */
#include "vm/bytearray/ByteArrayObject.h"

#include <cstring>
#include <vector>

#include "vm/bytearray/ByteOrder.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// array_ is built from host_, so host_ must stay declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
ByteArrayObject::ByteArrayObject(DispatchTable* vtable, ScriptObject* prototype, Toplevel& toplevel)
    : ScriptObject(vtable, prototype), host_(toplevel), array_(host_) {}

ByteArrayObject* ByteArrayObject::fromAtom(Atom value) {
    if (!isObjectAtom(value)) return nullptr;
    // The cast gives null for a script object of another class, so callers see the same answer as
    // for a non-object atom.
    return dynamic_cast<ByteArrayObject*>(atomObject(value));
}

std::size_t ByteArrayObject::bytesUsed() const {
    // Copy-on-write bytes belong to someone else.
    const std::size_t own = array_.isCopyOnWrite() ? 0 : array_.capacity();
    return ScriptObject::bytesUsed() + own;
}

String* ByteArrayObject::bytesAsText() {
    VmCore& vm = *core();
    const uint32_t length = array_.length();
    const uint8_t* bytes = array_.data();
    // Leaving here keeps the code below from reading or searching bytes that may have no address.
    if (length == 0) return vm.constant(CoreString::kEmpty);
    // 1. A UTF-16 byte-order mark: the rest as whole 16-bit units of that order.
    if (length > 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool little = bytes[0] == 0xFF;
        // An odd last byte is dropped: length 7 gives (7 - 2) / 2 = 2 units, and length 3 gives
        // none. A mark with nothing after it fails the length test above and is read as UTF-8.
        const uint32_t units = (length - 2) / 2;
        std::vector<char16_t> text(units);
        for (uint32_t i = 0; i < units; ++i) text[i] = byteorder::loadU16(bytes + 2 + 2 * i, little);
        return vm.newStringUTF16(text.data(), static_cast<int32_t>(units));
    }
    // 2. Otherwise lenient UTF-8 up to the first zero byte, a UTF-8 byte-order mark skipped.
    uint32_t start = 0;
    if (length > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    const void* zero = std::memchr(bytes + start, 0, length - start);
    // The offset counts from bytes, not from start, so the length passed on is end - start. For EF
    // BB BF 41 00 42, start is 3 and end is 4, leaving the single byte 41.
    const uint32_t end = zero != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - bytes) : length;
    return vm.newStringUTF8(reinterpret_cast<const char*>(bytes + start), static_cast<int32_t>(end - start), false);
}

// ---- Element access ----------------------------------------------------------------------------------

bool ByteArrayObject::indexOfName(Atom name, uint32_t& index) {
    if (isIntegerAtom(name)) {
        const int64_t value = atomIntegerValue(name);
        // -1 and 2^32 are refused before the cast could wrap them onto a real index; they go on as
        // ordinary property names.
        if (value < 0 || value > int64_t{UINT32_MAX}) return false;
        index = static_cast<uint32_t>(value);
        return true;
    }
    return isStringAtom(name) && atomString(name)->parseIndex(index);
}

bool ByteArrayObject::indexOfName(const Multiname* name, uint32_t& index) {
    // These forms are turned away first, since the code below needs a name that is already
    // complete.
    if (name->isAttribute() || name->isRuntimeName() || name->isRuntimeNamespace() || name->name() == nullptr) {
        return false;
    }
    const NamespaceSet* set = name->namespaceSet();
    const Namespace* ns = name->singleNamespace();
    // A namespace set, when present, decides alone and needs only to contain the public namespace.
    // With neither a set nor a single namespace the name is no index.
    const bool isPublic = set != nullptr ? set->containsPublic() : ns != nullptr && ns->isPublic();
    return isPublic && name->name()->parseIndex(index);
}

Atom ByteArrayObject::getUintProperty(uint32_t index) {
    const std::optional<uint8_t> byte = array_.byteAt(index);
    // The test is for presence, not value: a stored zero byte comes back as the number 0.
    return byte ? VmCore::uintToAtom(*byte) : kUndefinedAtom;
}

void ByteArrayObject::setUintProperty(uint32_t index, Atom value) {
    // Conversion finishes before the array is touched. 300 is stored as 44 (300 - 256), and -1 as
    // 255.
    array_.setByteAt(index, static_cast<uint8_t>(core()->toUInt32(value)));
}

bool ByteArrayObject::hasUintProperty(uint32_t index) { return index < array_.length(); }

Atom ByteArrayObject::getAtomProperty(Atom name) {
    uint32_t index = 0;
    // An index past the end ends here as undefined; ScriptObject is not asked, so no ordinary
    // property can show through.
    if (indexOfName(name, index)) return getUintProperty(index);
    return ScriptObject::getAtomProperty(name);
}

void ByteArrayObject::setAtomProperty(Atom name, Atom value) {
    uint32_t index = 0;
    if (indexOfName(name, index)) {
        setUintProperty(index, value);
        return;
    }
    ScriptObject::setAtomProperty(name, value);
}

bool ByteArrayObject::hasAtomProperty(Atom name) {
    uint32_t index = 0;
    if (indexOfName(name, index)) return hasUintProperty(index);
    return ScriptObject::hasAtomProperty(name);
}

Atom ByteArrayObject::getMultinameProperty(const Multiname* name) {
    uint32_t index = 0;
    if (indexOfName(name, index)) return getUintProperty(index);
    return ScriptObject::getMultinameProperty(name);
}

void ByteArrayObject::setMultinameProperty(const Multiname* name, Atom value) {
    uint32_t index = 0;
    // An index name in a namespace that is not public fails this test and is stored as an ordinary
    // property instead of a byte.
    if (indexOfName(name, index)) {
        setUintProperty(index, value);
        return;
    }
    ScriptObject::setMultinameProperty(name, value);
}

bool ByteArrayObject::hasMultinameProperty(const Multiname* name) {
    uint32_t index = 0;
    if (indexOfName(name, index)) return hasUintProperty(index);
    return ScriptObject::hasMultinameProperty(name);
}

}  // namespace vexcore
