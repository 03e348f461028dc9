#include "player/debugger/DebugValueRecords.h"

#include <cstdio>
#include <string>

#include "player/core/ByteOutputBuffer.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace lumio::debugvalues {

namespace {

// The id of a value in records: its atom as a 64-bit number.
uint64_t recordIdOf(vexcore::Atom value) { return static_cast<uint64_t>(value); }

void putRecordHeader(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name, TypeCode type, uint32_t flags) {
    out.putU64(parentId);
    out.putString(name);
    out.putU16(static_cast<uint16_t>(type));
    out.putU32(flags);
}

// What follows the id of an object or namespace: 32-bit 0, the function mark, 16-bit 0.
void putReferenceTail(ByteOutputBuffer& out, uint64_t id, bool isFunction) {
    out.putU64(id);
    out.putU32(0);
    out.putU16(isFunction ? 1 : 0);
    out.putU16(0);
}

bool isPublicWithoutUriNamespace(const vexcore::Namespace* ns) {
    return ns->kind() == vexcore::Namespace::kPublic && (ns->uri() == nullptr || ns->uri()->length() == 0);
}

std::string recordHexOf(uint64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llx", static_cast<unsigned long long>(value));
    return digits;
}

std::string recordUtf8(const vexcore::String* text) {
    if (text == nullptr) return {};
    const vexcore::StringUtf8Buffer bytes(text);
    return {bytes.data(), static_cast<std::size_t>(bytes.length())};
}

// The value of one digit in base 16 (either case), or -1.
int32_t debugDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TypeCode typeCodeOf(vexcore::Atom value) {
    if (vexcore::isUndefinedAtom(value)) return TypeCode::kUndefined;
    if (vexcore::isNullAtom(value)) return TypeCode::kNull;
    if (vexcore::isIntegerAtom(value) || vexcore::isDoubleAtom(value)) return TypeCode::kNumber;
    if (vexcore::isBooleanAtom(value)) return TypeCode::kBoolean;
    if (vexcore::isStringAtom(value)) return TypeCode::kString;
    if (vexcore::isNamespaceAtom(value)) return TypeCode::kNamespace;
    return TypeCode::kObject;
}

uint32_t namespaceFlags(const vexcore::Namespace* ns) {
    if (ns == nullptr) return 0;
    switch (ns->kind()) {
        case vexcore::Namespace::kPrivate: return kPrivateMember;
        case vexcore::Namespace::kProtected:
        case vexcore::Namespace::kStaticProtected: return kProtectedMember;
        case vexcore::Namespace::kPackageInternal: return kInternalMember;
        case vexcore::Namespace::kPublic: return isPublicWithoutUriNamespace(ns) ? 0 : kPackagePublicMember;
        default: return 0;
    }
}

void writeVariable(vexcore::VmCore& core, ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name,
                   vexcore::Atom value, uint32_t flags, const SentObjectSink& sent) {
    const TypeCode type = typeCodeOf(value);
    putRecordHeader(out, parentId, name, type, flags);
    switch (type) {
        case TypeCode::kBoolean: out.putU8(value == vexcore::kTrueAtom ? 1 : 0); return;
        case TypeCode::kNumber:
        case TypeCode::kString: out.putString(core.atomToString(value)); return;
        case TypeCode::kObject: {
            vexcore::ScriptObject* object = vexcore::atomObject(value);
            auto* function = dynamic_cast<vexcore::FunctionObject*>(object);
            if (sent) sent(value);
            putReferenceTail(out, recordIdOf(value), function != nullptr);
            // A function's name, else the object's class.
            vexcore::String* label = nullptr;
            if (function != nullptr && function->callEnv() != nullptr) label = function->callEnv()->method()->getMethodName();
            if (label == nullptr && object->traits() != nullptr) label = object->traits()->name();
            out.putString(label);
            return;
        }
        case TypeCode::kNamespace: {
            if (sent) sent(value);
            putReferenceTail(out, recordIdOf(value), false);
            out.putCString(("Namespace@" + recordHexOf(recordIdOf(value))).c_str());
            return;
        }
        default: return;
    }
}

void writeClassMarker(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* className) {
    putRecordHeader(out, parentId, className, TypeCode::kClassMarker, 0);
}

void writeMethod(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name, uint32_t flags,
                 vexcore::MethodInfo* method) {
    putRecordHeader(out, parentId, name, TypeCode::kObject, flags);
    putReferenceTail(out, reinterpret_cast<uintptr_t>(method), true);
    out.putString(method->getMethodName());
}

void writeAccessor(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name, uint32_t flags,
                   bool hasGetter, bool hasSetter, uint64_t binding) {
    uint32_t accessorFlags = flags;
    if (hasGetter) accessorFlags |= kHasGetter;
    if (hasSetter) accessorFlags |= kHasSetter;
    if (!hasSetter) accessorFlags |= kReadOnlyMember;
    putRecordHeader(out, parentId, name, TypeCode::kObject, accessorFlags);
    putReferenceTail(out, binding, true);
    out.putString(name);
}

vexcore::Atom parseId(std::string_view text, int32_t base) {
    constexpr std::size_t kLongestId = 64;
    if (text.size() > kLongestId) return vexcore::kUndefinedAtom;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return vexcore::kUndefinedAtom;
    uint64_t value = 0;
    for (const char c : text) {
        // The digit is not checked against the base.
        const int32_t digit = debugDigitValue(c);
        if (digit < 0) return vexcore::kUndefinedAtom;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // A value with no tag bits names nothing.
    if ((value & 7) == 0) return vexcore::kUndefinedAtom;
    return static_cast<vexcore::Atom>(value);
}

MemberName parseMemberName(vexcore::VmCore& core, std::string_view text) {
    const std::size_t separator = text.find("::");
    if (separator == std::string_view::npos) {
        return {core.internStringLatin1(std::string(text).c_str()), nullptr};
    }
    const std::string local(text.substr(separator + 2));
    const std::string_view qualifier = text.substr(0, separator);
    MemberName name{core.internStringUTF8(local.c_str()), nullptr};
    // "uri@hex" names the namespace by its value; a plain URI names the public namespace of that URI.
    if (const std::size_t at = qualifier.find('@'); at != std::string_view::npos) {
        const vexcore::Atom value = parseId(qualifier.substr(at + 1), 16);
        if (!vexcore::isUndefinedAtom(value)) {
            name.ns = static_cast<vexcore::Namespace*>(vexcore::atomPointer(value & ~vexcore::Atom{7}));
        }
        return name;
    }
    vexcore::String* uri = core.internStringUTF8(std::string(qualifier).c_str());
    name.ns = core.internNamespace(core.newNamespaceFromString(uri, vexcore::Namespace::kPublic));
    return name;
}

vexcore::String* qualifiedMemberName(vexcore::VmCore& core, const vexcore::Namespace* ns, vexcore::String* local) {
    if (ns == nullptr || isPublicWithoutUriNamespace(ns)) return local;
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ns) | vexcore::kNamespaceTag);
    const std::string text = recordUtf8(ns->uri()) + "@" + recordHexOf(value) + "::" + recordUtf8(local);
    return core.newStringUTF8(text.c_str(), static_cast<int32_t>(text.size()));
}

bool isLiveId(vexcore::VmCore& core, vexcore::Atom id, vexcore::Atom tag) {
    if (id <= 7 || vexcore::atomTag(id) != tag) return false;
    void* address = vexcore::atomPointer(id);
    // Only the start of an allocated object of this core's collector names a value.
    return core.gc()->pageMapLookup(address) != nullptr && core.gc()->findBeginning(address, false) == address;
}

}  // namespace lumio::debugvalues
